// CObject and run-time class information: every framework object can name
// its class, answer whether it is of a kind, and classes declared
// DYNCREATE can be made from their CRuntimeClass (the document template
// builds documents, frames and views that way) or looked up by name.
//
// Usage, in the class:        DECLARE_DYNAMIC(CFoo)   or DECLARE_DYNCREATE(CFoo)
// and in one source file:     IMPLEMENT_DYNAMIC(CFoo, CBase)
//                             IMPLEMENT_DYNCREATE(CFoo, CBase)
// The DECLARE macros leave the class in public access.
#ifndef PLATFORM_FRAMEWORK_OBJECT_H
#define PLATFORM_FRAMEWORK_OBJECT_H

#include <platform/types.h>

class CObject;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    CRuntimeClass* m_pBaseClass;        // null for CObject
    CObject* (*m_pfnCreateObject)();    // null unless the class is DYNCREATE

    // A new object of the class (owned by the caller), or null when the
    // class cannot be made dynamically.
    CObject* CreateObject() const;
    // Whether this class is base or derives from it (directly or not).
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;

    // The registered class of that exact name, or null.  Classes register
    // themselves through IMPLEMENT_DYNAMIC/IMPLEMENT_DYNCREATE when their
    // object file is part of the program.
    static CRuntimeClass* FromName(LPCSTR className);
    // Called by the IMPLEMENT macros; registering twice is harmless.
    static void Register(CRuntimeClass* runtimeClass);
};

// Registers a class at static initialisation; one per IMPLEMENT macro.
struct CRuntimeClassRegistration {
    explicit CRuntimeClassRegistration(CRuntimeClass* runtimeClass) { CRuntimeClass::Register(runtimeClass); }
};

class CObject {
public:
    static CRuntimeClass classCObject;

    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
    virtual ~CObject() = default;

    virtual CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// The DECLARE macros end in a function definition, so they may be written
// with or without a semicolon after them.
#define DECLARE_DYNAMIC(class_name)         \
public:                                     \
    static CRuntimeClass class##class_name; \
    CRuntimeClass* GetRuntimeClass() const override { return RUNTIME_CLASS(class_name); }

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject() { return new class_name; }

#define PLATFORM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, create)                               \
    CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)),      \
                                                   RUNTIME_CLASS(base_class_name), create};                \
    static const CRuntimeClassRegistration kRegisterRuntimeClass##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    PLATFORM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    PLATFORM_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, &class_name::CreateObject)

#endif

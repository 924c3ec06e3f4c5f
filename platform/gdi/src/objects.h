// The objects behind graphics handles.  Every live object is registered in
// a handle table, so a stale or foreign handle is refused instead of
// followed.  The graphics layer is used from the GUI thread only.
#ifndef PLATFORM_GDI_SRC_OBJECTS_H
#define PLATFORM_GDI_SRC_OBJECTS_H

#include <platform/gdi/gdi_defs.h>
#include <platform/gdi/surface.h>

#include <cstdint>
#include <vector>

struct GdiObject {
    enum class Kind { Bitmap, Brush, Pen, Font, Palette, Region };
    explicit GdiObject(Kind k) : kind(k) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    Kind kind;
    uintptr_t handle = 0;  // given by RegisterObject
    bool stock = false;
    // How many device contexts have this object selected; a selected object
    // is not deleted, so no context is left pointing at freed memory.
    int selectCount = 0;
};

struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(Kind::Bitmap) {}
    CSurface surface;
};

struct BrushObject : GdiObject {
    BrushObject() : GdiObject(Kind::Brush) {}
    bool hollow = false;
    COLORREF colour = 0;
    // A pattern brush keeps its own copy of the monochrome pattern.
    bool hasPattern = false;
    CSurface pattern;
};

struct PenObject : GdiObject {
    PenObject() : GdiObject(Kind::Pen) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF colour = 0;
};

struct FontObject : GdiObject {
    FontObject() : GdiObject(Kind::Font) {}
    LOGFONT logFont;
};

struct PaletteObject : GdiObject {
    PaletteObject() : GdiObject(Kind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

struct RegionObject : GdiObject {
    RegionObject() : GdiObject(Kind::Region) {}
    RECT rect;
};

void RegisterObject(GdiObject* object);
void UnregisterObject(GdiObject* object);
GdiObject* LookUpObject(const void* handle);

template <class T>
T* ObjectFromHandle(const void* handle, GdiObject::Kind kind) {
    GdiObject* object = LookUpObject(handle);
    if (object == nullptr || object->kind != kind) return nullptr;
    return static_cast<T*>(object);
}

template <class H>
H ToHandle(const GdiObject* object) {
    return object == nullptr ? nullptr : reinterpret_cast<H>(object->handle);
}

inline BitmapObject* BitmapFromHandle(HBITMAP h) { return ObjectFromHandle<BitmapObject>(h, GdiObject::Kind::Bitmap); }
inline BrushObject* BrushFromHandle(HBRUSH h) { return ObjectFromHandle<BrushObject>(h, GdiObject::Kind::Brush); }
inline PenObject* PenFromHandle(HPEN h) { return ObjectFromHandle<PenObject>(h, GdiObject::Kind::Pen); }
inline FontObject* FontFromHandle(HFONT h) { return ObjectFromHandle<FontObject>(h, GdiObject::Kind::Font); }
inline PaletteObject* PaletteFromHandle(HPALETTE h) { return ObjectFromHandle<PaletteObject>(h, GdiObject::Kind::Palette); }
inline RegionObject* RegionFromHandle(HRGN h) { return ObjectFromHandle<RegionObject>(h, GdiObject::Kind::Region); }

// Stock objects, made on first use and never freed.
GdiObject* StockObject(int id);

#endif

// The class table: classes by case-insensitive name, also found by atom.
#include "window_internal.h"

#include <platform/kernel/strings.h>

#include "sibling_seams.h"

#include <cctype>
#include <cstring>

namespace {

// Each character goes through unsigned char because std::tolower is undefined for negative values.
// The string is built straight from name, so callers must rule out null and integer atoms first.
std::string Lowered(const char* name) {
    std::string s(name);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Owns each registered class under its lowered name. The map holds unique_ptr, so a WindowClass
// keeps its address while others are added or erased; Window::cls and the pointers inside info
// depend on that.
struct ClassTable {
    std::map<std::string, std::unique_ptr<WindowClass>> byName;
    ATOM nextAtom = 0xC000;
};

ClassTable& Classes() {
    static ClassTable table;
    return table;
}

// While this is set, RegisterClass skips EnsureSystemClasses, so a registration made during the
// seam calls goes straight to the table.
bool g_bRegisteringSystemClasses = false;
bool g_bSystemClassesRegistered = false;

WindowClass* LookUp(LPCSTR name) {
    if (name == nullptr) return nullptr;
    ClassTable& table = Classes();
    // An atom is found by scanning the whole map, a name by its lowered key, so "Button" and
    // "BUTTON" reach the same entry.
    if (IS_INTRESOURCE(name)) {
        const ATOM atom = RESOURCE_ID(name);
        for (auto& [key, cls] : table.byName)
            if (cls->atom == atom) return cls.get();
        return nullptr;
    }
    auto it = table.byName.find(Lowered(name));
    return it == table.byName.end() ? nullptr : it->second.get();
}

}  // namespace

void EnsureSystemClasses() {
    if (g_bSystemClassesRegistered || g_bRegisteringSystemClasses) return;
    g_bRegisteringSystemClasses = true;
    SeamRegisterStandardControls();
    SeamRegisterDialogClass();
    g_bRegisteringSystemClasses = false;
    // Set last, so that until both seam calls have returned only the other flag holds off a nested
    // call.
    g_bSystemClassesRegistered = true;
}

WindowClass* FindWindowClass(LPCSTR name) {
    // The first lookup avoids needless registration; a miss is retried once, and only while the
    // system classes are not yet registered.
    WindowClass* cls = LookUp(name);
    if (cls == nullptr && !g_bSystemClassesRegistered) {
        EnsureSystemClasses();
        cls = LookUp(name);
    }
    return cls;
}

// Returns the new atom, or 0 when the class is refused: bad arguments, or a name already taken in
// whatever letter case.
ATOM RegisterClass(const WNDCLASS* wc) {
    if (wc == nullptr || wc->lpszClassName == nullptr || IS_INTRESOURCE(wc->lpszClassName) ||
        wc->lpfnWndProc == nullptr || wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > 4096 ||
        wc->cbWndExtra > 4096)
        return 0;
    // Our own classes first, so a program's class of the same name fails as it would.
    if (!g_bRegisteringSystemClasses) EnsureSystemClasses();
    ClassTable& table = Classes();
    const std::string key = Lowered(wc->lpszClassName);
    if (table.byName.count(key) != 0) return 0;
    auto cls = std::make_unique<WindowClass>();
    cls->name = wc->lpszClassName;
    cls->atom = table.nextAtom++;
    cls->info = *wc;
    // The caller's buffers may go away after the call, so the copied info is pointed at strings
    // the class owns. An integer menu id needs no copy and stays in info as it is.
    cls->info.lpszClassName = cls->name.c_str();
    if (wc->lpszMenuName != nullptr && !IS_INTRESOURCE(wc->lpszMenuName)) {
        cls->menuName = wc->lpszMenuName;
        cls->info.lpszMenuName = cls->menuName.c_str();
    }
    cls->classExtra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
    // Read before the move, which leaves cls null.
    const ATOM atom = cls->atom;
    table.byName.emplace(key, std::move(cls));
    return atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    WindowClass* cls = LookUp(className);
    if (cls == nullptr) return FALSE;
    // Windows hold a raw pointer to their class, so erasing one still in use would leave them
    // dangling.
    for (auto& [handle, w] : User().windows)
        if (w->cls == cls) return FALSE;  // still in use
    // The key comes from cls->name because className may be an atom. The class is destroyed here,
    // so cls must not be used afterwards.
    Classes().byName.erase(Lowered(cls->name.c_str()));
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* wc) {
    WindowClass* cls = FindWindowClass(className);
    if (cls == nullptr) return FALSE;
    // The copy still points at the class's own name and menu strings, which live until it is
    // unregistered. A null wc just asks whether the class exists.
    if (wc != nullptr) *wc = cls->info;
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
    Window* w = GetWindowObject(hwnd);
    if (w == nullptr || buffer == nullptr || size <= 0) return 0;
    // One byte is kept for the terminator: "Button" with size 4 gives "But" and returns 3.
    const int length = std::min(static_cast<int>(w->cls->name.size()), size - 1);
    std::memcpy(buffer, w->cls->name.data(), static_cast<size_t>(length));
    buffer[length] = '\0';
    return length;
}

namespace {

// Gives reading and writing one shared mapping from index to field. GCL_STYLE is handled by the
// callers, since style is a UINT and not pointer-sized.
LONG_PTR* ClassField(WindowClass* cls, int index) {
    switch (index) {
    case GCL_HBRBACKGROUND: return reinterpret_cast<LONG_PTR*>(&cls->info.hbrBackground);
    case GCL_HCURSOR: return reinterpret_cast<LONG_PTR*>(&cls->info.hCursor);
    case GCL_HICON: return reinterpret_cast<LONG_PTR*>(&cls->info.hIcon);
    default: return nullptr;
    }
}

}  // namespace

LONG_PTR GetClassLong(HWND hwnd, int index) {
    Window* w = GetWindowObject(hwnd);
    if (w == nullptr) return 0;
    if (index == GCL_STYLE) return static_cast<LONG_PTR>(w->cls->info.style);
    if (index >= 0) {
        // The whole value must fit: with an 8-byte LONG_PTR and 12 extra bytes, indexes 0 to 4
        // work and 5 returns 0.
        if (static_cast<size_t>(index) + sizeof(LONG_PTR) > w->cls->classExtra.size()) return 0;
        LONG_PTR value = 0;
        std::memcpy(&value, w->cls->classExtra.data() + index, sizeof value);
        return value;
    }
    LONG_PTR* field = ClassField(w->cls, index);
    return field == nullptr ? 0 : *field;
}

// Writes to the class, so the change shows for each window that shares it. A return of 0 can mean
// failure or an old value of 0.
LONG_PTR SetClassLong(HWND hwnd, int index, LONG_PTR value) {
    Window* w = GetWindowObject(hwnd);
    if (w == nullptr) return 0;
    if (index == GCL_STYLE) {
        const LONG_PTR old = static_cast<LONG_PTR>(w->cls->info.style);
        w->cls->info.style = static_cast<UINT>(value);
        return old;
    }
    if (index >= 0) {
        if (static_cast<size_t>(index) + sizeof(LONG_PTR) > w->cls->classExtra.size()) return 0;
        LONG_PTR old = 0;
        std::memcpy(&old, w->cls->classExtra.data() + index, sizeof old);
        std::memcpy(w->cls->classExtra.data() + index, &value, sizeof value);
        return old;
    }
    LONG_PTR* field = ClassField(w->cls, index);
    if (field == nullptr) return 0;
    const LONG_PTR old = *field;
    *field = value;
    return old;
}

// The program's resource table: strings, menus, accelerator tables, dialog
// templates and bitmaps registered as data at start-up, found by id or name.
#include <platform/user/user.h>

#include <cctype>
#include <cstring>
#include <map>
#include <string>

namespace {

// Ids and names share one key space: ids become "#<id>", names are
// upper-cased, and a name "#<digits>" is the id it spells.
std::string KeyOf(LPCSTR name) {
    if (name == nullptr) return std::string();
    // Tested before anything reads through name, because here the pointer is a number and not an
    // address.
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(RESOURCE_ID(name));
    std::string key;
    for (const char* p = name; *p != '\0'; ++p) key += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    if (key.size() > 1 && key[0] == '#') {
        const bool digits = key.find_first_not_of("0123456789", 1) == std::string::npos;
        // At most five digits count as an id, which also keeps stoul within range. "#00101"
        // becomes "#101", the key of id 101, and "#70000" wraps to "#4464"; a longer run of digits
        // stays a plain name.
        if (digits && key.size() <= 6) return "#" + std::to_string(std::stoul(key.substr(1)) & 0xFFFF);
    }
    return key;
}

std::string KeyOf(UINT id) { return KeyOf(MAKEINTRESOURCE(static_cast<int>(id))); }

// Strings are keyed by the bare id and have no names; the other maps use KeyOf. Dialog templates
// are held by pointer and not copied, so they must live as long as they can be looked up.
struct ResourceTable {
    std::map<UINT, std::string> strings;
    std::map<std::string, std::vector<MenuTemplateItem>> menus;
    std::map<std::string, std::vector<ACCEL>> accelerators;
    std::map<std::string, HACCEL> loadedAccelerators;  // shared, as loaded resources are
    std::map<std::string, const DialogTemplate*> dialogs;
    std::map<std::string, std::vector<BYTE>> bitmaps;
};

ResourceTable& Resources() {
    // Made on first use, so registrations from static initialisers in other source files work
    // whatever order those run in.
    static ResourceTable table;
    return table;
}

// Fills menu from the items, building each popup completely before attaching it. On false the menu
// may be partly filled, and the caller must destroy it.
bool AppendMenuItems(HMENU menu, const std::vector<MenuTemplateItem>& items, int depth) {
    if (depth > 16) return false;  // deeper than any real menu: refuse rather than recurse on
    for (const MenuTemplateItem& item : items) {
        if (!item.children.empty()) {
            HMENU popup = CreatePopupMenu();
            if (!AppendMenuItems(popup, item.children, depth + 1) ||
                !AppendMenu(menu, (item.flags & ~MF_SEPARATOR) | MF_POPUP, reinterpret_cast<UINT_PTR>(popup),
                            item.text.c_str())) {
                // The popup is not attached yet, so destroying the parent would not reach it.
                // Popups attached earlier belong to menu and go with it.
                DestroyMenu(popup);
                return false;
            }
            continue;
        }
        // An item with neither text nor id counts as a separator even without the flag.
        const bool separator = (item.flags & MF_SEPARATOR) != 0 || (item.text.empty() && item.id == 0);
        if (separator) {
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            // MF_POPUP is taken off because with it the id would be read as a menu handle, and
            // this item has no children.
            AppendMenu(menu, item.flags & ~MF_POPUP, item.id, item.text.c_str());
        }
    }
    return true;
}

}  // namespace

void RegisterStringResource(UINT id, const char* text) {
    if (text == nullptr) {
        Resources().strings.erase(id);
        return;
    }
    Resources().strings[id] = text;
}

void RegisterMenuResource(UINT id, std::vector<MenuTemplateItem> menu) { Resources().menus[KeyOf(id)] = std::move(menu); }

void RegisterMenuResource(LPCSTR name, std::vector<MenuTemplateItem> menu) {
    Resources().menus[KeyOf(name)] = std::move(menu);
}

void RegisterAcceleratorResource(UINT id, std::vector<ACCEL> table) {
    RegisterAcceleratorResource(MAKEINTRESOURCE(static_cast<int>(id)), std::move(table));
}

void RegisterAcceleratorResource(LPCSTR name, std::vector<ACCEL> table) {
    const std::string key = KeyOf(name);
    // Replaces the entries under the key whether or not there were any, and whether they were
    // registered by id or by the matching "#" name.
    Resources().accelerators[key] = std::move(table);
    // A handle loaded before stays valid with the old entries; the next load makes a new one.
    Resources().loadedAccelerators.erase(key);
}

void RegisterDialogResource(UINT id, const DialogTemplate* dialog) { Resources().dialogs[KeyOf(id)] = dialog; }

void RegisterDialogResource(LPCSTR name, const DialogTemplate* dialog) { Resources().dialogs[KeyOf(name)] = dialog; }

void RegisterBitmapResource(UINT id, std::vector<BYTE> packedDib) {
    Resources().bitmaps[KeyOf(id)] = std::move(packedDib);
}

void RegisterBitmapResource(LPCSTR name, std::vector<BYTE> packedDib) {
    Resources().bitmaps[KeyOf(name)] = std::move(packedDib);
}

const DialogTemplate* FindDialogResource(LPCSTR name) {
    if (name == nullptr) return nullptr;
    auto found = Resources().dialogs.find(KeyOf(name));
    return found == Resources().dialogs.end() ? nullptr : found->second;
}

int LoadString(HINSTANCE, UINT id, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    // Set first, so an unknown id leaves an empty string in the buffer as well as returning 0.
    buffer[0] = '\0';
    auto found = Resources().strings.find(id);
    if (found == Resources().strings.end()) return 0;
    // One byte is kept for the terminator: "Hello" into a buffer of 4 copies "Hel" and returns 3,
    // the length without the terminator.
    const size_t copied = std::min(found->second.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, found->second.data(), copied);
    buffer[copied] = '\0';
    return static_cast<int>(copied);
}

HBITMAP LoadBitmap(HINSTANCE, LPCSTR name) {
    if (name == nullptr) return nullptr;
    auto found = Resources().bitmaps.find(KeyOf(name));
    if (found == Resources().bitmaps.end() || found->second.empty()) return nullptr;
    return CreateDIBitmapFromPacked(nullptr, found->second.data(), found->second.size(), DIB_RGB_COLORS);
}

HMENU LoadMenu(HINSTANCE, LPCSTR name) {
    if (name == nullptr) return nullptr;
    auto found = Resources().menus.find(KeyOf(name));
    if (found == Resources().menus.end()) return nullptr;
    // Built afresh from the template on each load, so changes to one loaded menu do not show in
    // the next.
    HMENU menu = CreateMenu();
    if (!AppendMenuItems(menu, found->second, 0)) {
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

HACCEL LoadAccelerators(HINSTANCE, LPCSTR name) {
    if (name == nullptr) return nullptr;
    const std::string key = KeyOf(name);
    auto found = Resources().accelerators.find(key);
    if (found == Resources().accelerators.end()) return nullptr;
    auto& loaded = Resources().loadedAccelerators;
    // Loads of the same key share one handle until the key is registered again, which drops it
    // from this cache.
    if (auto cached = loaded.find(key); cached != loaded.end()) return cached->second;
    HACCEL table = CreateAcceleratorTable(found->second.data(), static_cast<int>(found->second.size()));
    // A failed creation is not cached, so the next load tries again.
    if (table != nullptr) loaded[key] = table;
    return table;
}

// Menu handles and the functions that build, query and change menus.
#include "menu/menu_object.h"

#include <platform/user/user.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_set>

namespace {

// Every live menu, submenus included.  Menus still alive when the program
// ends (a window that was never destroyed) go with the table.
struct MenuTable {
    // A handle is the address of its record, and being in this set is what makes it valid.
    std::unordered_set<HMENU__*> menus;
    MenuTable() = default;
    MenuTable(const MenuTable&) = delete;
    MenuTable& operator=(const MenuTable&) = delete;
    ~MenuTable() {
        // Submenus are in the set themselves, so each record is deleted directly; walking the
        // trees here would delete them twice.
        for (HMENU__* menu : menus) delete menu;
    }
};

std::unordered_set<HMENU__*>& LiveMenus() {
    static MenuTable table;
    return table.menus;
}

HMENU NewMenu(bool popup) {
    auto* menu = new HMENU__;
    menu->isPopup = popup;
    LiveMenus().insert(menu);
    return menu;
}

// Fills item from the arguments of AppendMenu and its relatives; false when
// they name no valid item (a popup flag with a dead submenu).
bool MakeItem(UINT flags, UINT_PTR idOrPopup, LPCSTR text, MenuItem* item) {
    // Keeps only flags that describe the item. Lookup flags such as MF_BYPOSITION are dropped.
    item->flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP | MF_HELP |
                           MF_MENUBARBREAK | MF_MENUBREAK | MF_HILITE);
    item->popup = nullptr;
    item->id = 0;
    item->text.clear();
    // A separator loses its id, text and all other flags, and ignores a submenu even if MF_POPUP
    // is given too.
    if ((flags & MF_SEPARATOR) != 0) {
        item->flags = MF_SEPARATOR;
        return true;
    }
    if ((flags & MF_POPUP) != 0) {
        HMENU popup = reinterpret_cast<HMENU>(idOrPopup);
        HMENU__* sub = MenuFromHandle(popup);
        if (sub == nullptr) return false;
        // A menu made with CreateMenu turns into a popup once it is hung under an item.
        sub->isPopup = true;
        item->popup = popup;
        // Submenu items have no command id of their own; GetMenuItemID reports the same value for
        // them.
        item->id = static_cast<UINT>(-1);
    } else {
        item->id = static_cast<UINT>(idOrPopup);
    }
    if (text != nullptr) item->text = text;
    return true;
}

// Finds an item by position or command, in submenus too for a command. The pointer refers into the
// owner's item list, so it must not be kept across an insertion or removal there.
MenuItem* ItemOf(HMENU menu, UINT item, UINT flags) {
    HMENU owner = nullptr;
    const int position = FindMenuItem(menu, item, flags, &owner);
    if (position < 0) return nullptr;
    return &MenuFromHandle(owner)->items[static_cast<size_t>(position)];
}

// Expects the menu to be out of the live set already. Each submenu also leaves the set before its
// own items are visited, so one that hangs under two items, or that contains its own parent, is
// deleted once.
void DestroyMenuTree(HMENU__* menu) {
    for (auto& item : menu->items) {
        HMENU__* sub = MenuFromHandle(item.popup);
        if (sub != nullptr) {
            LiveMenus().erase(sub);
            DestroyMenuTree(sub);
        }
    }
    delete menu;
}

}  // namespace

HMENU__* MenuFromHandle(HMENU menu) {
    if (menu == nullptr) return nullptr;
    // Only the address is compared and nothing is read through it, so a handle to a destroyed menu
    // can be passed in.
    return LiveMenus().count(menu) != 0 ? menu : nullptr;
}

int FindMenuItem(HMENU menu, UINT item, UINT flags, HMENU* owner) {
    HMENU__* record = MenuFromHandle(menu);
    if (record == nullptr) return -1;
    // A position counts within this menu alone; submenus are not entered.
    if ((flags & MF_BYPOSITION) != 0) {
        if (item >= record->items.size()) return -1;
        *owner = menu;
        return static_cast<int>(item);
    }
    // Searches depth first in item order, so the first of several equal ids wins. If the first
    // item opens a submenu with ids 1 and 2, a search for 2 answers position 1 and that submenu as
    // owner. The owner is written only on success.
    for (size_t i = 0; i < record->items.size(); ++i) {
        const MenuItem& candidate = record->items[i];
        // Submenu items and separators are passed over here, so neither can be mistaken for a
        // command with the same id.
        if (!candidate.IsPopup() && !candidate.IsSeparator() && candidate.id == item) {
            *owner = menu;
            return static_cast<int>(i);
        }
        if (candidate.IsPopup()) {
            const int found = FindMenuItem(candidate.popup, item, flags, owner);
            if (found >= 0) return found;
        }
    }
    return -1;
}

char MnemonicOf(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        // A doubled "&" is a literal one and is skipped as a pair: "Fish && &Chips" gives 'C'. A
        // lone "&" at the end has no letter after it and is not looked at.
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

bool MenuCommandEnabled(HMENU menu, UINT id, bool* found) {
    HMENU owner = nullptr;
    const int position = FindMenuItem(menu, id, MF_BYCOMMAND, &owner);
    *found = position >= 0;
    if (position < 0) return true;
    return !MenuFromHandle(owner)->items[static_cast<size_t>(position)].IsInactive();
}

HMENU CreateMenu() { return NewMenu(false); }

HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU menu) {
    HMENU__* record = MenuFromHandle(menu);
    if (record == nullptr) return FALSE;
    // Taken out before the walk, so that a submenu leading back to this menu finds it dead and
    // stops.
    LiveMenus().erase(record);
    DestroyMenuTree(record);
    return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    HMENU__* record = MenuFromHandle(menu);
    MenuItem item;
    if (record == nullptr || !MakeItem(flags, idOrPopup, text, &item)) return FALSE;
    record->items.push_back(std::move(item));
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    HMENU__* record = MenuFromHandle(menu);
    MenuItem item;
    if (record == nullptr || !MakeItem(flags, idOrPopup, text, &item)) return FALSE;
    HMENU owner = menu;
    int at = static_cast<int>(record->items.size());  // (UINT)-1 or past the end: append
    // By command, the new item goes in front of the one found, in whichever menu holds that one,
    // which may be a submenu.
    if ((flags & MF_BYPOSITION) == 0) {
        at = FindMenuItem(menu, position, MF_BYCOMMAND, &owner);
        if (at < 0) return FALSE;
    } else if (position < record->items.size()) {
        at = static_cast<int>(position);
    }
    auto& items = MenuFromHandle(owner)->items;
    items.insert(items.begin() + at, std::move(item));
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    MenuItem* target = ItemOf(menu, position, flags);
    MenuItem item;
    // The new item is built completely before the old one is touched, so a failure leaves the menu
    // unchanged.
    if (target == nullptr || !MakeItem(flags, idOrPopup, text, &item)) return FALSE;
    // The submenu an item held before stays alive, as RemoveMenu would leave it.
    *target = std::move(item);
    return TRUE;
}

// Takes the item out but leaves its submenu alive. No menu destroys that submenu for the caller
// any more unless it is attached again.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    HMENU owner = nullptr;
    const int at = FindMenuItem(menu, position, flags, &owner);
    if (at < 0) return FALSE;
    auto& items = MenuFromHandle(owner)->items;
    items.erase(items.begin() + at);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    HMENU owner = nullptr;
    const int at = FindMenuItem(menu, position, flags, &owner);
    if (at < 0) return FALSE;
    auto& items = MenuFromHandle(owner)->items;
    // Read before the erase, which destroys the item. It is null for plain commands, and
    // DestroyMenu then does nothing.
    HMENU popup = items[static_cast<size_t>(at)].popup;
    items.erase(items.begin() + at);
    DestroyMenu(popup);
    return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* target = ItemOf(menu, item, flags);
    if (target == nullptr) return static_cast<DWORD>(-1);
    const DWORD previous = target->flags & MF_CHECKED;
    // The old mark is cleared first, so a call without MF_CHECKED removes it.
    target->flags = (target->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* target = ItemOf(menu, item, flags);
    // Here -1 means no such item, as opposed to 0 for one that was enabled before.
    if (target == nullptr) return -1;
    const UINT mask = MF_GRAYED | MF_DISABLED;
    const BOOL previous = static_cast<BOOL>(target->flags & mask);
    target->flags = (target->flags & ~mask) | (flags & mask);
    return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuItem* target = ItemOf(menu, item, flags);
    if (target == nullptr) return static_cast<UINT>(-1);
    if (target->IsPopup()) {
        // A submenu reports its item count in the high byte.
        const auto count = static_cast<UINT>(MenuFromHandle(target->popup)->items.size());
        // Five items give 0x0500 plus the item's low flags. Only the low eight bits of the count
        // fit.
        return ((count & 0xFF) << 8) | (target->flags & 0xFF) | MF_POPUP;
    }
    return target->flags;
}

int GetMenuItemCount(HMENU menu) {
    HMENU__* record = MenuFromHandle(menu);
    return record == nullptr ? -1 : static_cast<int>(record->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
    HMENU__* record = MenuFromHandle(menu);
    if (record == nullptr || position < 0 || static_cast<size_t>(position) >= record->items.size())
        return static_cast<UINT>(-1);
    const MenuItem& item = record->items[static_cast<size_t>(position)];
    if (item.IsPopup()) return static_cast<UINT>(-1);
    return item.IsSeparator() ? 0 : item.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    HMENU__* record = MenuFromHandle(menu);
    if (record == nullptr || position < 0 || static_cast<size_t>(position) >= record->items.size()) return nullptr;
    return record->items[static_cast<size_t>(position)].popup;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
    MenuItem* target = ItemOf(menu, item, flags);
    if (target == nullptr) {
        if (buffer != nullptr && size > 0) buffer[0] = '\0';
        return 0;
    }
    const int length = static_cast<int>(target->text.size());
    // Without a usable buffer the full length is answered, so a caller can ask for the size first.
    if (buffer == nullptr || size <= 0) return length;
    // One byte is kept for the terminator: ten characters into a buffer of 5 copy 4, and 4 is the
    // answer.
    const int copied = std::min(length, size - 1);
    std::memcpy(buffer, target->text.data(), static_cast<size_t>(copied));
    buffer[copied] = '\0';
    return copied;
}

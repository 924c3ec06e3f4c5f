// The record behind an HMENU: an ordered list of items, each a command, a
// separator or a submenu.  Menus are owned by whoever created them until
// they become a window's bar (destroyed with the window) or a submenu of
// another menu (destroyed with it).
#ifndef PLATFORM_USER_MENU_MENU_OBJECT_H
#define PLATFORM_USER_MENU_MENU_OBJECT_H

#include <platform/user/user_defs.h>

#include <string>
#include <vector>

struct MenuItem {
    std::string text;  // with "&" mnemonic and "\t" accelerator text
    UINT id = 0;
    UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP, MF_HELP, MF_HILITE
    HMENU popup = nullptr;
    RECT rect{};  // layout of the last measuring, in bar or popup coordinates

    bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
    bool IsPopup() const { return popup != nullptr; }
    bool IsInactive() const { return (flags & (MF_GRAYED | MF_DISABLED)) != 0; }
};

struct HMENU__ {
    bool isPopup = false;
    std::vector<MenuItem> items;
};

// Null for handles that are not live menus.
HMENU__* MenuFromHandle(HMENU menu);

// The position of an item in menu; for MF_BYCOMMAND the search descends
// into submenus and *owner answers the menu that holds it.  -1 when absent.
int FindMenuItem(HMENU menu, UINT item, UINT flags, HMENU* owner);

// The letter after the single "&" of text, upper-cased, or 0.
char MnemonicOf(const std::string& text);

// Is command id reachable in menu or its submenus, and enabled?  Answers
// false (blocked) for a disabled or grayed item, true when enabled or absent.
bool MenuCommandEnabled(HMENU menu, UINT id, bool* found);

#endif

// Measuring and drawing menus: the bar (items side by side, wrapping into
// rows, MF_HELP items pushed to the right edge) and popups (one item per
// row: check mark column, label, accelerator text right-aligned, an arrow
// for submenus).  Layouts are stored in the items' rect fields.
#ifndef PLATFORM_USER_MENU_MENU_LAYOUT_H
#define PLATFORM_USER_MENU_MENU_LAYOUT_H

#include "menu/menu_object.h"

#include <platform/gdi/gdi.h>

// Lays the bar items out in a bar of the given width with its origin at
// (0, 0); answers the bar's height (one row at least).
int LayoutMenuBar(HMENU__* menu, int width);
void DrawMenuBarItems(HDC hdc, HMENU__* menu, POINT origin, const RECT& bar);

// Lays popup items out from (0, 0) inside a one-pixel frame; answers the
// popup window's size.
SIZE LayoutPopupMenu(HMENU__* menu);
void DrawPopupMenu(HDC hdc, HMENU__* menu, const RECT& window);

// The item whose rect holds pt (layout coordinates), separators included;
// -1 for none.
int MenuItemAtPoint(const HMENU__* menu, POINT pt);

#endif

// Which window shows which menu bar, and where the bar was last painted,
// for the tracking loop that needs the bar on the screen.
#ifndef PLATFORM_USER_MENU_WINDOW_MENUS_H
#define PLATFORM_USER_MENU_WINDOW_MENUS_H

#include <platform/user/user_defs.h>

// The bar rectangle in screen coordinates; false when the window shows no bar.
bool MenuBarScreenRect(HWND hwnd, RECT* rect);
// Draws the bar again at once (after a highlight changed).
void RepaintMenuBar(HWND hwnd);

#endif

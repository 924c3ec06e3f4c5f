// The window class that shows an open popup menu: a top-level WS_POPUP
// window that never takes activation and paints the menu it was made for.
#ifndef PLATFORM_USER_MENU_MENU_POPUP_WINDOW_H
#define PLATFORM_USER_MENU_MENU_POPUP_WINDOW_H

#include <platform/user/user_defs.h>

// Creates and shows (without activating) a popup window for menu at the
// screen position, sized to the menu's layout.  Null on failure.
HWND CreateMenuPopupWindow(HMENU menu, HWND owner, POINT screen, SIZE size);
void DestroyMenuPopupWindow(HWND popup);
// Paints the popup again at once (after a highlight changed).
void RepaintMenuPopupWindow(HWND popup);
// The open popup window showing menu, or null.
HWND PopupWindowOfMenu(HMENU menu);

#endif

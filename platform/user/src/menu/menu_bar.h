// The menu bar of a top-level window, as the non-client code sees it: its
// height (it wraps to several rows when the window is narrow), painting,
// hit testing and the modal tracking loop that opens its popups.
#ifndef PLATFORM_USER_MENU_MENU_BAR_H
#define PLATFORM_USER_MENU_MENU_BAR_H

#include <platform/user/user_defs.h>

// 0 when there is no menu.
int MenuBarHeight(HWND hwnd, HMENU menu, int windowWidth);
// bar is in window coordinates; windowDc draws on the whole window.
void PaintMenuBar(HWND hwnd, HDC windowDc, const RECT& bar, HMENU menu);
// Runs the modal menu loop on the bar: item is the bar item to open first
// (-1: the first one, highlighted but closed when byKeyboard).
void TrackMenuBar(HWND hwnd, HMENU menu, int item, bool byKeyboard);
// The bar item under a point in window coordinates, -1 for none.
int MenuBarItemAt(HWND hwnd, HMENU menu, const RECT& bar, POINT windowPt);
// Alt+letter from the window (WM_SYSCHAR): opens the bar item whose
// mnemonic is the letter and answers true; false when none matches.
bool TrackMenuBarMnemonic(HWND hwnd, HMENU menu, char letter);

// The menu bar set on a window with SetMenu or CreateWindow, or null.
HMENU MenuOfWindow(HWND hwnd);
// CreateWindow gives a top-level window its bar through Attach;
// DestroyWindow calls Detach, which destroys the bar with its window.
void AttachMenuToWindow(HWND hwnd, HMENU menu);
void DetachMenuFromWindow(HWND hwnd);

#endif

/*
 * Shows each open popup menu in a small window of its own and paints it from the menu's stored
 * layout. A table maps windows to menus: creation fills it, the window procedure reads it on each
 * paint, and destruction clears it. The menu must be laid out before its window is created,
 * because painting does not measure anything.
 */
#include "menu/menu_popup_window.h"

#include "menu/menu_layout.h"
#include "menu/menu_object.h"

#include <platform/user/user.h>

#include <unordered_map>

namespace {

// The class name that Win32 uses for menu windows.
constexpr const char* kPopupMenuClass = "#32768";

std::unordered_map<HWND, HMENU>& PopupMenus() {
    static std::unordered_map<HWND, HMENU> table;
    return table;
}

LRESULT PopupMenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        auto found = PopupMenus().find(hwnd);
        if (found != PopupMenus().end()) {
            // The menu can be destroyed while its window is still open; the paint then draws
            // nothing.
            if (HMENU__* menu = MenuFromHandle(found->second); menu != nullptr) {
                RECT client{};
                GetClientRect(hwnd, &client);
                DrawPopupMenu(dc, menu, client);
            }
        }
        // Runs even when nothing was drawn, because it marks the area as painted and stops
        // WM_PAINT from coming back.
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;  // the paint covers every pixel
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCDESTROY:
        // Also covers windows that go without DestroyMenuPopupWindow, such as when their owner is
        // destroyed.
        PopupMenus().erase(hwnd);
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void RegisterPopupMenuClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASS wc;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = PopupMenuProc;
    wc.lpszClassName = kPopupMenuClass;
    // A failed registration leaves the flag false, so the next popup tries again.
    registered = RegisterClass(&wc) != 0;
}

}  // namespace

HWND CreateMenuPopupWindow(HMENU menu, HWND owner, POINT screen, SIZE size) {
    RegisterPopupMenuClass();
    HWND popup = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupMenuClass, "", WS_POPUP, screen.x, screen.y,
                                size.cx, size.cy, owner, nullptr, nullptr, nullptr);
    if (popup == nullptr) return nullptr;
    // Must come before the window is shown, since UpdateWindow paints at once and looks the menu
    // up here.
    PopupMenus()[popup] = menu;
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    UpdateWindow(popup);
    return popup;
}

void DestroyMenuPopupWindow(HWND popup) {
    if (popup == nullptr) return;
    PopupMenus().erase(popup);
    DestroyWindow(popup);
}

void RepaintMenuPopupWindow(HWND popup) {
    InvalidateRect(popup, nullptr, FALSE);
    UpdateWindow(popup);
}

HWND PopupWindowOfMenu(HMENU menu) {
    for (const auto& [window, shown] : PopupMenus()) {
        if (shown == menu) return window;
    }
    return nullptr;
}

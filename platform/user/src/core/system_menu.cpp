/*
 * Builds and runs the system menu, and moves or sizes a window by keyboard. One test of the
 * window's state and style decides both which items are greyed and whether a chosen command is
 * still sent as WM_SYSCOMMAND. The keyboard part runs its own message loop under capture until a
 * key, a click or loss of the capture ends it.
 */
#include "system_menu.h"

#include "window_internal.h"

#include <platform/user/user.h>

#include <algorithm>

bool SystemCommandApplies(HWND hwnd, WPARAM command) {
    const Window* w = GetWindowObject(hwnd);
    if (w == nullptr) return false;
    // A minimized or maximized window can be restored but neither moved nor sized.
    const bool changed = w->minimized || w->maximized;
    switch (command) {
    case SC_RESTORE: return changed;
    case SC_MOVE: return !changed;
    case SC_SIZE: return !changed && (w->style & WS_THICKFRAME) != 0;
    case SC_MINIMIZE: return !w->minimized && (w->style & WS_MINIMIZEBOX) != 0;
    case SC_MAXIMIZE: return !w->maximized && (w->style & WS_MAXIMIZEBOX) != 0;
    case SC_CLOSE: return true;
    default: return false;
    }
}

void TrackSystemMenu(HWND hwnd, POINT screen) {
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return;
    for (const SystemMenuItem& item : kSystemMenuItems) {
        if (item.command == 0) {
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const UINT state = SystemCommandApplies(hwnd, item.command) ? 0u : MF_GRAYED;
        AppendMenu(menu, MF_STRING | state, static_cast<UINT_PTR>(item.command), item.text);
    }
    // TPM_RETURNCMD makes the call return the chosen command, or 0 when the menu is dismissed.
    const BOOL chosen = TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RETURNCMD, screen.x, screen.y, 0, hwnd, nullptr);
    DestroyMenu(menu);
    // A greyed command cannot be chosen, and the window may be gone.
    if (chosen > 0 && IsWindow(hwnd) && SystemCommandApplies(hwnd, static_cast<WPARAM>(chosen)))
        SendMessage(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(chosen), 0);
}

void KeyboardMoveSize(HWND hwnd, bool sizing) {
    RECT original{};
    if (!GetWindowRect(hwnd, &original)) return;
    constexpr int kStep = 8;
    RECT r = original;
    SetCapture(hwnd);
    for (;;) {
        MSG msg;
        // Posted again so that the outer message loop also ends.
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (GetCapture() != hwnd || !IsWindow(hwnd)) break;
        if (msg.message == WM_KEYDOWN) {
            int dx = 0;
            int dy = 0;
            switch (msg.wParam) {
            case VK_LEFT: dx = -kStep; break;
            case VK_RIGHT: dx = kStep; break;
            case VK_UP: dy = -kStep; break;
            case VK_DOWN: dy = kStep; break;
            case VK_RETURN: ReleaseCapture(); return;
            case VK_ESCAPE:
                // Each arrow key has already moved the real window, so cancelling must put the
                // original rectangle back.
                SetWindowPos(hwnd, nullptr, original.left, original.top, original.right - original.left,
                             original.bottom - original.top, SWP_NOZORDER | SWP_NOACTIVATE);
                ReleaseCapture();
                return;
            default: break;
            }
            if (sizing) {
                // Sizing moves only the right and bottom edges and stops at the system minimum:
                // with left 100, right 230 and a minimum of 112, steps left give 222, 214, then
                // 212.
                r.right = std::max(r.right + dx, r.left + GetSystemMetrics(SM_CXMIN));
                r.bottom = std::max(r.bottom + dy, r.top + GetSystemMetrics(SM_CYMIN));
            } else {
                r = RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
            }
            SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
            continue;
        }
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN) break;  // keeps the place
        if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
            (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCRBUTTONUP) || msg.message == WM_KEYUP ||
            msg.message == WM_CHAR)
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (GetCapture() == hwnd) ReleaseCapture();
}

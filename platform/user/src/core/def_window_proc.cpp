// What a window does with a message its procedure leaves alone.
#include "sibling_seams.h"
#include "system_menu.h"
#include "user_internal.h"
#include "window_internal.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Answers messages by changing the window's stored state, painting its frame, or turning one
// message into others. Raw input climbs in steps: keys become WM_SYSCOMMAND for the top-level
// window, and that becomes a menu, a show command or WM_CLOSE. Cursor, activation and wheel
// messages of a child go to its parent. Sent messages run program code that may destroy the
// window, so the window pointer must be looked up again before it is used after such a call.
LRESULT SetCursorDefault(Window* w, WPARAM wParam, LPARAM lParam) {
    // The hit code is a signed 16-bit value: HTERROR, -2, arrives as 0xFFFE and would match
    // nothing without the sign.
    const LRESULT hit = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
    const UINT mouse = HIWORD(static_cast<DWORD>(lParam));
    // A parent may choose the cursor for its children.
    if ((w->style & WS_CHILD) != 0 && GetWindowObject(w->parent) != nullptr) {
        // The parent's default handling asks its own parent in turn, so the outermost window
        // decides first. wParam still names the original window, which makes each parent that has
        // no wish of its own return FALSE below.
        if (SendToWindow(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    }
    // Asked on behalf of a child: the choice is the child's.
    if (reinterpret_cast<HWND>(wParam) != w->handle) return FALSE;
    if (hit == HTERROR) {
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) UserBeep();
        return FALSE;
    }
    LPCSTR shape = IDC_ARROW;
    switch (hit) {
    case HTCLIENT:
        if (w->cls->info.hCursor != nullptr) {
            SetCursor(w->cls->info.hCursor);
            return TRUE;
        }
        // A class without a cursor leaves the current one alone, so the program can set its own.
        return FALSE;
    case HTLEFT:
    case HTRIGHT: shape = IDC_SIZEWE; break;
    case HTTOP:
    case HTBOTTOM: shape = IDC_SIZENS; break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: shape = IDC_SIZENWSE; break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: shape = IDC_SIZENESW; break;
    default: break;
    }
    // The null instance selects the built-in shapes. Hit codes not listed above, such as the
    // caption, get the arrow.
    SetCursor(LoadCursor(nullptr, shape));
    return TRUE;
}

HBRUSH BackgroundBrush(const Window* w) {
    HBRUSH brush = w->cls->info.hbrBackground;
    const uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    // (HBRUSH)(COLOR_x + 1) names a system colour.
    if (value > 0 && value <= 64) return GetSysColorBrush(static_cast<int>(value - 1));
    return brush;
}

// The menu bar item whose mnemonic (the letter after '&') is letter.
bool OpenMenuByMnemonic(HWND hwnd, char letter) {
    const HMENU menu = SeamMenuOfWindow(hwnd);
    if (menu == nullptr) return false;
    return SeamTrackMenuBarMnemonic(hwnd, menu, letter);
}

HWND MenuOwnerFor(HWND hwnd) {
    // Keys of a child open its top-level window's menu.
    return TopLevelOf(hwnd);
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = GetWindowObject(hwnd);
    // An unknown or destroyed window answers 0 to every message.
    if (w == nullptr) return 0;
    switch (message) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // A name that is a resource number is not a pointer and must not be read as text.
        if (cs != nullptr && cs->lpszName != nullptr && !IS_INTRESOURCE(cs->lpszName)) {
            w->text = cs->lpszName;
            if (IsTopLevel(w))
                if (IWindowBackend* backend = GetWindowBackend()) backend->WindowTitleChanged(hwnd, MixedToUtf8(w->text));
        }
        // FALSE here would make window creation fail.
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
        if (params == nullptr) return 0;
        RECT& r = params->rgrc[0];
        // The layout is measured from the window's own corner, so the corner is added back: a
        // window at x = 100 with a client left of 4 gets 104.
        const NonClientLayout layout = LayOutNonClient(w, r.right - r.left, r.bottom - r.top);
        r = RECT{r.left + layout.client.left, r.top + layout.client.top, r.left + layout.client.right,
                 r.top + layout.client.bottom};
        return 0;
    }
    case WM_NCHITTEST: return DefaultHitTest(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT: PaintNonClient(w); return 0;
    case WM_NCACTIVATE:
        w->ncActive = wParam != FALSE;
        if (IsWindowVisible(hwnd) && HasCaption(w->style)) PaintNonClient(w);
        return TRUE;
    case WM_NCLBUTTONDOWN:
        DefaultNcButtonDown(w, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_NCLBUTTONDBLCLK:
        // Only a top-level window with both a maximize box and a sizing frame toggles. On a scroll
        // bar the second click of a pair counts as another press, so fast clicking is not lost.
        if (wParam == HTCAPTION && IsTopLevel(w) && (w->style & WS_MAXIMIZEBOX) != 0 && (w->style & WS_THICKFRAME) != 0)
            ShowWindow(hwnd, w->maximized ? SW_RESTORE : SW_SHOWMAXIMIZED);
        else if (wParam == HTVSCROLL || wParam == HTHSCROLL)
            DefaultNcButtonDown(w, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_SETTEXT: {
        const auto* text = reinterpret_cast<const char*>(lParam);
        w->text = text != nullptr ? text : "";
        if (IsTopLevel(w))
            if (IWindowBackend* backend = GetWindowBackend()) backend->WindowTitleChanged(hwnd, MixedToUtf8(w->text));
        if (HasCaption(w->style) && IsWindowVisible(hwnd)) PaintNonClient(w);
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        const int size = static_cast<int>(wParam);
        if (buffer == nullptr || size <= 0) return 0;
        // The size includes the closing NUL: "Hello" with a size of 4 copies "Hel" and returns 3.
        const int length = std::min(static_cast<int>(w->text.size()), size - 1);
        std::memcpy(buffer, w->text.data(), static_cast<size_t>(length));
        buffer[length] = '\0';
        return length;
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Nothing is drawn, but BeginPaint clears the update region. Without the pair WM_PAINT
        // would keep coming back.
        if (BeginPaint(hwnd, &ps) != nullptr) EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = BackgroundBrush(w);
        // 0 reports that the background was not erased.
        if (brush == nullptr) return 0;
        auto hdc = reinterpret_cast<HDC>(wParam);
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(hdc, &client, brush);
        return 1;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND:
        // The low four bits carry extra detail and are masked off: 0xF012 is handled as 0xF010,
        // SC_MOVE.
        switch (wParam & 0xFFF0) {
        // Sent as a message rather than destroying the window here, so the program can refuse to
        // close.
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        case SC_MOVE:
        case SC_SIZE:
            if (IsTopLevel(w) && SystemCommandApplies(hwnd, wParam & 0xFFF0))
                KeyboardMoveSize(hwnd, (wParam & 0xFFF0) == SC_SIZE);
            break;
        case SC_KEYMENU: {
            // Alt+Space: the system menu, below the caption's left end.
            if (lParam == ' ') {
                const HWND top = TopLevelOf(hwnd);
                const Window* t = GetWindowObject(top);
                // Without a system menu or a caption there is nothing to hang the menu on.
                if (t == nullptr || (t->style & WS_SYSMENU) == 0 || !HasCaption(t->style)) break;
                const NonClientLayout layout = LayOutNonClient(t, t->rect.right - t->rect.left, t->rect.bottom - t->rect.top);
                TrackSystemMenu(top, POINT{t->rect.left + layout.caption.left, t->rect.top + layout.caption.bottom + 1});
                break;
            }
            const HWND owner = MenuOwnerFor(hwnd);
            const HMENU menu = SeamMenuOfWindow(owner);
            if (menu == nullptr) break;
            // A character in lParam picks the item by its mnemonic; 0 starts the menu bar without
            // one.
            if (lParam != 0) OpenMenuByMnemonic(owner, static_cast<char>(lParam));
            else SeamTrackMenuBar(owner, menu, -1, true);
            break;
        }
        default: break;
        }
        return 0;
    case WM_SETCURSOR: return SetCursorDefault(w, wParam, lParam);
    case WM_MOUSEACTIVATE:
        if ((w->style & WS_CHILD) != 0 && GetWindowObject(w->parent) != nullptr) {
            const LRESULT answer = SendToWindow(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            // Any non-zero answer from the parent is final; otherwise the click activates the
            // window.
            if (answer != 0) return answer;
        }
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        // A minimized window is activated without taking the focus.
        if (LOWORD(static_cast<DWORD>(wParam)) != WA_INACTIVE && !w->minimized) SetFocus(hwnd);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (lParam & KF_ALTDOWN_BIT) != 0) {
            // Posted, not sent, so handling of this key ends before the window may be destroyed.
            PostMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSKEYUP:
        // F10 opens the menu bar on release. Alt does so only if no other key was used with it, or
        // every Alt shortcut would end in the menu.
        if (wParam == VK_F10 || (wParam == VK_MENU && AltPressedAlone()))
            SendMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    case WM_SYSCHAR:
        if ((lParam & KF_ALTDOWN_BIT) != 0 && wParam == ' ') {
            SendMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, ' ');
        } else if ((lParam & KF_ALTDOWN_BIT) != 0 && wParam != VK_TAB && wParam != VK_ESCAPE) {
            // Lower case makes Alt+F and Alt+Shift+F reach the same item. Tab and Escape are kept
            // out above, so they neither search the menu nor beep.
            const char letter = static_cast<char>(std::tolower(static_cast<int>(wParam & 0xFF)));
            if (!OpenMenuByMnemonic(MenuOwnerFor(hwnd), letter)) UserBeep();
        }
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        auto hdc = reinterpret_cast<HDC>(wParam);
        const bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
        // Edit and list boxes get the window colours, scroll bars their own and the rest the
        // button face. The brush returned matches the text background, so text blends into the
        // control.
        const int back = message == WM_CTLCOLORSCROLLBAR ? COLOR_SCROLLBAR : window ? COLOR_WINDOW : COLOR_BTNFACE;
        SetTextColor(hdc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
        SetBkColor(hdc, GetSysColor(back));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(back));
    }
    case WM_GETMINMAXINFO: return 0;
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (pos == nullptr) return 0;
        // WM_MOVE and WM_SIZE come from here, so a procedure that keeps this message to itself
        // receives neither. The position sent is the client area's corner, not the window's.
        if ((pos->flags & SWP_NOMOVE) == 0)
            SendMessage(hwnd, WM_MOVE, 0, MAKEPOINTLPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
        // The WM_MOVE handler may have destroyed the window, so it is looked up again before its
        // size is read.
        if ((w = GetWindowObject(hwnd)) == nullptr) return 0;
        if ((pos->flags & SWP_NOSIZE) == 0) {
            const WPARAM type = w->maximized ? SIZE_MAXIMIZED : w->minimized ? SIZE_MINIMIZED : SIZE_RESTORED;
            SendMessage(hwnd, WM_SIZE, type,
                        MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                                   static_cast<WORD>(w->client.bottom - w->client.top)));
        }
        return 0;
    }
    case WM_SHOWWINDOW: return 0;
    case WM_PARENTNOTIFY: return 0;
    case WM_MOUSEWHEEL:
        // Unhandled wheel turns go up to the parent.
        if ((w->style & WS_CHILD) != 0 && GetWindowObject(w->parent) != nullptr)
            return SendToWindow(w->parent, message, wParam, lParam);
        return 0;
    case WM_GETDLGCODE: return 0;
    // -1: the list box goes on with its own handling of the key.
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: return -1;
    case WM_SETREDRAW:
        // The program redraws itself (usually with InvalidateRect) once it
        // turns redrawing back on.
        w->noRedraw = wParam == FALSE;
        return 0;
    case WM_GETFONT: return 0;
    case WM_QUIT: return 0;
    default: return 0;
    }
}

/*
 * Runs menus as a modal loop that takes messages from the queue and works on a stack of open
 * levels, with the bar or first popup at the bottom and one more level for each open submenu.
 * Mouse and key handlers move the highlight, open or close levels, or choose an item, which
 * records the command and ends the loop. All levels are closed before the command goes to the
 * owner. The owner is sent messages along the way and may destroy menus or itself in them, so
 * handles are looked up again after many of those calls.
 */
#include "menu/menu_tracker.h"

#include "menu/menu_bar.h"
#include "menu/menu_layout.h"
#include "menu/menu_popup_window.h"
#include "menu/window_menus.h"

#include <platform/user/user.h>

#include <algorithm>
#include <cctype>

namespace {

constexpr WPARAM kMsgfMenu = 2;  // WM_ENTERIDLE: idle inside a menu
// One menu loop at a time: TrackBar and TrackPopup refuse to start while this is set.
bool g_trackerActive = false;

bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The next item from `from` in direction step that is not a separator,
// wrapping around; -1 when there is none.
int NextSelectable(const HMENU__* menu, int from, int step) {
    const int count = static_cast<int>(menu->items.size());
    if (count == 0) return -1;
    int index = from;
    for (int tries = 0; tries < count; ++tries) {
        // A negative index enters at the first or last item, depending on direction. Adding count
        // keeps the remainder from going negative: stepping back from 0 in three items gives (0 -
        // 1 + 3) % 3 = 2. After count steps the search is back where it began, so a lone
        // selectable item finds itself.
        index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
        if (!menu->items[static_cast<size_t>(index)].IsSeparator()) return index;
    }
    return -1;
}

POINT ScreenPointOf(const MSG& msg) {
    // These macros keep the sign, which matters for points left of or above the origin.
    POINT pt{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    // Non-client mouse messages already carry screen coordinates; the others are relative to the
    // window they were sent to.
    const bool nonClient = msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCRBUTTONUP;
    if (!nonClient && msg.hwnd != nullptr) ClientToScreen(msg.hwnd, &pt);
    return pt;
}

bool IsMouseMessage(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCRBUTTONUP);
}

// For these keys the loop skips TranslateMessage, so they act as keys only and yield no character.
bool IsNavigationKey(UINT key) {
    switch (key) {
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_TAB:
    case VK_SPACE:
    case VK_BACK:
    case VK_MENU:
    case VK_F10:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        return true;
    default:
        return false;
    }
}

SIZE ScreenSize() { return SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

}  // namespace

CMenuTracker::CMenuTracker(HWND owner, bool popupOnly) : m_owner(owner), m_popupOnly(popupOnly) {}

bool CMenuTracker::Active() { return g_trackerActive; }

// The flag is set before the first message, so an owner that tries to start another menu from a
// handler is turned away. With the capture on the owner, mouse messages keep coming when the
// pointer is outside its windows. WM_INITMENU comes last and may change or destroy the menu, which
// is why callers check it again.
void CMenuTracker::Enter(HMENU root) {
    g_trackerActive = true;
    SendMessage(m_owner, WM_ENTERMENULOOP, m_popupOnly ? TRUE : FALSE, 0);
    SetCapture(m_owner);
    SendMessage(m_owner, WM_INITMENU, reinterpret_cast<WPARAM>(root), 0);
}

// Undoes Enter, and has to run after it even if no menu could be shown. The flag is cleared before
// the last messages, so their handlers can open a new menu.
void CMenuTracker::Leave() {
    CloseFrom(0);
    // Another window may have taken the capture meanwhile; it is then left alone.
    if (GetCapture() == m_owner) ReleaseCapture();
    g_trackerActive = false;
    if (!IsWindow(m_owner)) return;
    // Flags of 0xFFFF with no menu are the Win32 sign that the menu has closed.
    SendMessage(m_owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessage(m_owner, WM_EXITMENULOOP, m_popupOnly ? TRUE : FALSE, 0);
}

// Answers true only when an enabled command was chosen. When the loop cannot start, the answer is
// false and command is left as it was.
bool CMenuTracker::TrackBar(HMENU bar, int item, BarStart start, UINT* command) {
    HMENU__* record = MenuFromHandle(bar);
    if (record == nullptr || g_trackerActive || !IsWindow(m_owner)) return false;
    m_hasBar = true;
    Enter(bar);
    // The bar's level has no window of its own, because the bar is part of the owner's frame.
    m_levels.push_back(Level{bar, nullptr, -1});
    // The record is used again only if the bar outlived the messages sent by Enter.
    if (MenuFromHandle(bar) != nullptr) {
        // A missing or out-of-range start item becomes the first one that is not a separator.
        if (item < 0 || static_cast<size_t>(item) >= record->items.size()) item = NextSelectable(record, -1, 1);
        m_mouseTracking = start == BarStart::Mouse;
        Highlight(0, item, m_mouseTracking);
        if (item >= 0 && start != BarStart::KeyboardClosed) {
            if (record->items[static_cast<size_t>(item)].IsPopup()) {
                OpenSubmenu(0, start == BarStart::KeyboardOpen);
            } else if (start == BarStart::KeyboardOpen) {
                // A bar item without a submenu is chosen at once when opened by its letter; that
                // sets m_done, so Loop returns without taking a message.
                Choose(0, item);
            }
        }
        Loop();
    }
    Leave();
    *command = m_command;
    return m_haveCommand;
}

bool CMenuTracker::TrackPopup(HMENU popup, POINT screen, UINT flags, UINT* command) {
    HMENU__* record = MenuFromHandle(popup);
    if (record == nullptr || g_trackerActive || !IsWindow(m_owner)) return false;
    Enter(popup);
    // Sent before the layout, because owners often fill in or update the popup at this moment.
    SendMessage(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(0, 0));
    if (MenuFromHandle(popup) != nullptr) {
        const SIZE size = LayoutPopupMenu(record);
        if ((flags & TPM_CENTERALIGN) != 0) screen.x -= size.cx / 2;
        else if ((flags & TPM_RIGHTALIGN) != 0) screen.x -= size.cx;
        // Kept on the screen: flipped above the point when there is no room below.
        const SIZE screenSize = ScreenSize();
        // Too far right slides left: on a screen 1024 wide, a popup 100 wide asked for at 1000
        // opens at 924.
        if (screenSize.cx > 0 && screen.x + size.cx > screenSize.cx) screen.x = screenSize.cx - size.cx;
        // Too low flips above the point: on a screen 768 high, a popup 120 high asked for at 700
        // opens at 580. The clamps below then keep the top left corner visible if it does not fit
        // there either.
        if (screenSize.cy > 0 && screen.y + size.cy > screenSize.cy) screen.y -= size.cy;
        screen.x = std::max<LONG>(screen.x, 0);
        screen.y = std::max<LONG>(screen.y, 0);
        HWND window = CreateMenuPopupWindow(popup, m_owner, screen, size);
        if (window != nullptr) {
            m_levels.push_back(Level{popup, window, -1});
            Loop();
        }
    }
    Leave();
    *command = m_command;
    return m_haveCommand;
}

void CMenuTracker::Loop() {
    bool idleSent = false;
    // Checked before each message, since handling one can finish the menu, close its levels or
    // destroy the owner.
    while (!m_done && IsWindow(m_owner) && !m_levels.empty()) {
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // WM_ENTERIDLE goes out once per quiet spell; the queue is then looked at again before
            // waiting, and the next message rearms it.
            if (!idleSent) {
                SendMessage(m_owner, WM_ENTERIDLE, kMsgfMenu, reinterpret_cast<LPARAM>(m_levels.back().window));
                idleSent = true;
                continue;  // the owner may have posted something
            }
            if (!WaitMessage()) break;  // nothing can ever arrive
            continue;
        }
        idleSent = false;
        if (msg.message == WM_QUIT) {
            // Posted again so that the message loop outside the menu also sees the request to
            // quit.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (IsMouseMessage(msg.message)) {
            // Mouse messages end here and are not dispatched, so the windows below do not react to
            // clicks meant for the menu.
            OnMouse(msg);
            continue;
        }
        switch (msg.message) {
        case WM_SYSKEYDOWN:
            // Alt+F4 closes the window from inside a menu as from outside
            // it: the menu ends and the key takes its usual way.
            if (msg.wParam == VK_F4 && (msg.lParam & KF_ALTDOWN_BIT) != 0) {
                m_done = true;
                DispatchMessage(&msg);
                continue;
            }
            [[fallthrough]];
        case WM_KEYDOWN:
            // Letters become characters for the mnemonics; Enter and Escape
            // must not, or their characters would reach the focused window
            // after the menu has closed.
            if (!IsNavigationKey(static_cast<UINT>(msg.wParam))) TranslateMessage(&msg);
            OnKeyDown(static_cast<UINT>(msg.wParam));
            continue;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            // Needs an Alt press seen by this loop. Letting go of the Alt that opened the menu
            // does not close it.
            if (msg.wParam == VK_MENU && m_altDown) m_done = true;
            continue;
        case WM_CHAR:
        case WM_SYSCHAR:
            OnChar(static_cast<char>(msg.wParam));
            continue;
        default:
            // Paints, timers and other messages still reach their windows while the menu is open.
            DispatchMessage(&msg);
            break;
        }
    }
}

void CMenuTracker::Repaint(size_t level) {
    if (IsBarLevel(level)) {
        RepaintMenuBar(m_owner);
    } else {
        RepaintMenuPopupWindow(m_levels[level].window);
    }
}

// Moves the highlight of one level, closes the levels above it, repaints, and tells the owner. An
// item of -1 or out of range clears the highlight and sends no WM_MENUSELECT.
void CMenuTracker::Highlight(size_t level, int item, bool byMouse) {
    Level& current = m_levels[level];
    HMENU__* menu = MenuFromHandle(current.menu);
    if (menu == nullptr || (item >= 0 && static_cast<size_t>(item) >= menu->items.size())) item = -1;
    // Leaving early for an unchanged item keeps its submenu open while the mouse moves over it.
    if (current.selected == item) return;
    // Open levels above this one belong to the old item, so they go before the selection changes.
    CloseFrom(level + 1);
    if (menu == nullptr) return;
    if (current.selected >= 0 && static_cast<size_t>(current.selected) < menu->items.size())
        menu->items[static_cast<size_t>(current.selected)].flags &= ~MF_HILITE;
    current.selected = item;
    if (item >= 0) menu->items[static_cast<size_t>(item)].flags |= MF_HILITE;
    Repaint(level);
    if (item < 0) return;
    const MenuItem& chosen = menu->items[static_cast<size_t>(item)];
    // As WM_MENUSELECT defines it, a submenu is named by its position and a command by its id.
    const WORD idOrIndex = static_cast<WORD>(chosen.IsPopup() ? static_cast<UINT>(item) : chosen.id);
    const UINT flags = (chosen.flags | MF_HILITE | (chosen.IsPopup() ? MF_POPUP : 0) | (byMouse ? MF_MOUSESELECT : 0)) &
                       0xFFFF;
    SendMessage(m_owner, WM_MENUSELECT, MAKEWPARAM(idOrIndex, static_cast<WORD>(flags)),
                reinterpret_cast<LPARAM>(current.menu));
}

// Closes from the top of the stack down until only level entries are left: with three open,
// CloseFrom(1) leaves the first and CloseFrom(0) leaves none.
void CMenuTracker::CloseFrom(size_t level) {
    while (m_levels.size() > level) {
        Level& top = m_levels.back();
        if (HMENU__* menu = MenuFromHandle(top.menu); menu != nullptr && top.selected >= 0 &&
                                                        static_cast<size_t>(top.selected) < menu->items.size()) {
            // The highlight is stored in the menu itself, so without this the item would still
            // look selected when the menu is next opened.
            menu->items[static_cast<size_t>(top.selected)].flags &= ~MF_HILITE;
        }
        // Asked before the pop, while the level is still on the stack.
        const bool bar = IsBarLevel(m_levels.size() - 1);
        DestroyMenuPopupWindow(top.window);
        m_levels.pop_back();
        // The bar stays visible after its level is gone, so it has to be drawn again without the
        // highlight.
        if (bar) RepaintMenuBar(m_owner);
    }
}

// Opens the submenu of the level's selected item and pushes it as a new level. Answers false when
// there is nothing to open, the item is disabled, or the owner's handler ended the menu.
bool CMenuTracker::OpenSubmenu(size_t level, bool selectFirst) {
    Level& parent = m_levels[level];
    HMENU__* menu = MenuFromHandle(parent.menu);
    if (menu == nullptr || parent.selected < 0 || static_cast<size_t>(parent.selected) >= menu->items.size())
        return false;
    const int index = parent.selected;
    const MenuItem& item = menu->items[static_cast<size_t>(index)];
    if (!item.IsPopup() || item.IsInactive()) return false;
    HMENU sub = item.popup;
    // Keeps the popup as it is instead of closing and recreating it on each mouse move.
    if (m_levels.size() > level + 1 && m_levels[level + 1].menu == sub) return true;  // already open
    CloseFrom(level + 1);

    // Where the popup goes: under a bar item, or to the right of a popup item.
    POINT at{};
    RECT anchor{};
    if (IsBarLevel(level)) {
        RECT bar{};
        if (!MenuBarScreenRect(m_owner, &bar)) return false;
        // Lays the bar out for its present width, so that the popup hangs under the item where it
        // is drawn.
        LayoutMenuBar(menu, static_cast<int>(bar.right - bar.left));
        anchor = menu->items[static_cast<size_t>(index)].rect;
        at = POINT{bar.left + anchor.left, bar.top + anchor.bottom};
    } else {
        RECT window{};
        GetWindowRect(parent.window, &window);
        anchor = item.rect;
        // Overlaps the parent by 2 pixels. The one pixel up makes up for the new popup's frame, so
        // its first row lines up with the item.
        at = POINT{window.right - 2, window.top + anchor.top - 1};
        anchor = RECT{window.left, window.top + anchor.top, window.right, window.top + anchor.bottom};
    }

    SendMessage(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(static_cast<WORD>(index), 0));
    // The owner may have changed or destroyed the submenu in that message, so it is looked up
    // again and measured only now.
    HMENU__* subRecord = MenuFromHandle(sub);
    if (subRecord == nullptr || m_done) return false;
    const SIZE size = LayoutPopupMenu(subRecord);
    const SIZE screen = ScreenSize();
    if (screen.cx > 0 && at.x + size.cx > screen.cx) {
        // Under a bar the popup slides left to fit. Beside a popup it moves to the parent's other
        // side: with the parent's left edge at 700 and a width of 150 it opens at 552, again
        // overlapping by 2.
        at.x = IsBarLevel(level) ? screen.cx - size.cx : anchor.left - size.cx + 2;
    }
    // Unlike the first popup in TrackPopup, a submenu is only pushed up far enough to fit.
    if (screen.cy > 0 && at.y + size.cy > screen.cy) at.y = screen.cy - size.cy;
    at.x = std::max<LONG>(at.x, 0);
    at.y = std::max<LONG>(at.y, 0);
    HWND window = CreateMenuPopupWindow(sub, m_owner, at, size);
    if (window == nullptr) return false;
    m_levels.push_back(Level{sub, window, -1});
    // The keyboard needs a selected item to move from; with the mouse, nothing is selected until
    // the pointer is over an item.
    if (selectFirst) Highlight(m_levels.size() - 1, NextSelectable(subRecord, -1, 1), false);
    return true;
}

// Ends the menu in every case, but records a command only for an enabled plain item. The message
// itself is left to the functions that started the tracker, after Leave has closed everything.
void CMenuTracker::Choose(size_t level, int item) {
    HMENU__* menu = MenuFromHandle(m_levels[level].menu);
    m_done = true;
    if (menu == nullptr || item < 0 || static_cast<size_t>(item) >= menu->items.size()) return;
    const MenuItem& chosen = menu->items[static_cast<size_t>(item)];
    // A grayed or disabled item closes the menu without a command.
    if (chosen.IsSeparator() || chosen.IsPopup() || chosen.IsInactive()) return;
    m_haveCommand = true;
    m_command = chosen.id;
}

void CMenuTracker::MoveOnBar(int step, bool open) {
    HMENU__* bar = MenuFromHandle(m_levels[0].menu);
    if (bar == nullptr) return;
    const int next = NextSelectable(bar, m_levels[0].selected, step);
    // Needed even though Highlight closes levels too: when the bar has just one selectable item
    // the selection does not change, and Highlight returns early.
    CloseFrom(1);
    Highlight(0, next, false);
    if (open) OpenSubmenu(0, true);
}

// Finds the menu under a screen point. The answer can be true with item -1, for a popup's frame or
// an empty stretch of the bar.
bool CMenuTracker::LevelAt(POINT screen, size_t* level, int* item) {
    // Goes from the newest level down, because later popups lie over earlier ones. The condition
    // tests before it decrements, so the unsigned index stops after 0.
    for (size_t i = m_levels.size(); i-- > 0;) {
        if (IsBarLevel(i)) {
            RECT bar{};
            HMENU__* menu = MenuFromHandle(m_levels[i].menu);
            if (menu == nullptr || !MenuBarScreenRect(m_owner, &bar) || !Contains(bar, screen)) continue;
            LayoutMenuBar(menu, static_cast<int>(bar.right - bar.left));
            *level = i;
            *item = MenuItemAtPoint(menu, POINT{screen.x - bar.left, screen.y - bar.top});
            return true;
        }
        RECT window{};
        GetWindowRect(m_levels[i].window, &window);
        if (!Contains(window, screen)) continue;
        HMENU__* menu = MenuFromHandle(m_levels[i].menu);
        *level = i;
        *item = menu == nullptr ? -1 : MenuItemAtPoint(menu, POINT{screen.x - window.left, screen.y - window.top});
        return true;
    }
    return false;
}

void CMenuTracker::OnMouse(const MSG& msg) {
    const POINT screen = ScreenPointOf(msg);
    size_t level = 0;
    int item = -1;
    const bool inside = LevelAt(screen, &level, &item);
    HMENU__* menu = inside ? MenuFromHandle(m_levels[level].menu) : nullptr;
    const bool separator =
        menu != nullptr && item >= 0 && menu->items[static_cast<size_t>(item)].IsSeparator();
    const bool buttonDown = (msg.wParam & (MK_LBUTTON | MK_RBUTTON)) != 0;

    switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        if (!inside || menu == nullptr) return;
        if (IsBarLevel(level)) {
            // Sliding along the bar switches popups once one is open.
            if (item < 0 || item == m_levels[0].selected) return;
            const bool wasOpen = m_levels.size() > 1;
            Highlight(0, item, true);
            // Also opens while a button is held or when the mouse started the menu; after keyboard
            // use, moving only shifts the highlight until a popup is open.
            if (wasOpen || buttonDown || m_mouseTracking) OpenSubmenu(0, false);
            return;
        }
        if (item < 0) return;
        // Resting on a separator clears the level's highlight and closes the submenu opened from
        // it.
        Highlight(level, separator ? -1 : item, true);
        if (!separator) OpenSubmenu(level, false);
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
        if (!inside || menu == nullptr) {
            m_done = true;  // a click outside dismisses the menu
            return;
        }
        m_mouseTracking = true;
        if (IsBarLevel(level)) {
            if (item < 0) {
                m_done = true;
            } else if (item == m_levels[0].selected && m_levels.size() > 1) {
                m_done = true;  // clicking the open item again closes
            } else {
                Highlight(0, item, true);
                // Does nothing more for a bar item without a submenu; that one is chosen when the
                // button is released.
                OpenSubmenu(0, false);
            }
            return;
        }
        if (item >= 0 && !separator) {
            Highlight(level, item, true);
            OpenSubmenu(level, false);
        }
        return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
        // Releasing outside or on a separator leaves the menu open, so it can be opened with a
        // plain click as well as by dragging.
        if (!inside || menu == nullptr || item < 0 || separator) return;
        if (menu->items[static_cast<size_t>(item)].IsPopup()) return;
        // A release on the bar counts only on the item already highlighted.
        if (IsBarLevel(level) && item != m_levels[0].selected) return;
        Choose(level, item);
        return;
    default:
        return;
    }
}

// Keys act on the deepest open level. Loop calls this only with at least one level open, so the
// subtraction below cannot wrap.
void CMenuTracker::OnKeyDown(UINT virtualKey) {
    m_mouseTracking = false;
    const size_t deepest = m_levels.size() - 1;
    const bool barOnly = IsBarLevel(deepest);
    HMENU__* menu = MenuFromHandle(m_levels[deepest].menu);
    if (menu == nullptr) {
        m_done = true;
        return;
    }
    const int selected = m_levels[deepest].selected;
    const bool selectedIsPopup = selected >= 0 && menu->items[static_cast<size_t>(selected)].IsPopup();
    switch (virtualKey) {
    case VK_MENU:
        // Only noted here; the menu ends when Loop sees the key released.
        m_altDown = true;
        return;
    case VK_F10:
        m_done = true;
        return;
    case VK_ESCAPE:
        // Escape goes back one level at a time: with a popup open under the bar, the first press
        // closes the popup and the second ends the menu.
        if (deepest == 0) m_done = true;
        else CloseFrom(deepest);
        return;
    case VK_LEFT:
        // Left from the bar moves along it closed, and from a popup directly under the bar it
        // opens the neighbouring one. From a deeper submenu it only returns to the parent.
        if (barOnly) MoveOnBar(-1, false);
        else if (m_hasBar && deepest == 1) MoveOnBar(-1, true);
        else if (deepest > 0) CloseFrom(deepest);
        return;
    case VK_RIGHT:
        // Right enters a submenu if the selected item has one; otherwise it goes on to the next
        // bar item and opens that, from any depth.
        if (barOnly) MoveOnBar(1, false);
        else if (selectedIsPopup) OpenSubmenu(deepest, true);
        else if (m_hasBar) MoveOnBar(1, true);
        return;
    case VK_UP:
    case VK_DOWN:
        if (barOnly) {
            // On the closed bar, both Up and Down open the selected item's popup.
            OpenSubmenu(0, true);
        } else {
            Highlight(deepest, NextSelectable(menu, selected, virtualKey == VK_DOWN ? 1 : -1), false);
        }
        return;
    case VK_RETURN:
        if (selected < 0) return;
        if (selectedIsPopup) OpenSubmenu(deepest, true);
        else Choose(deepest, selected);
        return;
    default:
        return;
    }
}

// Chooses or opens the item of the deepest level whose mnemonic was typed. Case does not matter,
// since MnemonicOf answers upper case too, and the first match wins.
void CMenuTracker::OnChar(char c) {
    if (static_cast<unsigned char>(c) <= ' ') return;  // Enter, Escape and Tab arrive as keys
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const size_t deepest = m_levels.size() - 1;
    HMENU__* menu = MenuFromHandle(m_levels[deepest].menu);
    if (menu == nullptr) return;
    int match = -1;
    for (size_t i = 0; i < menu->items.size() && match < 0; ++i) {
        const MenuItem& item = menu->items[i];
        if (!item.IsSeparator() && MnemonicOf(item.text) == letter) match = static_cast<int>(i);
    }
    if (match < 0) {
        // No mnemonic: the owner may name an item (high word 2), close the
        // menu (1) or leave it to the beep (0).
        const WORD flags = static_cast<WORD>(IsBarLevel(deepest) ? 0 : MF_POPUP);
        const auto answer = static_cast<DWORD>(SendMessage(
            m_owner, WM_MENUCHAR, MAKEWPARAM(static_cast<unsigned char>(c), flags),
            reinterpret_cast<LPARAM>(m_levels[deepest].menu)));
        if (HIWORD(answer) == 1) {
            m_done = true;
            return;
        }
        // The owner may have destroyed the menu while answering, so it is looked up again before
        // its position is trusted.
        menu = MenuFromHandle(m_levels[deepest].menu);
        if (HIWORD(answer) != 2 || menu == nullptr || LOWORD(answer) >= menu->items.size()) {
            MessageBeep(0);
            return;
        }
        match = LOWORD(answer);
    }
    Highlight(deepest, match, false);
    if (menu->items[static_cast<size_t>(match)].IsPopup()) OpenSubmenu(deepest, true);
    else Choose(deepest, match);
}

void TrackMenuBar(HWND hwnd, HMENU menu, int item, bool byKeyboard) {
    CMenuTracker tracker(hwnd, false);
    UINT command = 0;
    const auto start = byKeyboard ? CMenuTracker::BarStart::KeyboardClosed : CMenuTracker::BarStart::Mouse;
    if (tracker.TrackBar(menu, item, start, &command)) {
        // Posted rather than sent, so the command runs once the code that opened the menu has
        // returned to its message loop.
        PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
    }
}

// Answers true as soon as a mnemonic matches, whether or not a command comes of it, so the letter
// counts as used.
bool TrackMenuBarMnemonic(HWND hwnd, HMENU menu, char letter) {
    HMENU__* record = MenuFromHandle(menu);
    if (record == nullptr || CMenuTracker::Active()) return false;
    const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (size_t i = 0; i < record->items.size(); ++i) {
        if (record->items[i].IsSeparator() || MnemonicOf(record->items[i].text) != wanted) continue;
        CMenuTracker tracker(hwnd, false);
        UINT command = 0;
        if (tracker.TrackBar(menu, static_cast<int>(i), CMenuTracker::BarStart::KeyboardOpen, &command)) {
            PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
        }
        return true;
    }
    return false;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    if (MenuFromHandle(menu) == nullptr || !IsWindow(owner)) return FALSE;
    CMenuTracker tracker(owner, true);
    UINT command = 0;
    const bool chosen = tracker.TrackPopup(menu, POINT{x, y}, flags, &command);
    // The caller gets the id as the result and no WM_COMMAND goes out; 0 means nothing was chosen.
    if ((flags & TPM_RETURNCMD) != 0) return chosen ? static_cast<BOOL>(command) : 0;
    // Sent directly, so the owner has handled the command before this returns. The owner is
    // checked again because it may have been destroyed while the menu was open.
    if (chosen && IsWindow(owner)) SendMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
    return TRUE;
}

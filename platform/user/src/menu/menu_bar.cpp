// Menu bars of top-level windows: the window-to-menu table, layout queries
// for the non-client code, painting, and the SetMenu family.
#include "menu/menu_bar.h"

#include "menu/menu_layout.h"
#include "menu/menu_object.h"
#include "menu/window_menus.h"

#include <platform/user/user.h>

#include <unordered_map>

namespace {

// One window's bar. The rectangle means something only while painted is true; until then its place
// has to be worked out from the client area.
struct WindowMenu {
    HMENU menu = nullptr;
    RECT bar{};  // window coordinates, as last painted
    bool painted = false;
};

std::unordered_map<HWND, WindowMenu>& WindowMenus() {
    static std::unordered_map<HWND, WindowMenu> table;
    return table;
}

// Looks the window up and drops its entry if the menu has been destroyed in the meantime, so
// callers get either null or an entry with a live menu. The pointer refers into the table and
// lasts until that entry is erased.
WindowMenu* EntryOf(HWND hwnd) {
    auto found = WindowMenus().find(hwnd);
    if (found == WindowMenus().end()) return nullptr;
    if (MenuFromHandle(found->second.menu) == nullptr) {
        WindowMenus().erase(found);
        return nullptr;
    }
    return &found->second;
}

void FrameChanged(HWND hwnd) {
    // SWP_FRAMECHANGED makes the window recompute its non-client area, which is how the client
    // area gives up or regains the bar's height. The other flags keep position, size, stacking and
    // activation as they are.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

bool IsChildWindow(HWND hwnd) { return (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & WS_CHILD) != 0; }

}  // namespace

int MenuBarHeight(HWND, HMENU menu, int windowWidth) {
    HMENU__* record = MenuFromHandle(menu);
    if (record == nullptr) return 0;
    return LayoutMenuBar(record, windowWidth);
}

void PaintMenuBar(HWND hwnd, HDC windowDc, const RECT& bar, HMENU menu) {
    HMENU__* record = MenuFromHandle(menu);
    if (record == nullptr) return;
    // The rectangle is remembered only when this menu is the one attached to the window;
    // RepaintMenuBar and MenuBarScreenRect rely on it later.
    if (WindowMenu* entry = EntryOf(hwnd); entry != nullptr && entry->menu == menu) {
        entry->bar = bar;
        entry->painted = true;
    }
    LayoutMenuBar(record, static_cast<int>(bar.right - bar.left));
    DrawMenuBarItems(windowDc, record, POINT{bar.left, bar.top}, bar);
}

int MenuBarItemAt(HWND, HMENU menu, const RECT& bar, POINT windowPt) {
    HMENU__* record = MenuFromHandle(menu);
    if (record == nullptr) return -1;
    // Laid out again for this width, because the item rectangles hold whatever the last layout
    // left, perhaps for another width.
    LayoutMenuBar(record, static_cast<int>(bar.right - bar.left));
    // Item rectangles count from the bar's corner. With the bar at (4, 23), the window point (10,
    // 30) is tested as (6, 7).
    const int item = MenuItemAtPoint(record, POINT{windowPt.x - bar.left, windowPt.y - bar.top});
    if (item >= 0 && record->items[static_cast<size_t>(item)].IsSeparator()) return -1;
    return item;
}

HMENU MenuOfWindow(HWND hwnd) {
    WindowMenu* entry = EntryOf(hwnd);
    return entry == nullptr ? nullptr : entry->menu;
}

void AttachMenuToWindow(HWND hwnd, HMENU menu) {
    // A null or dead menu clears the window's entry and destroys nothing.
    if (MenuFromHandle(menu) == nullptr) {
        WindowMenus().erase(hwnd);
        return;
    }
    // Replaces any earlier entry without destroying its menu. The new one starts unpainted, so no
    // stale rectangle survives.
    WindowMenus()[hwnd] = WindowMenu{menu, RECT{}, false};
}

void DetachMenuFromWindow(HWND hwnd) {
    auto found = WindowMenus().find(hwnd);
    if (found == WindowMenus().end()) return;
    HMENU menu = found->second.menu;
    // The entry goes before the menu, so the table does not point at a menu being destroyed. If
    // the menu was already dead, DestroyMenu just answers FALSE.
    WindowMenus().erase(found);
    DestroyMenu(menu);
}

bool MenuBarScreenRect(HWND hwnd, RECT* rect) {
    WindowMenu* entry = EntryOf(hwnd);
    if (entry == nullptr) return false;
    RECT window{};
    GetWindowRect(hwnd, &window);
    RECT bar = entry->bar;
    if (!entry->painted) {
        // Not painted yet: the bar sits right above the client area.
        POINT client{0, 0};
        ClientToScreen(hwnd, &client);
        RECT clientRect{};
        GetClientRect(hwnd, &clientRect);
        const LONG left = client.x - window.left;
        const LONG width = clientRect.right;
        const int height = MenuBarHeight(hwnd, entry->menu, static_cast<int>(width));
        // Worked in window coordinates: with the window's top at 100, the client area's top at 142
        // and a bar 19 high, the bar runs from 23 to 42, which becomes 123 to 142 on the screen.
        bar = RECT{left, client.y - window.top - height, left + width, client.y - window.top};
    }
    *rect = RECT{bar.left + window.left, bar.top + window.top, bar.right + window.left, bar.bottom + window.top};
    return true;
}

void RepaintMenuBar(HWND hwnd) {
    WindowMenu* entry = EntryOf(hwnd);
    if (entry == nullptr) return;
    // Without a remembered rectangle there is nowhere to draw, so the whole frame is redrawn
    // instead.
    if (!entry->painted) {
        RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        return;
    }
    HDC dc = GetWindowDC(hwnd);
    if (dc == nullptr) return;
    PaintMenuBar(hwnd, dc, entry->bar, entry->menu);
    ReleaseDC(hwnd, dc);
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    // Child windows are refused because Win32 uses their menu slot for the control id.
    if (!IsWindow(hwnd) || IsChildWindow(hwnd)) return FALSE;
    if (menu != nullptr && MenuFromHandle(menu) == nullptr) return FALSE;
    if (menu == nullptr) {
        WindowMenus().erase(hwnd);  // the old bar is the caller's again
    } else {
        AttachMenuToWindow(hwnd, menu);
    }
    FrameChanged(hwnd);
    return TRUE;
}

HMENU GetMenu(HWND hwnd) { return MenuOfWindow(hwnd); }

BOOL DrawMenuBar(HWND hwnd) {
    if (MenuOfWindow(hwnd) == nullptr) return FALSE;
    // The frame comes first: changed items can wrap into a different number of rows and so change
    // the bar's height.
    FrameChanged(hwnd);
    RepaintMenuBar(hwnd);
    return TRUE;
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags) {
    HMENU owner = nullptr;
    const int position = FindMenuItem(menu, item, flags, &owner);
    // A search by command can end in a submenu; only items that the given menu holds itself are
    // accepted.
    if (position < 0 || owner != menu) return FALSE;
    MenuItem& target = MenuFromHandle(menu)->items[static_cast<size_t>(position)];
    target.flags = (flags & MF_HILITE) != 0 ? (target.flags | MF_HILITE) : (target.flags & ~MF_HILITE);
    if (MenuOfWindow(hwnd) == menu) RepaintMenuBar(hwnd);
    return TRUE;
}

// Position, size, z-order, visibility, enabling and placement of windows.
#include "window_internal.h"

#include <algorithm>

namespace {

// Leaves the list alone if hwnd is not in it. Otherwise hwnd is taken out first, so naming itself
// or an unknown window as after puts it at the front.
void MoveInList(std::vector<HWND>& list, HWND hwnd, HWND after) {
    auto it = std::find(list.begin(), list.end(), hwnd);
    if (it == list.end()) return;
    list.erase(it);
    if (after == HWND_TOP || after == HWND_TOPMOST) {
        list.insert(list.begin(), hwnd);
    } else if (after == HWND_BOTTOM) {
        list.push_back(hwnd);
    } else if (after == HWND_NOTOPMOST) {
        // The front of the whole list is only a first step; NormaliseTopLevelOrder then sinks the
        // window below the topmost ones.
        list.insert(list.begin(), hwnd);
    } else {
        auto at = std::find(list.begin(), list.end(), after);
        // In [A, B, C], moving A after B gives [B, A, C].
        list.insert(at == list.end() ? list.begin() : at + 1, hwnd);
    }
}

// Keeps the top-level order consistent: topmost windows above the rest,
// and windows above their owners.
void NormaliseTopLevelOrder() {
    UserState& u = User();
    // The partition is stable, so the order inside each of the two groups survives. A handle
    // without a window counts as not topmost.
    std::stable_partition(u.topLevels.begin(), u.topLevels.end(), [](HWND h) {
        const Window* w = GetWindowObject(h);
        return w != nullptr && (w->exStyle & WS_EX_TOPMOST) != 0;
    });
    // An owned window found below its owner moves just above it.
    for (bool changed = true; changed;) {
        // One move per pass, then the scan restarts, because moving an entry shifts the indexes.
        // If O owns W, [O, X, W] becomes [W, O, X].
        changed = false;
        for (size_t i = 0; i < u.topLevels.size() && !changed; ++i) {
            const Window* w = GetWindowObject(u.topLevels[i]);
            if (w == nullptr || w->owner == nullptr) continue;
            auto owner = std::find(u.topLevels.begin(), u.topLevels.end(), w->owner);
            if (owner == u.topLevels.end()) continue;
            const size_t ownerIndex = static_cast<size_t>(owner - u.topLevels.begin());
            if (ownerIndex < i) {
                const HWND moving = u.topLevels[i];
                u.topLevels.erase(u.topLevels.begin() + static_cast<std::ptrdiff_t>(i));
                // The owner sits before i, so the erase did not shift it, and inserting at its
                // index lands directly above it.
                u.topLevels.insert(u.topLevels.begin() + static_cast<std::ptrdiff_t>(ownerIndex), moving);
                changed = true;
            }
        }
    }
}

void ApplyZOrder(Window* w, HWND after) {
    UserState& u = User();
    if (IsTopLevel(w)) {
        // The style bit must change before the list does, since NormaliseTopLevelOrder sorts by
        // it.
        if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
        if (after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
        // Kept to find out below whether a different window came to the front.
        const HWND before = u.topLevels.empty() ? nullptr : u.topLevels.front();
        MoveInList(u.topLevels, w->handle, after);
        if (after == HWND_TOP || after == HWND_TOPMOST) {
            // Owned windows follow their owner up.
            std::vector<HWND> owned;
            // Collected first, because MoveInList changes the list being walked.
            for (HWND h : u.topLevels)
                if (const Window* o = GetWindowObject(h); o != nullptr && o->owner == w->handle) owned.push_back(h);
            // Walked backwards since each move goes to the front: with owned windows P and Q, Q
            // moves first, then P, which leaves P, Q and then w.
            for (auto it = owned.rbegin(); it != owned.rend(); ++it) MoveInList(u.topLevels, *it, HWND_TOP);
        }
        NormaliseTopLevelOrder();
        // The backend hears of the order only when the front window changed. It then gets each
        // window from bottom to top, so the last call names the front one.
        if (!u.topLevels.empty() && u.topLevels.front() != before)
            if (IWindowBackend* backend = GetWindowBackend())
                for (auto it = u.topLevels.rbegin(); it != u.topLevels.rend(); ++it) backend->WindowRaised(*it);
    } else if (Window* p = GetWindowObject(w->parent)) {
        // A child's z-order lives in its parent's list, and a hidden child needs no repaint.
        MoveInList(p->children, w->handle, after);
        if ((w->style & WS_VISIBLE) != 0) InvalidateWholeWindow(w);
    }
}

// Fills in defaults and lets the window procedure change them. The message may destroy the window,
// so the caller must look w up again before using it.
MINMAXINFO AskMinMax(Window* w) {
    MINMAXINFO info;
    // The 100 by 100 size is just an input for the layout; only the frame thickness is used.
    const int frame = LayOutNonClient(w, 100, 100).frame;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (Window* p = (w->style & WS_CHILD) != 0 ? GetWindowObject(w->parent) : nullptr)
        area = RECT{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
    // The frame is pushed outside the area: on a 1920 by 1080 screen with a frame of 4, the window
    // is 1928 by 1088 at -4,-4. A child uses its parent's client size instead of the screen.
    info.ptMaxSize = POINT{area.right + 2 * frame, area.bottom + 2 * frame};
    info.ptMaxPosition = POINT{-frame, -frame};
    info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
    info.ptMaxTrackSize = POINT{static_cast<LONG>(kMaxSurfaceSide), static_cast<LONG>(kMaxSurfaceSide)};
    SendToWindow(w->handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

// The owner comes first if it is visible and not being destroyed. Otherwise the highest other
// window that is also enabled is chosen, or null if there is none.
HWND NextWindowToActivate(HWND leaving) {
    UserState& u = User();
    const Window* w = GetWindowObject(leaving);
    if (w != nullptr) {
        const Window* owner = GetWindowObject(w->owner);
        if (owner != nullptr && !owner->destroying && (owner->style & WS_VISIBLE) != 0) return w->owner;
    }
    for (HWND h : u.topLevels) {
        const Window* other = GetWindowObject(h);
        if (h != leaving && other != nullptr && !other->destroying &&
            (other->style & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE)
            return h;
    }
    return nullptr;
}

}  // namespace

// Asks the window first, then stores the rectangle, recomputes the client area, and applies
// visibility and z-order. The backend, repainting and activation follow, and WM_WINDOWPOSCHANGED
// comes last. The window procedure can destroy the window on the way, which is why w is fetched
// again after such calls.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    Window* w = GetWindowObject(hwnd);
    if (w == nullptr) return FALSE;
    WINDOWPOS pos;
    pos.hwnd = hwnd;
    pos.hwndInsertAfter = insertAfter;
    // Arguments that the flags switch off are replaced by the current values, so the handler sees
    // the real rectangle and the code below needs no special case.
    pos.x = (flags & SWP_NOMOVE) != 0 ? w->rect.left : x;
    pos.y = (flags & SWP_NOMOVE) != 0 ? w->rect.top : y;
    pos.cx = (flags & SWP_NOSIZE) != 0 ? w->rect.right - w->rect.left : std::max(width, 0);
    pos.cy = (flags & SWP_NOSIZE) != 0 ? w->rect.bottom - w->rect.top : std::max(height, 0);
    pos.flags = flags;
    SendToWindow(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if ((w = GetWindowObject(hwnd)) == nullptr) return FALSE;
    // Clamped after the message, as the handler may have written other sizes into pos.
    pos.cx = std::clamp(pos.cx, 0, kMaxSurfaceSide);
    pos.cy = std::clamp(pos.cy, 0, kMaxSurfaceSide);

    // The old rectangle and visibility must be read before the changes below, which compare
    // against them.
    const RECT oldRect = w->rect;
    const bool wasVisible = IsWindowVisible(hwnd) != FALSE;
    const RECT newRect{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    const bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    const bool sized = (newRect.right - newRect.left) != (oldRect.right - oldRect.left) ||
                       (newRect.bottom - newRect.top) != (oldRect.bottom - oldRect.top);
    // A child draws on its top-level window's surface, so the parent has to repaint the place it
    // leaves. A top-level window has its own surface and needs none of this.
    if (wasVisible && !IsTopLevel(w) && (moved || sized || (flags & SWP_HIDEWINDOW) != 0) &&
        (flags & SWP_NOREDRAW) == 0)
        InvalidateParentArea(w, oldRect);
    w->rect = newRect;
    bool clientChanged = false;
    // A plain move skips this, because the client rectangle is relative to the window's corner and
    // stays right.
    if (sized || (flags & SWP_FRAMECHANGED) != 0) {
        clientChanged = RecalcClient(w);
        if ((w = GetWindowObject(hwnd)) == nullptr) return FALSE;
        // Only top-level windows own a surface; children share it.
        if (IsTopLevel(w)) ResizeSurface(w);
    }
    bool visibilityChanged = false;
    if ((flags & SWP_SHOWWINDOW) != 0 && (w->style & WS_VISIBLE) == 0) {
        w->style |= WS_VISIBLE;
        visibilityChanged = true;
    }
    if ((flags & SWP_HIDEWINDOW) != 0 && (w->style & WS_VISIBLE) != 0) {
        w->style &= ~WS_VISIBLE;
        visibilityChanged = true;
    }
    // Comes after the visibility change, since ApplyZOrder repaints a child only if its WS_VISIBLE
    // bit is set.
    if ((flags & SWP_NOZORDER) == 0) ApplyZOrder(w, insertAfter);
    if (IsTopLevel(w)) {
        if (IWindowBackend* backend = GetWindowBackend()) {
            if (moved || sized) backend->WindowMoved(hwnd, w->rect);
            if (visibilityChanged) backend->WindowShown(hwnd, (w->style & WS_VISIBLE) != 0);
        }
    }
    // Takes the ancestors into account, so a child shown inside a hidden parent is not
    // invalidated.
    const bool nowVisible = IsWindowVisible(hwnd) != FALSE;
    if (nowVisible && (flags & SWP_NOREDRAW) == 0) {
        if (IsTopLevel(w)) {
            // A move alone is left out here because the surface keeps its pixels. A moved child
            // has a new place on the shared surface and must be redrawn.
            if (sized || visibilityChanged || (flags & SWP_FRAMECHANGED) != 0) InvalidateWholeWindow(w);
        } else if (moved || sized || visibilityChanged || (flags & SWP_FRAMECHANGED) != 0) {
            InvalidateWholeWindow(w);
        }
    }
    // Showing or raising a top-level window activates it unless told not to.
    if (nowVisible && IsTopLevel(w) && (flags & SWP_NOACTIVATE) == 0 &&
        ((flags & SWP_SHOWWINDOW) != 0 || (flags & SWP_NOZORDER) == 0) && (w->style & WS_DISABLED) == 0)
        ActivateWindow(hwnd, WA_ACTIVE);
    // Activation may have destroyed the window, but the requested change was already made, so this
    // counts as success.
    if ((w = GetWindowObject(hwnd)) == nullptr) return TRUE;
    // Reports the rectangle as it stands now, since calls made on the way may have moved the
    // window again.
    pos.x = w->rect.left;
    pos.y = w->rect.top;
    pos.cx = w->rect.right - w->rect.left;
    pos.cy = w->rect.bottom - w->rect.top;
    if (!moved) pos.flags |= SWP_NOMOVE;
    // A client area that changed size inside the same outer rectangle, as after a new frame style,
    // still counts as sizing.
    if (!sized && !clientChanged) pos.flags |= SWP_NOSIZE;
    SendToWindow(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
    // Without SWP_NOACTIVATE, a visible and enabled top-level window is activated as well as
    // raised.
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Returns whether the window's own WS_VISIBLE bit was set before, not whether the call worked. The
// switch picks a target rectangle and state, SetWindowPos applies them, and activation comes last.
BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = GetWindowObject(hwnd);
    if (w == nullptr) return FALSE;
    const BOOL wasVisible = (w->style & WS_VISIBLE) != 0 ? TRUE : FALSE;
    const bool topLevel = IsTopLevel(w);
    if (command == SW_HIDE) {
        if (!wasVisible) return FALSE;
        SendToWindow(hwnd, WM_SHOWWINDOW, FALSE, 0);
        if ((w = GetWindowObject(hwnd)) == nullptr) return wasVisible;
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        UserState& u = User();
        // Focus must not stay inside a hidden window: a child hands it to its parent, a top-level
        // window clears it.
        if (u.focus != nullptr && (u.focus == hwnd || IsChild(hwnd, u.focus)))
            SetFocus(topLevel ? nullptr : GetParent(hwnd));
        // Done once the window is hidden, so that another window takes over the activation.
        if (topLevel && u.active == hwnd) ActivateWindow(NextWindowToActivate(hwnd), WA_ACTIVE);
        return wasVisible;
    }
    // Children are shown without activation.
    bool activate = topLevel;
    UINT flags = SWP_SHOWWINDOW | SWP_NOZORDER;
    RECT target = w->rect;
    bool reshape = false;
    switch (command) {
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        activate = false;
        break;
    case SW_SHOWMAXIMIZED: {
        if (!w->maximized) {
            // normalRect is saved only from the normal state. A minimised window already holds its
            // restore rectangle there, and its icon-sized one must not replace it.
            if (!w->minimized) w->normalRect = w->rect;
            const MINMAXINFO info = AskMinMax(w);
            if ((w = GetWindowObject(hwnd)) == nullptr) return wasVisible;
            target = RECT{info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
                          info.ptMaxPosition.y + info.ptMaxSize.y};
            // The state and style change before SetWindowPos below, so the messages it sends find
            // the window already maximised.
            w->maximized = true;
            w->minimized = false;
            w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
            reshape = true;
        }
        break;
    }
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        if (!w->minimized) {
            // Going from maximised to minimised keeps the earlier normalRect, so SW_RESTORE
            // returns to the normal size.
            if (!w->maximized) w->normalRect = w->rect;
            // An icon-sized window at the bottom of the screen.
            const int height = GetSystemMetrics(SM_CYCAPTION) + 2 * LayOutNonClient(w, 100, 100).frame;
            // On a screen 1080 high, with a caption of 20 and a frame of 4, the height is 28 and
            // the top 1052.
            target = RECT{0, GetSystemMetrics(SM_CYSCREEN) - height, 160, GetSystemMetrics(SM_CYSCREEN)};
            w->minimized = true;
            w->maximized = false;
            w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
            reshape = true;
        }
        // Of the three minimising commands, only SW_SHOWMINIMIZED may activate.
        activate = activate && command == SW_SHOWMINIMIZED;
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        if (w->minimized || w->maximized) {
            target = w->normalRect;
            w->minimized = w->maximized = false;
            w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            reshape = true;
        }
        break;
    // Any other command keeps the shape, shows the window and, if it is top-level, activates it.
    default:
        break;
    }
    if (!wasVisible) {
        SendToWindow(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if ((w = GetWindowObject(hwnd)) == nullptr) return wasVisible;
    }
    if (reshape) {
        // Forces a new client area even when the target has the same size as the current
        // rectangle.
        flags |= SWP_FRAMECHANGED;
        // SWP_NOACTIVATE leaves activation to the single place below, after the shape is settled.
        SetWindowPos(hwnd, nullptr, target.left, target.top, target.right - target.left, target.bottom - target.top,
                     flags | SWP_NOACTIVATE);
    } else if (!wasVisible) {
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if ((w = GetWindowObject(hwnd)) == nullptr) return wasVisible;
    // A disabled window is shown but neither raised nor activated.
    if (activate && (w->style & WS_DISABLED) == 0) {
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ActivateWindow(hwnd, WA_ACTIVE);
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    if (hwnd == DesktopHandle()) return TRUE;
    const Window* w = GetWindowObject(hwnd);
    // Each window up to the top level must be visible. A child whose parent chain is broken falls
    // out of the loop and counts as hidden.
    while (w != nullptr) {
        if ((w->style & WS_VISIBLE) == 0) return FALSE;
        if ((w->style & WS_CHILD) == 0) return TRUE;
        w = GetWindowObject(w->parent);
    }
    return FALSE;
}

BOOL IsIconic(HWND hwnd) {
    const Window* w = GetWindowObject(hwnd);
    return w != nullptr && w->minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    const Window* w = GetWindowObject(hwnd);
    return w != nullptr && w->maximized ? TRUE : FALSE;
}

// Returns whether the window was disabled before, so FALSE also comes back for an enabled window
// or a dead handle.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = GetWindowObject(hwnd);
    if (w == nullptr) return FALSE;
    const BOOL wasDisabled = (w->style & WS_DISABLED) != 0 ? TRUE : FALSE;
    // Both sides mean "enabled", so equal values mean nothing changes, and no WM_ENABLE is sent.
    if ((enable != FALSE) == (wasDisabled == FALSE)) return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        // Focus and capture are taken from the window and its descendants, so that a disabled
        // window does not go on holding them.
        UserState& u = User();
        if (u.focus != nullptr && (u.focus == hwnd || IsChild(hwnd, u.focus))) SetFocus(nullptr);
        if (u.capture != nullptr && (u.capture == hwnd || IsChild(hwnd, u.capture))) ReleaseCapture();
    }
    SendToWindow(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    const Window* w = GetWindowObject(hwnd);
    return w != nullptr && (w->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
    const Window* w = GetWindowObject(hwnd);
    if (w == nullptr || placement == nullptr) return FALSE;
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = 0;
    if (w->maximized)
        placement->showCmd = static_cast<UINT>(SW_SHOWMAXIMIZED);
    else if (w->minimized)
        placement->showCmd = static_cast<UINT>(SW_SHOWMINIMIZED);
    else
        placement->showCmd = static_cast<UINT>((w->style & WS_VISIBLE) != 0 ? SW_SHOWNORMAL : SW_HIDE);
    // For a maximised or minimised window rect is the temporary shape, so the saved restore
    // rectangle is reported instead.
    placement->rcNormalPosition = (w->maximized || w->minimized) ? w->normalRect : w->rect;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
    Window* w = GetWindowObject(hwnd);
    if (w == nullptr || placement == nullptr) return FALSE;
    const RECT& normal = placement->rcNormalPosition;
    if (w->maximized || w->minimized) {
        // Only the restore rectangle changes, not the screen. It must be stored before ShowWindow
        // below, which reads it when the command restores the window.
        w->normalRect = normal;
    } else {
        SetWindowPos(hwnd, nullptr, normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if ((w = GetWindowObject(hwnd)) == nullptr) return FALSE;
        w->normalRect = w->rect;
    }
    ShowWindow(hwnd, static_cast<int>(placement->showCmd));
    // ShowWindow may have changed the state or destroyed the window. If it ended up in the normal
    // state, normalRect is matched to the real rectangle again.
    if ((w = GetWindowObject(hwnd)) != nullptr && !w->maximized && !w->minimized) w->normalRect = w->rect;
    return TRUE;
}

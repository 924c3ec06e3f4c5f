// Invalidation and painting.  A window's tree shares its top-level
// window's surface, so a parent paints before its children, and making a
// parent's area invalid makes the children over it invalid too.
#include "window_internal.h"

#include <algorithm>
#include <vector>

namespace {

// One entry per context handed out. hwnd says which window to present on release, top whose
// surface it draws on; both are null for screen contexts and for contexts whose window is gone.
// own marks a context the window keeps between uses.
struct DcRecord {
    HDC hdc = nullptr;
    HWND hwnd = nullptr;
    HWND top = nullptr;
    bool own = false;
};

std::vector<DcRecord>& DcRecords() {
    static std::vector<DcRecord> records;
    return records;
}

// A place to draw for contexts that outlive their window; ForgetWindowDCs gives it its size on
// first use.
CSurface& ScratchSurface() {
    static CSurface surface;
    return surface;
}

// Contexts for the screen draw here. The surface is made again when the screen size changes, which
// loses what was on it.
CSurface& ScreenScratch() {
    static CSurface surface;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    if (surface.Width() != width || surface.Height() != height) surface.Create(width, height, CSurface::Format::Colour);
    return surface;
}

// w->client is relative to the window's corner; this is the same area with its origin at 0, 0.
RECT ClientBox(const Window* w) { return RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top}; }

// Places a context on the window's client area (or whole window).
void Target(HDC hdc, Window* w, bool whole) {
    Window* top = TopLevelWindowOf(w);
    if (top == nullptr || top->surface == nullptr) return;
    const POINT origin = whole ? WindowOriginInTopLevel(w) : ClientOriginInTopLevel(w);
    RECT bounds = whole ? VisibleWindowInTopLevel(w) : VisibleClientInTopLevel(w);
    // Empty bounds let a hidden window have a valid context whose drawing leaves no trace on the
    // shared surface.
    if (!IsWindowVisible(w->handle)) bounds = RECT{};
    SetSurfaceDCTarget(hdc, top->surface.get(), origin, bounds);
}

// Contexts for the client area of CS_OWNDC and CS_CLASSDC windows are made once and kept in ownDc;
// others are made for each call. A kept one is aimed again every time, since the window may have
// moved or been hidden meanwhile. Whole-window contexts are not kept, whatever the class.
HDC MakeDc(Window* w, bool whole) {
    Window* top = TopLevelWindowOf(w);
    if (top == nullptr || top->surface == nullptr) return nullptr;
    const bool own = !whole && (w->cls->info.style & (CS_OWNDC | CS_CLASSDC)) != 0;
    if (own && w->ownDc != nullptr) {
        Target(w->ownDc, w, false);
        return w->ownDc;
    }
    // The context starts with empty bounds; Target sets the real origin and bounds.
    HDC hdc = CreateSurfaceDC(top->surface.get(), POINT{}, RECT{});
    if (hdc == nullptr) return nullptr;
    Target(hdc, w, whole);
    DcRecords().push_back(DcRecord{hdc, w->handle, top->handle, own});
    if (own) w->ownDc = hdc;
    return hdc;
}

// Presents the window first, then deletes the context and its record, unless it is a live window's
// own. A context without a record is left alone.
void ReleaseRecord(HDC hdc, bool present) {
    auto& records = DcRecords();
    const auto it = std::find_if(records.begin(), records.end(), [&](const DcRecord& r) { return r.hdc == hdc; });
    if (it == records.end()) return;
    if (present)
        if (Window* w = GetWindowObject(it->hwnd)) PresentWindow(w);
    if (it->own && GetWindowObject(it->hwnd) != nullptr) return;  // a window's own context lives on
    DeleteDC(hdc);
    records.erase(it);
}

bool NeedsPaint(const Window* w) { return w->hasUpdate || w->ncPaint; }

// A parent is found before its children, because its painting covers them on the shared surface. A
// hidden window rules out its whole subtree. One between BeginPaint and EndPaint is passed over,
// but its children are still searched.
HWND FindInTree(HWND hwnd) {
    Window* w = GetWindowObject(hwnd);
    if (w == nullptr || (w->style & WS_VISIBLE) == 0) return nullptr;
    if (NeedsPaint(w) && !w->painting) return hwnd;
    // Bottom child first: a later sibling is drawn over an earlier one.
    const std::vector<HWND> children = w->children;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (HWND found = FindInTree(*it)) return found;
    return nullptr;
}

}  // namespace

// A window without a surface of its own is left alone. An unchanged size keeps the pixels; a new
// one starts in the window colour, so nothing undefined shows before painting. A side is at least
// 1, even for an empty window.
void ResizeSurface(Window* w) {
    if (w->surface == nullptr) return;
    const int width = std::max(1, static_cast<int>(w->rect.right - w->rect.left));
    const int height = std::max(1, static_cast<int>(w->rect.bottom - w->rect.top));
    if (w->surface->Width() == width && w->surface->Height() == height) return;
    w->surface->Create(width, height, CSurface::Format::Colour);
    auto& pixels = w->surface->ColourPixels();
    std::fill(pixels.begin(), pixels.end(), GetSysColor(COLOR_WINDOW));
}

namespace {

void InvalidateTree(Window* w, const RECT& area, bool erase, bool children);

// Marks the part of child c under area (its parent's client coordinates).
void InvalidateChildPart(Window* c, const RECT& areaInParent) {
    // The area goes from the parent's client coordinates to the child's window and then its client
    // coordinates. For a child at 10, 10 with its client at 1, 1, an area of 0, 0 to 20, 20
    // becomes 0, 0 to 10, 10 in the window. That touches the border, so the frame is marked too,
    // and the client part is cut to 0, 0 to 9, 9.
    const RECT over = Intersect(areaInParent, c->rect);
    if (IsEmpty(over)) return;
    const RECT inWindow = Offset(over, -c->rect.left, -c->rect.top);
    const bool insideClient = inWindow.left >= c->client.left && inWindow.top >= c->client.top &&
                              inWindow.right <= c->client.right && inWindow.bottom <= c->client.bottom;
    if (!insideClient) c->ncPaint = true;
    InvalidateTree(c, Offset(inWindow, -c->client.left, -c->client.top), true, true);
}

void InvalidateTree(Window* w, const RECT& rect, bool erase, bool children) {
    if (w->noRedraw || !IsWindowVisible(w->handle)) return;
    const RECT area = Intersect(rect, ClientBox(w));
    if (IsEmpty(area)) return;
    // Just one bounding rectangle is kept. Small areas in opposite corners therefore make
    // everything between them invalid as well.
    w->update = w->hasUpdate ? Union(w->update, area) : area;
    w->hasUpdate = true;
    // A request to erase stays until the area is painted or validated; a later call without erase
    // does not cancel it.
    w->erase = w->erase || erase;
    if (!children) return;
    for (HWND child : w->children) {
        Window* c = GetWindowObject(child);
        if (c != nullptr && (c->style & WS_VISIBLE) != 0) InvalidateChildPart(c, area);
    }
}

// Siblings above w that overlap what w will paint get painted again after
// it, or w would cover them on the shared surface.
void InvalidateSiblingsAbove(Window* w, const RECT& areaInParent) {
    // Siblings matter for child windows alone, as they share one surface.
    if ((w->style & WS_CHILD) == 0) return;
    Window* p = GetWindowObject(w->parent);
    if (p == nullptr) return;
    for (HWND sibling : p->children) {
        if (sibling == w->handle) break;  // the rest lie below
        Window* s = GetWindowObject(sibling);
        if (s != nullptr && (s->style & WS_VISIBLE) != 0) InvalidateChildPart(s, areaInParent);
    }
}

}  // namespace

// A null rectangle means the whole client area. The area is cut to the client first, so a
// rectangle outside it marks neither this window nor its siblings.
void InvalidateClientArea(Window* w, const RECT* clientRect, bool erase, bool children) {
    if (w == nullptr || w->noRedraw || !IsWindowVisible(w->handle)) return;
    const RECT box = ClientBox(w);
    const RECT area = clientRect != nullptr ? Intersect(*clientRect, box) : box;
    if (IsEmpty(area)) return;
    InvalidateTree(w, area, erase, children);
    // Siblings are placed in the parent's client coordinates: x = 10 in a window at 50 with its
    // client at 1 is 61 there.
    const RECT inParent = Offset(area, w->rect.left + w->client.left, w->rect.top + w->client.top);
    InvalidateSiblingsAbove(w, inParent);
}

// Marks the frame as well as the client area, and the siblings above the full window rectangle.
// The frame is marked even if the client area is empty.
void InvalidateWholeWindow(Window* w) {
    if (w == nullptr || w->noRedraw || !IsWindowVisible(w->handle)) return;
    w->ncPaint = true;
    InvalidateTree(w, ClientBox(w), true, true);
    InvalidateSiblingsAbove(w, w->rect);
}

// The rectangle is in the parent's client coordinates. Top-level windows have no parent surface to
// repaint, so nothing happens for them.
void InvalidateParentArea(Window* w, const RECT& rectInParent) {
    if ((w->style & WS_CHILD) == 0) return;
    Window* p = GetWindowObject(w->parent);
    if (p == nullptr) return;
    InvalidateClientArea(p, &rectInParent, true, true);
}

void PresentTopLevelArea(Window* top, const RECT& dirty) {
    if (top == nullptr || top->surface == nullptr) return;
    // The backend gets no area beyond the surface, even when part of the window lies outside its
    // top-level window.
    const RECT area = Intersect(dirty, RECT{0, 0, top->surface->Width(), top->surface->Height()});
    if (IsEmpty(area)) return;
    if (IWindowBackend* backend = GetWindowBackend()) backend->Present(top->handle, *top->surface, area);
}

void PresentWindow(Window* w) { PresentTopLevelArea(TopLevelWindowOf(w), VisibleWindowInTopLevel(w)); }

// Gives back a window with an invalid client area, or null when none is left. A null filter
// searches all top-level windows, otherwise just the filter's tree. Where client and frame are
// both due, the window is returned and BeginPaint draws the frame.
HWND FindWindowToPaint(HWND filter) {
    // Windows that only need their frame drawn get it here, without a WM_PAINT.
    for (int guard = 0; guard < 10000; ++guard) {
        HWND found = nullptr;
        if (filter != nullptr) {
            found = FindInTree(filter);
        } else {
            const std::vector<HWND> tops = User().topLevels;
            for (HWND top : tops)
                if ((found = FindInTree(top)) != nullptr) break;
        }
        Window* w = GetWindowObject(found);
        if (w == nullptr) return nullptr;
        if (w->hasUpdate) return found;
        // Cleared before the message is sent, or the next search would find the same window again.
        w->ncPaint = false;
        SendToWindow(found, WM_NCPAINT, 1, 0);
    }
    return nullptr;
}

// Must run while the handle still matches the records. The window's own context is deleted;
// borrowed ones, including those of windows on its surface, are moved to the scratch surface, so
// that nothing draws into the surface being given up. Their records stay so that a later ReleaseDC
// still finds them.
void ForgetWindowDCs(Window* w) {
    CSurface& scratch = ScratchSurface();
    if (scratch.Empty()) scratch.Create(1, 1, CSurface::Format::Colour);
    auto& records = DcRecords();
    for (auto it = records.begin(); it != records.end();) {
        if (it->hwnd == w->handle || it->top == w->handle) {
            if (it->own && it->hwnd == w->handle) {
                DeleteDC(it->hdc);
                it = records.erase(it);
                continue;
            }
            // Someone still holds it: let it draw harmlessly until released.
            SetSurfaceDCTarget(it->hdc, &scratch, POINT{}, RECT{});
            it->hwnd = nullptr;
            it->top = nullptr;
        }
        ++it;
    }
    w->ownDc = nullptr;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (hwnd == nullptr) {
        // Without a window the rectangle has no meaning, so all top-level windows are marked in
        // full.
        for (HWND top : User().topLevels) InvalidateWholeWindow(GetWindowObject(top));
        return TRUE;
    }
    Window* w = GetWindowObject(hwnd);
    if (w == nullptr) return FALSE;
    InvalidateClientArea(w, rect, erase != FALSE, true);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = GetWindowObject(hwnd);
    if (w == nullptr) return FALSE;
    if (!w->hasUpdate) return TRUE;
    if (rect == nullptr) {
        w->hasUpdate = false;
        w->erase = false;
        return TRUE;
    }
    // The update area is a single rectangle, so it can shrink just when the part removed spans its
    // full width or height. From 0, 0 to 100, 100, validating 0, 0 to 100, 30 moves the top to 30;
    // validating 20, 20 to 50, 50 changes nothing, and that part is painted once more.
    RECT& u = w->update;
    const bool coversX = rect->left <= u.left && rect->right >= u.right;
    const bool coversY = rect->top <= u.top && rect->bottom >= u.bottom;
    if (coversX && coversY) {
        w->hasUpdate = false;
        w->erase = false;
    } else if (coversX) {
        // A band across the whole width: what stays is above or below it.
        if (rect->top <= u.top && rect->bottom > u.top) u.top = rect->bottom;
        else if (rect->bottom >= u.bottom && rect->top < u.bottom) u.bottom = rect->top;
    } else if (coversY) {
        if (rect->left <= u.left && rect->right > u.left) u.left = rect->right;
        else if (rect->right >= u.right && rect->left < u.right) u.right = rect->left;
    }
    if (IsEmpty(u)) w->hasUpdate = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
    Window* w = GetWindowObject(hwnd);
    if (w == nullptr) return FALSE;
    if (rect != nullptr) *rect = w->hasUpdate ? w->update : RECT{};
    if (w->hasUpdate && erase && w->erase) {
        // Cleared before the message, so BeginPaint does not erase the same area a second time.
        w->erase = false;
        if (HDC hdc = GetDC(hwnd)) {
            SendToWindow(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
            ReleaseDC(hwnd, hdc);
        }
    }
    return w->hasUpdate ? TRUE : FALSE;
}

// Paints the window and its descendants now, by sending WM_PAINT straight to one after another
// until none is left.
BOOL UpdateWindow(HWND hwnd) {
    Window* w = GetWindowObject(hwnd);
    if (w == nullptr) return FALSE;
    for (int guard = 0; guard < 1000; ++guard) {
        HWND target = FindWindowToPaint(hwnd);
        if (target == nullptr) break;
        SendToWindow(target, WM_PAINT, 0, 0);
        Window* t = GetWindowObject(target);
        if (t != nullptr && t->hasUpdate) {
            // A procedure that paints nothing is not asked again here.
            t->hasUpdate = false;
            break;
        }
    }
    return TRUE;
}

// The marks are set before the update, so RDW_UPDATENOW also covers what this call made invalid
// and the frame it asked for.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
    Window* w = GetWindowObject(hwnd);
    if (w == nullptr) return FALSE;
    if ((flags & RDW_INVALIDATE) != 0) InvalidateClientArea(w, rect, (flags & RDW_ERASE) != 0, true);
    if ((flags & RDW_FRAME) != 0 && IsWindowVisible(hwnd)) w->ncPaint = true;
    if ((flags & RDW_UPDATENOW) != 0) UpdateWindow(hwnd);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    Window* w = GetWindowObject(hwnd);
    if (w == nullptr || paint == nullptr) return nullptr;
    HideCaretForPaint(hwnd);
    if (w->ncPaint) {
        w->ncPaint = false;
        SendToWindow(hwnd, WM_NCPAINT, 1, 0);
        if ((w = GetWindowObject(hwnd)) == nullptr) return nullptr;
    }
    // Read after WM_NCPAINT, whose handler may have changed the update area.
    const RECT area = w->hasUpdate ? w->update : RECT{};
    const bool erase = w->hasUpdate && w->erase;
    // The marks are cleared before any erasing or painting, so whatever is made invalid from here
    // on is kept for the next WM_PAINT.
    w->hasUpdate = false;
    w->erase = false;
    w->painting = true;
    // The children under the area share the surface this paint covers, even
    // those that painted themselves (UpdateWindow) since it was invalidated.
    for (HWND child : w->children) {
        Window* c = GetWindowObject(child);
        if (c != nullptr && (c->style & WS_VISIBLE) != 0) InvalidateChildPart(c, area);
    }
    HDC hdc = MakeDc(w, false);
    if (hdc == nullptr) return nullptr;
    // Drawing is held to the update area. If nothing was invalid the clip is empty and the paint
    // leaves no trace.
    IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
    paint->hdc = hdc;
    paint->rcPaint = area;
    paint->fErase = TRUE;
    // A nonzero answer means the background has been erased, so fErase turns FALSE and the caller
    // need not do it.
    if (erase) paint->fErase = SendToWindow(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    return hdc;
}

// Pairs with BeginPaint: lets the window be found for painting again, presents what was drawn and
// brings the caret back. The context is released even if the window was destroyed while painting.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (paint == nullptr) return FALSE;
    Window* w = GetWindowObject(hwnd);
    if (w != nullptr) w->painting = false;
    if (paint->hdc != nullptr) ReleaseRecord(paint->hdc, true);
    ShowCaretAfterPaint(hwnd);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    if (hwnd == nullptr || hwnd == DesktopHandle()) {
        CSurface& screen = ScreenScratch();
        HDC hdc = CreateSurfaceDC(&screen, POINT{}, RECT{0, 0, screen.Width(), screen.Height()});
        // No window is recorded, so releasing the context has nothing to present.
        if (hdc != nullptr) DcRecords().push_back(DcRecord{hdc, nullptr, nullptr, false});
        return hdc;
    }
    Window* w = GetWindowObject(hwnd);
    return w == nullptr ? nullptr : MakeDc(w, false);
}

HDC GetWindowDC(HWND hwnd) {
    if (hwnd == nullptr || hwnd == DesktopHandle()) return GetDC(nullptr);
    Window* w = GetWindowObject(hwnd);
    return w == nullptr ? nullptr : MakeDc(w, true);
}

// The window argument is not needed, as the record knows it. A context already released or unknown
// gives 0. A window's own context is presented but lives on.
int ReleaseDC(HWND, HDC hdc) {
    auto& records = DcRecords();
    if (std::none_of(records.begin(), records.end(), [&](const DcRecord& r) { return r.hdc == hdc; })) return 0;
    ReleaseRecord(hdc, true);
    return 1;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
    Window* w = GetWindowObject(hwnd);
    if (w == nullptr) return FALSE;
    if (dx == 0 && dy == 0) return TRUE;
    HideCaretForPaint(hwnd);
    const RECT box = ClientBox(w);
    const RECT area = scroll != nullptr ? Intersect(*scroll, box) : box;
    // Without a clip the moved pixels stay inside the scrolled area, not the whole client area.
    const RECT limit = clip != nullptr ? Intersect(*clip, box) : area;
    if (IsWindowVisible(hwnd)) {
        HDC hdc = MakeDc(w, false);
        if (hdc != nullptr) {
            RECT uncovered{};
            ScrollDC(hdc, dx, dy, &area, &limit, nullptr, &uncovered);
            ReleaseRecord(hdc, true);
        }
        // Everything the move did not fill from inside becomes invalid: the
        // band it uncovered and any part of the update area moved along.
        const RECT moved = Intersect(Offset(area, dx, dy), limit);
        // The strip the move leaves behind. Scrolling a height of 200 by dy = -10 sets band.top to
        // 190, so rows 190 to 200 are painted anew.
        RECT band = area;
        if (dx > 0) band.right = std::min(area.right, area.left + dx);
        if (dx < 0) band.left = std::max(area.left, area.right + dx);
        if (dy > 0) band.bottom = std::min(area.bottom, area.top + dy);
        if (dy < 0) band.top = std::max(area.top, area.bottom + dy);
        if (dx != 0 && dy != 0) band = area;  // both ways: the bounding rectangle is all we keep
        if (w->hasUpdate) {
            // Pixels still waiting to be painted were moved too, so their new place is added. Rows
            // 50 to 60 moved by -10 become 40 to 50, and the update area 40 to 60.
            const RECT shifted = Intersect(Offset(Intersect(w->update, area), dx, dy), limit);
            w->update = Union(w->update, shifted);
        }
        RECT invalid = Intersect(band, limit);
        // A move farther than the area itself leaves nothing to reuse, so all of it is painted
        // again.
        if (IsEmpty(moved)) invalid = Intersect(area, limit);
        if (!IsEmpty(invalid)) InvalidateClientArea(w, &invalid, true, false);
    }
    if (scroll == nullptr) {
        // Children ride along with the whole client area.
        for (HWND child : std::vector<HWND>(w->children)) {
            Window* c = GetWindowObject(child);
            if (c == nullptr) continue;
            c->rect = Offset(c->rect, dx, dy);
            if ((c->style & WS_VISIBLE) != 0) InvalidateWholeWindow(c);
            SendToWindow(child, WM_MOVE, 0, MAKEPOINTLPARAM(c->rect.left + c->client.left, c->rect.top + c->client.top));
        }
    }
    ShowCaretAfterPaint(hwnd);
    return TRUE;
}

BOOL LockWindowUpdate(HWND) { return TRUE; }

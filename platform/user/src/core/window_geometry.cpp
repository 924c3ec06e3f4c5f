// The window table and coordinates: window and client rectangles, mapping
// between windows and the screen, and the non-client calculation.
#include "window_internal.h"

#include <algorithm>

// Holds the one UserState the core shares, created on first use, turns handles into windows, and
// converts between window, client, top-level and screen coordinates. A child's rectangle is
// relative to its parent's client area, so WindowRectOnScreen and ClientOriginOnScreen call each
// other up the parent chain until a top-level window ends it. The visible rectangles start from
// those origins and are clipped by the ancestors. RecalcClient lets the window procedure choose
// the client area, and the handle-based functions put null and desktop checks in front of these
// helpers.
UserState& User() {
    static UserState state;
    return state;
}

// The pointer is good only while the window stays in the table, so code that sends a message must
// look the handle up again afterwards.
Window* GetWindowObject(HWND hwnd) {
    if (hwnd == nullptr) return nullptr;
    UserState& u = User();
    auto it = u.windows.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == u.windows.end() ? nullptr : it->second.get();
}

bool IsTopLevel(const Window* w) { return w != nullptr && (w->style & WS_CHILD) == 0; }

// Answers null when a child's parent chain breaks off before a top-level window.
Window* TopLevelWindowOf(Window* w) {
    while (w != nullptr && (w->style & WS_CHILD) != 0) w = GetWindowObject(w->parent);
    return w;
}

HWND TopLevelOf(HWND hwnd) {
    Window* top = TopLevelWindowOf(GetWindowObject(hwnd));
    return top != nullptr ? top->handle : nullptr;
}

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    // Right and bottom edges are exclusive, so rectangles that only touch, such as 0 to 10 and 10
    // to 20, give an all-zero RECT.
    if (r.left >= r.right || r.top >= r.bottom) return RECT{};
    return r;
}

bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

RECT Union(const RECT& a, const RECT& b) {
    // An empty rectangle is ignored so that its coordinates do not stretch the result towards,
    // say, 0,0.
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT Offset(const RECT& r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

POINT ClientOriginOnScreen(const Window* w) {
    // Null is accepted by WindowRectOnScreen but not here, as w->client is read next.
    const RECT r = WindowRectOnScreen(w);
    return POINT{r.left + w->client.left, r.top + w->client.top};
}

RECT WindowRectOnScreen(const Window* w) {
    if (w == nullptr) return RECT{};
    if ((w->style & WS_CHILD) == 0) return w->rect;
    const Window* p = GetWindowObject(w->parent);
    if (p == nullptr) return w->rect;
    const POINT origin = ClientOriginOnScreen(p);
    // A child at left 10, in a parent at screen left 100 whose client area starts at 4, lands at
    // 10 + 104 = 114.
    return Offset(w->rect, origin.x, origin.y);
}

POINT WindowOriginInTopLevel(const Window* w) {
    const Window* top = w;
    while (top != nullptr && (top->style & WS_CHILD) != 0) top = GetWindowObject(top->parent);
    if (top == nullptr) return POINT{};
    const RECT mine = WindowRectOnScreen(w);
    // Measured from the top-level window's outer corner, not its client corner, because the
    // surface holds the frame too. A top-level window itself gives 0,0.
    return POINT{mine.left - top->rect.left, mine.top - top->rect.top};
}

POINT ClientOriginInTopLevel(const Window* w) {
    const POINT origin = WindowOriginInTopLevel(w);
    return POINT{origin.x + w->client.left, origin.y + w->client.top};
}

namespace {

RECT ClientInTopLevel(const Window* w) {
    const POINT origin = ClientOriginInTopLevel(w);
    return RECT{origin.x, origin.y, origin.x + (w->client.right - w->client.left),
                origin.y + (w->client.bottom - w->client.top)};
}

// Starts at the parent, so w's own client area is not applied, and ends after the first ancestor
// without WS_CHILD.
RECT ClippedByAncestors(const Window* w, RECT r) {
    const Window* p = (w->style & WS_CHILD) != 0 ? GetWindowObject(w->parent) : nullptr;
    while (p != nullptr) {
        r = Intersect(r, ClientInTopLevel(p));
        p = (p->style & WS_CHILD) != 0 ? GetWindowObject(p->parent) : nullptr;
    }
    return r;
}

}  // namespace

RECT VisibleClientInTopLevel(const Window* w) {
    // The window rectangle is already clipped by the ancestors, so only w's own client area
    // remains to be applied.
    const RECT whole = VisibleWindowInTopLevel(w);
    return Intersect(whole, ClientInTopLevel(w));
}

RECT VisibleWindowInTopLevel(const Window* w) {
    const POINT origin = WindowOriginInTopLevel(w);
    const RECT r{origin.x, origin.y, origin.x + (w->rect.right - w->rect.left), origin.y + (w->rect.bottom - w->rect.top)};
    return ClippedByAncestors(w, r);
}

bool RecalcClient(Window* w) {
    // Taken first, because w->client is overwritten below and the answer compares the two sizes.
    const SIZE before{w->client.right - w->client.left, w->client.bottom - w->client.top};
    NCCALCSIZE_PARAMS params;
    params.rgrc[0] = w->rect;
    params.rgrc[1] = w->rect;
    // The old client rectangle is shifted by the window's corner into the same coordinates as
    // w->rect. The procedure answers by rewriting rgrc[0].
    params.rgrc[2] = Offset(w->client, w->rect.left, w->rect.top);
    const HWND hwnd = w->handle;
    SendToWindow(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params));
    // The handler may have destroyed the window, so w is fetched again.
    w = GetWindowObject(hwnd);
    if (w == nullptr) return false;
    RECT c = params.rgrc[0];
    // Left is clamped before right, and right then against the new left, so the size cannot go
    // negative. For a window from 0 to 100, an answer of 120 to 50 becomes 100 to 100.
    c.left = std::clamp(c.left, w->rect.left, w->rect.right);
    c.right = std::clamp(c.right, c.left, w->rect.right);
    c.top = std::clamp(c.top, w->rect.top, w->rect.bottom);
    c.bottom = std::clamp(c.bottom, c.top, w->rect.bottom);
    w->client = Offset(c, -w->rect.left, -w->rect.top);
    // Compares sizes only; a client area that merely shifted inside the window answers false.
    return before.cx != w->client.right - w->client.left || before.cy != w->client.bottom - w->client.top;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    if (rect == nullptr) return FALSE;
    if (hwnd == DesktopHandle()) {
        *rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return TRUE;
    }
    const Window* w = GetWindowObject(hwnd);
    if (w == nullptr) return FALSE;
    *rect = WindowRectOnScreen(w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    if (rect == nullptr) return FALSE;
    if (hwnd == DesktopHandle()) return GetWindowRect(hwnd, rect);
    const Window* w = GetWindowObject(hwnd);
    if (w == nullptr) return FALSE;
    *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    if (point == nullptr) return FALSE;
    // The desktop's client coordinates are screen coordinates, so the point stays as it is.
    if (hwnd == DesktopHandle()) return TRUE;
    const Window* w = GetWindowObject(hwnd);
    if (w == nullptr) return FALSE;
    const POINT origin = ClientOriginOnScreen(w);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    if (point == nullptr) return FALSE;
    if (hwnd == DesktopHandle()) return TRUE;
    const Window* w = GetWindowObject(hwnd);
    if (w == nullptr) return FALSE;
    const POINT origin = ClientOriginOnScreen(w);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    if (points == nullptr) return;
    // A handle without a window adds nothing, so null stands for the screen. From a client origin
    // at x 100 to one at x 30, each point moves by +70.
    POINT delta{0, 0};
    if (const Window* f = GetWindowObject(from)) {
        const POINT o = ClientOriginOnScreen(f);
        delta.x += o.x;
        delta.y += o.y;
    }
    if (const Window* t = GetWindowObject(to)) {
        const POINT o = ClientOriginOnScreen(t);
        delta.x -= o.x;
        delta.y -= o.y;
    }
    for (UINT i = 0; i < count; ++i) {
        points[i].x += delta.x;
        points[i].y += delta.y;
    }
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL hasMenu, DWORD exStyle) {
    if (rect == nullptr) return FALSE;
    // A local window outside the table, there only to give LayOutNonClient its styles.
    Window probe;
    probe.style = style & ~(WS_VSCROLL | WS_HSCROLL);  // scroll bars are not counted, as usual
    probe.exStyle = exStyle;
    // The probe's size cancels out: if the client area spans 4 to 1996, left moves out by 4 and
    // right by 2000 - 1996 = 4.
    const int width = 2000;
    const int height = 2000;
    const NonClientLayout layout = LayOutNonClient(&probe, width, height);
    int top = layout.client.top;
    // The probe has no menu, so one menu row is added by hand.
    if (hasMenu) top += GetSystemMetrics(SM_CYMENU);
    rect->left -= layout.client.left;
    rect->top -= top;
    rect->right += width - layout.client.right;
    rect->bottom += height - layout.client.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL hasMenu) { return AdjustWindowRectEx(rect, style, hasMenu, 0); }

// The non-client area: frame, caption with its boxes (system menu,
// minimise, maximise or restore, close), menu bar and the window's own
// scroll bars; its hit testing and what a press on each part does (moving,
// sizing, scrolling, the boxes' commands, opening the menus).
#include "scroll_bar_look.h"
#include "sibling_seams.h"
#include "system_menu.h"
#include "user_internal.h"
#include "window_internal.h"

#include <algorithm>
#include <cstring>

// WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared. A
// plain test for nonzero would take a window with just a border for one with a caption.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

namespace {

// The styles are tried from the strongest down: a sizing frame (4), a dialog frame (4), a thin
// border (1), else 0. A window with the full WS_CAPTION and neither a sizing nor a modal frame
// ends up with the thin border, because the dialog test wants WS_DLGFRAME without WS_BORDER.
int FrameThickness(const Window* w) {
    int frame = 0;
    if ((w->style & WS_THICKFRAME) != 0)
        frame = GetSystemMetrics(SM_CXFRAME);
    else if ((w->exStyle & WS_EX_DLGMODALFRAME) != 0 || (w->style & WS_CAPTION) == WS_DLGFRAME)
        frame = GetSystemMetrics(SM_CXDLGFRAME);
    else if ((w->style & WS_BORDER) != 0)
        frame = GetSystemMetrics(SM_CXBORDER);
    return frame;
}

// Width of the sunken edge on each side of the client area. DrawClientEdge draws it as two
// one-pixel lines, so a change here needs a change there.
constexpr int kClientEdge = 2;

}  // namespace

// Child windows have no menu bar, so they get 0 before the menu is looked up. A null window or one
// without a handle yet also gets 0, which lets the layout run on it.
int MenuBarHeightFor(Window* w, int width) {
    if (w == nullptr || w->handle == nullptr || (w->style & WS_CHILD) != 0) return 0;
    const HMENU menu = SeamMenuOfWindow(w->handle);
    return menu == nullptr ? 0 : SeamMenuBarHeight(w->handle, menu, width);
}

// Works from the outside in: r starts as the window without its frame and loses the caption, menu
// bar, client edge and scroll bars in turn; what remains is the client area. The rectangles are
// relative to the window's top left corner. Painting, hit testing and mouse tracking all take
// their rectangles from here, so they agree on where a part lies.
NonClientLayout LayOutNonClient(const Window* w, int width, int height) {
    NonClientLayout layout;
    layout.frame = FrameThickness(w);
    RECT r{layout.frame, layout.frame, width - layout.frame, height - layout.frame};
    if (HasCaption(w->style)) {
        const int captionHeight = GetSystemMetrics(SM_CYCAPTION);
        // One pixel of the caption height is kept for the line below it: a height of 20 gives
        // square boxes of 19.
        const int side = captionHeight - 1;
        layout.caption = RECT{r.left, r.top, r.right, r.top + side};
        if ((w->style & WS_SYSMENU) != 0) {
            // Boxes from the right, each with a line at its left; they
            // never reach past the caption's left end.
            int right = r.right;
            // Takes the next box off the right end and leaves one pixel for its line. With r from
            // 4 to 196 the close box is 177 to 196, the next one 157 to 176. Once the caption is
            // used up the boxes come out empty, and drawing skips them.
            auto box = [&](RECT* target) {
                *target = RECT{std::max(r.left, right - side), r.top, right, r.top + side};
                right = std::max(r.left, static_cast<int>(target->left) - 1);
            };
            // The order of the calls is the order on screen from the right: close, maximise,
            // minimise. A box the window lacks leaves no gap.
            box(&layout.closeBox);
            // Windows with a minimise or maximise box are the program's
            // frames: they also show the system menu's box at the left.
            // (For child windows these style bits mean group and tab stop.)
            const bool frame = (w->style & WS_CHILD) == 0 && (w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
            if (frame && (w->style & WS_MAXIMIZEBOX) != 0) box(&layout.maxBox);
            if (frame && (w->style & WS_MINIMIZEBOX) != 0) box(&layout.minBox);
            // The box at the left needs more room than its own side, or it would run into the
            // boxes placed from the right.
            if (frame && right - r.left > side)
                layout.sysMenuBox = RECT{r.left, r.top, r.left + side, r.top + side};
        }
        r.top += captionHeight;  // the caption and the line below it
    }
    // The cast is there for the parameter type; MenuBarHeightFor itself just reads the handle and
    // the style.
    const int menuHeight = MenuBarHeightFor(const_cast<Window*>(w), width);
    if (menuHeight > 0) {
        layout.menuBar = RECT{r.left, r.top, r.right, r.top + menuHeight};
        r.top += menuHeight;
    }
    // The edge is taken off before the scroll bars, so the bars lie inside it, next to the client
    // area.
    if ((w->exStyle & WS_EX_CLIENTEDGE) != 0) {
        r.left += kClientEdge;
        r.top += kClientEdge;
        r.right -= kClientEdge;
        r.bottom -= kClientEdge;
    }
    const bool vertical = (w->style & WS_VSCROLL) != 0;
    const bool horizontal = (w->style & WS_HSCROLL) != 0;
    if (vertical) r.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (horizontal) r.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // In a window too small for its parts the client area shrinks to nothing instead of turning
    // inside out. This comes before the bars are placed, since they start at the client area's
    // right and bottom.
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    // With r from 6 to 194 the client area ends at 178 and the bar covers 178 to 194. It stops at
    // the client's bottom, so when both bars are shown the corner between them is left for
    // sizeBox.
    if (vertical) layout.vscroll = RECT{r.right, r.top, r.right + GetSystemMetrics(SM_CXVSCROLL), r.bottom};
    if (horizontal) layout.hscroll = RECT{r.left, r.bottom, r.right, r.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    if (vertical && horizontal) layout.sizeBox = RECT{layout.vscroll.left, layout.hscroll.top, layout.vscroll.right, layout.hscroll.bottom};
    layout.client = r;
    return layout;
}

namespace {

// Computed afresh from the current size and styles, so a caller that waits for messages in between
// must call it again.
NonClientLayout LayoutOf(const Window* w) {
    return LayOutNonClient(w, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top);
}

// Skipping empty rectangles lets callers pass parts the window does not have, such as sizeBox.
void Fill(HDC hdc, const RECT& r, int colour) {
    if (!IsEmpty(r)) FillRect(hdc, &r, GetSysColorBrush(colour));
}

// LineTo leaves out its end point, so x2 and y2 name the position just past the last pixel drawn.
void Line(HDC hdc, int x1, int y1, int x2, int y2) {
    MoveToEx(hdc, x1, y1, nullptr);
    LineTo(hdc, x2, y2);
}

// A frame of 1 is just the outer line. A frame of 4 is a line at 0, a band of two pixels and a
// second line at 3. Sizing frames take the border colours for the band, dialog frames the caption
// colours.
void DrawFrame(HDC hdc, const Window* w, int width, int height, int frame) {
    if (frame <= 0) return;
    const RECT outer{0, 0, width, height};
    FrameRect(hdc, &outer, GetSysColorBrush(COLOR_WINDOWFRAME));
    if (frame == 1) return;
    const int band = (w->style & WS_THICKFRAME) != 0 ? (w->ncActive ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                                                     : (w->ncActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    // The four bands run right up to the frame's inner end; the inner line is drawn last and
    // covers their last pixel.
    Fill(hdc, RECT{1, 1, width - 1, frame}, band);
    Fill(hdc, RECT{1, height - frame, width - 1, height - 1}, band);
    Fill(hdc, RECT{1, frame, frame, height - frame}, band);
    Fill(hdc, RECT{width - frame, frame, width - 1, height - frame}, band);
    const RECT inner{frame - 1, frame - 1, width - frame + 1, height - frame + 1};
    FrameRect(hdc, &inner, GetSysColorBrush(COLOR_WINDOWFRAME));
}

enum class BoxGlyph { Close, Minimize, Maximize, Restore, SystemMenu };

// A caption box: a button face with a line on its inner side and its
// glyph in the button-text colour.
void DrawCaptionBox(HDC hdc, const RECT& box, BoxGlyph glyph) {
    if (IsEmpty(box)) return;
    Fill(hdc, box, COLOR_BTNFACE);
    // The line lies one pixel outside the box, in the gap the layout leaves. The system menu's box
    // sits at the left end, so its line is on the right; the others have theirs on the left.
    if (glyph == BoxGlyph::SystemMenu)
        Fill(hdc, RECT{box.right, box.top, box.right + 1, box.bottom}, COLOR_WINDOWFRAME);
    else
        Fill(hdc, RECT{box.left - 1, box.top, box.left, box.bottom}, COLOR_WINDOWFRAME);
    // A box of 19 leaves 9 pixels for the glyph: 19 - 2 * 5.
    const int inset = 5;
    const RECT inner{box.left + inset, box.top + inset, box.right - inset, box.bottom - inset};
    switch (glyph) {
    case BoxGlyph::Close: {
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
        HPEN old = SelectObject(hdc, pen);
        // Two passes one pixel apart make the strokes of the cross two pixels wide.
        for (int d = 0; d < 2; ++d) {
            Line(hdc, inner.left + d, inner.top, inner.right + d, inner.bottom);
            Line(hdc, inner.right - 1 + d, inner.top, inner.left - 1 + d, inner.bottom);
        }
        // The old pen goes back first, as GDI objects must not be deleted while selected into a
        // context.
        SelectObject(hdc, old);
        DeleteObject(pen);
        break;
    }
    case BoxGlyph::Minimize:
        Fill(hdc, RECT{inner.left, inner.bottom - 2, inner.right, inner.bottom}, COLOR_BTNTEXT);
        break;
    case BoxGlyph::Maximize: {
        FrameRect(hdc, &inner, GetSysColorBrush(COLOR_BTNTEXT));
        Fill(hdc, RECT{inner.left, inner.top, inner.right, inner.top + 2}, COLOR_BTNTEXT);
        break;
    }
    case BoxGlyph::Restore: {
        // Two windows, the front one lower left.
        const int shift = std::max(2, static_cast<int>(inner.right - inner.left) / 4);
        const RECT back{inner.left + shift, inner.top, inner.right, inner.bottom - shift};
        const RECT front{inner.left, inner.top + shift, inner.right - shift, inner.bottom};
        FrameRect(hdc, &back, GetSysColorBrush(COLOR_BTNTEXT));
        // Filling the front window with the button face wipes out the part of the back outline
        // that lies behind it.
        Fill(hdc, front, COLOR_BTNFACE);
        FrameRect(hdc, &front, GetSysColorBrush(COLOR_BTNTEXT));
        Fill(hdc, RECT{front.left, front.top, front.right, front.top + 2}, COLOR_BTNTEXT);
        break;
    }
    case BoxGlyph::SystemMenu: {
        // The bar is three pixels high around the middle: a box from 4 to 23 has its middle at 13
        // and the bar on rows 12 to 14.
        const int middle = (box.top + box.bottom) / 2;
        Fill(hdc, RECT{inner.left - 1, middle - 1, inner.right + 1, middle + 2}, COLOR_BTNTEXT);
        break;
    }
    }
}

// The background goes over the full caption first and the boxes on top of it. After that the local
// copy of the caption rectangle is narrowed to the space between the boxes, and the title is
// centred in that space, not in the window.
void DrawCaption(HDC hdc, const Window* w, const NonClientLayout& layout) {
    RECT caption = layout.caption;
    Fill(hdc, caption, w->ncActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    // The line between caption and what follows.
    Fill(hdc, RECT{caption.left, caption.bottom, caption.right, caption.bottom + 1}, COLOR_WINDOWFRAME);
    DrawCaptionBox(hdc, layout.closeBox, BoxGlyph::Close);
    DrawCaptionBox(hdc, layout.maxBox, w->maximized ? BoxGlyph::Restore : BoxGlyph::Maximize);
    DrawCaptionBox(hdc, layout.minBox, BoxGlyph::Minimize);
    DrawCaptionBox(hdc, layout.sysMenuBox, BoxGlyph::SystemMenu);
    // The smallest left edge wins, whatever boxes exist, less one pixel for the line beside it.
    for (const RECT* box : {&layout.closeBox, &layout.maxBox, &layout.minBox})
        if (!IsEmpty(*box)) caption.right = std::min(caption.right, box->left - 1);
    if (!IsEmpty(layout.sysMenuBox)) caption.left = layout.sysMenuBox.right + 1;
    if (!w->text.empty()) {
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(w->ncActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        // DT_NOPREFIX shows an ampersand in a title as it is instead of underlining the next
        // letter.
        DrawText(hdc, w->text.c_str(), -1, &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

// The layout does not store the edge, so its outer rectangle is rebuilt from the client area and
// stretched around the scroll bars. With a client area ending at 178 and a bar ending at 194, the
// edge ends at 196.
void DrawClientEdge(HDC hdc, const NonClientLayout& layout) {
    const RECT& c = layout.client;
    RECT edge{c.left - kClientEdge, c.top - kClientEdge, c.right + kClientEdge, c.bottom + kClientEdge};
    if (!IsEmpty(layout.vscroll)) edge.right = layout.vscroll.right + kClientEdge;
    if (!IsEmpty(layout.hscroll)) edge.bottom = layout.hscroll.bottom + kClientEdge;
    Fill(hdc, RECT{edge.left, edge.top, edge.right, edge.top + 1}, COLOR_BTNSHADOW);
    Fill(hdc, RECT{edge.left, edge.top, edge.left + 1, edge.bottom}, COLOR_BTNSHADOW);
    Fill(hdc, RECT{edge.left + 1, edge.top + 1, edge.right - 1, edge.top + 2}, COLOR_WINDOWFRAME);
    Fill(hdc, RECT{edge.left + 1, edge.top + 1, edge.left + 2, edge.bottom - 1}, COLOR_WINDOWFRAME);
    // The light lines come after the dark ones and so take the shared corners at the lower left
    // and upper right.
    Fill(hdc, RECT{edge.left, edge.bottom - 1, edge.right, edge.bottom}, COLOR_BTNHIGHLIGHT);
    Fill(hdc, RECT{edge.right - 1, edge.top, edge.right, edge.bottom}, COLOR_BTNHIGHLIGHT);
    Fill(hdc, RECT{edge.left + 1, edge.bottom - 2, edge.right - 1, edge.bottom - 1}, COLOR_BTNFACE);
    Fill(hdc, RECT{edge.right - 2, edge.top + 1, edge.right - 1, edge.bottom - 1}, COLOR_BTNFACE);
}

// The thumb position is passed in apart from the stored one, so that a thumb being dragged can be
// shown without changing the window's scroll position.
void DrawWindowScrollBar(HDC hdc, const Window* w, int bar, const RECT& rect, int pressedPart, int thumbPos) {
    if (IsEmpty(rect)) return;
    const WindowScrollBar& s = w->scroll[bar];
    DrawScrollBar(hdc, rect, bar == SB_VERT, s.min, s.max, thumbPos, s.enabled, pressedPart);
}

}  // namespace

// Draws through a context for the whole window, whose origin matches the layout's coordinates. The
// client area is left alone; WM_PAINT looks after it. The colours of frame and caption follow
// ncActive, so a change of activation needs this called again.
void PaintNonClient(Window* w) {
    const HWND hwnd = w->handle;
    HDC hdc = GetWindowDC(hwnd);
    if (hdc == nullptr) return;
    const int width = w->rect.right - w->rect.left;
    const int height = w->rect.bottom - w->rect.top;
    const NonClientLayout layout = LayoutOf(w);
    DrawFrame(hdc, w, width, height, layout.frame);
    if (!IsEmpty(layout.caption)) DrawCaption(hdc, w, layout);
    if (!IsEmpty(layout.menuBar)) {
        const HMENU menu = SeamMenuOfWindow(hwnd);
        Fill(hdc, layout.menuBar, COLOR_MENU);
        SeamPaintMenuBar(hwnd, hdc, layout.menuBar, menu);
        if ((w = GetWindowObject(hwnd)) == nullptr) return;
    }
    if ((w->exStyle & WS_EX_CLIENTEDGE) != 0) DrawClientEdge(hdc, layout);
    DrawWindowScrollBar(hdc, w, SB_VERT, layout.vscroll, kScrollPartNone, w->scroll[SB_VERT].pos);
    DrawWindowScrollBar(hdc, w, SB_HORZ, layout.hscroll, kScrollPartNone, w->scroll[SB_HORZ].pos);
    Fill(hdc, layout.sizeBox, COLOR_BTNFACE);
    // Releasing the context is also what presents the drawn pixels on the screen.
    ReleaseDC(hwnd, hdc);
}

// Draws one bar at once, outside WM_NCPAINT, so the pressed part and the moving thumb can follow
// the mouse during tracking. A bar without area or a hidden window is passed over.
void RedrawWindowScrollBar(Window* w, int bar, int pressedPart, int thumbPos) {
    const NonClientLayout layout = LayoutOf(w);
    const RECT& rect = bar == SB_VERT ? layout.vscroll : layout.hscroll;
    if (IsEmpty(rect) || !IsWindowVisible(w->handle)) return;
    HDC hdc = GetWindowDC(w->handle);
    if (hdc == nullptr) return;
    DrawWindowScrollBar(hdc, w, bar, rect, pressedPart, thumbPos);
    ReleaseDC(w->handle, hdc);
}

// Turns the screen point into window coordinates and compares it with the layout's parts. The
// order matters: the frame is settled before the caption, so the caption test needs no look at x,
// and the boxes come before the caption they lie in.
LRESULT DefaultHitTest(Window* w, POINT screen) {
    const RECT window = WindowRectOnScreen(w);
    if (!Contains(window, screen)) return HTNOWHERE;
    const POINT p{screen.x - window.left, screen.y - window.top};
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    const NonClientLayout layout = LayoutOf(w);
    // A minimised window counts as caption all over, so none of its other parts can be hit.
    if (w->minimized) return HTCAPTION;
    if (Contains(layout.client, p)) return HTCLIENT;
    const int frame = layout.frame;
    const bool inFrame = p.x < frame || p.y < frame || p.x >= width - frame || p.y >= height - frame;
    if (inFrame) {
        // A frame that cannot size the window answers HTBORDER, which DefaultNcButtonDown ignores.
        if ((w->style & WS_THICKFRAME) == 0 || w->maximized) return HTBORDER;
        // Corners reach 20 pixels along the edges although the frame is just 4 thick, to make them
        // easier to grab. In a window 200 wide, x = 10 on the bottom edge is HTBOTTOMLEFT and x =
        // 100 is HTBOTTOM.
        const int corner = GetSystemMetrics(SM_CYCAPTION);
        const bool left = p.x < corner;
        const bool right = p.x >= width - corner;
        const bool top = p.y < corner;
        const bool bottom = p.y >= height - corner;
        if (p.y < frame) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (p.y >= height - frame) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (p.x < frame) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    if (Contains(layout.closeBox, p)) return HTCLOSE;
    if (Contains(layout.maxBox, p)) return HTMAXBUTTON;
    if (Contains(layout.minBox, p)) return HTMINBUTTON;
    if (Contains(layout.sysMenuBox, p)) return HTSYSMENU;
    // The bottom is included because the line under the caption belongs to it. The one-pixel lines
    // between the boxes end up here too.
    if (!IsEmpty(layout.caption) && p.y >= layout.caption.top && p.y <= layout.caption.bottom) return HTCAPTION;
    if (Contains(layout.menuBar, p)) return HTMENU;
    if (Contains(layout.vscroll, p)) return HTVSCROLL;
    if (Contains(layout.hscroll, p)) return HTHSCROLL;
    // In a sizing window the corner between the scroll bars works as the frame's lower right
    // corner.
    if (Contains(layout.sizeBox, p)) return (w->style & WS_THICKFRAME) != 0 ? HTBOTTOMRIGHT : HTBORDER;
    return HTBORDER;
}

namespace {

// The defaults are filled in before WM_GETMINMAXINFO is sent, so a window that ignores the message
// keeps them and one that answers can change them. The upper limit is the largest side a surface
// may have.
MINMAXINFO TrackLimits(HWND hwnd) {
    MINMAXINFO info;
    info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
    info.ptMaxTrackSize = POINT{static_cast<LONG>(kMaxSurfaceSide), static_cast<LONG>(kMaxSurfaceSide)};
    info.ptMaxSize = POINT{GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
    SendToWindow(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

bool IsMouseMessage(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCRBUTTONUP);
}

// Moving or sizing by dragging the caption or the frame: the window follows
// the mouse until the button is released; Escape puts it back.
void MoveSizeLoop(HWND hwnd, LRESULT hit, POINT start) {
    Window* w = GetWindowObject(hwnd);
    if (w == nullptr) return;
    // Positions are worked out from this copy plus the whole distance from start, not from the
    // last step, so the limits cause no drift. The copy is also made before TrackLimits sends its
    // message, and w is not used after that.
    const RECT original = w->rect;
    const MINMAXINFO limits = TrackLimits(hwnd);
    SetCapture(hwnd);
    for (;;) {
        MSG msg;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // The quit message was taken by this inner loop and is posted again so that the outer
            // loop ends as well.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // The drag ends when another window takes the capture or when this one is destroyed by a
        // message handled below.
        if (GetCapture() != hwnd || GetWindowObject(hwnd) == nullptr) break;
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            const int dx = msg.pt.x - start.x;
            const int dy = msg.pt.y - start.y;
            RECT r = original;
            if (hit == HTCAPTION) {
                r = Offset(original, dx, dy);
            } else {
                if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) r.left += dx;
                if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) r.right += dx;
                if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) r.top += dy;
                if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) r.bottom += dy;
                const int width = std::clamp(static_cast<int>(r.right - r.left), static_cast<int>(limits.ptMinTrackSize.x),
                                             static_cast<int>(limits.ptMaxTrackSize.x));
                const int height = std::clamp(static_cast<int>(r.bottom - r.top), static_cast<int>(limits.ptMinTrackSize.y),
                                              static_cast<int>(limits.ptMaxTrackSize.y));
                // The edge opposite the dragged one stays put when a limit applies. Dragging the
                // left edge of 100 to 300 by 150 gives a width of 50, raised to the least width of
                // 100, so left becomes 300 - 100 = 200 and right stays at 300.
                if (r.left != original.left) r.left = r.right - width; else r.right = r.left + width;
                if (r.top != original.top) r.top = r.bottom - height; else r.bottom = r.top + height;
            }
            SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
            if (msg.message == WM_LBUTTONUP) break;
            continue;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            SetWindowPos(hwnd, nullptr, original.left, original.top, original.right - original.left,
                         original.bottom - original.top, SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        // Other mouse messages are dropped so that no window reacts to them during the drag; the
        // rest is dispatched, which keeps painting and timers going.
        if (IsMouseMessage(msg.message)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (GetCapture() == hwnd) ReleaseCapture();
}

// A caption box acts when the button is released over it.
void TrackCaptionBox(HWND hwnd, RECT NonClientLayout::*box, WPARAM command) {
    SetCapture(hwnd);
    // True from the start, since the press that led here was on the box.
    bool inside = true;
    for (;;) {
        MSG msg;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        Window* w = GetWindowObject(hwnd);
        if (GetCapture() != hwnd || w == nullptr) return;
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            const RECT window = WindowRectOnScreen(w);
            const RECT where = Offset(LayoutOf(w).*box, window.left, window.top);
            inside = Contains(where, msg.pt);
            if (msg.message == WM_LBUTTONUP) break;
            continue;
        }
        if (IsMouseMessage(msg.message)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The capture is given up before the command is sent, so its handler does not start with the
    // mouse still captured here.
    if (GetCapture() == hwnd) ReleaseCapture();
    if (inside && GetWindowObject(hwnd) != nullptr) SendMessage(hwnd, WM_SYSCOMMAND, command, 0);
}

void TrackWindowScrollBar(HWND hwnd, int bar, POINT start) {
    ScrollBarTrackTarget target;
    target.captureWindow = hwnd;
    target.notifyWindow = hwnd;
    target.control = nullptr;
    target.vertical = bar == SB_VERT;
    // The callbacks hold the handle and look the window up each time, because it can be destroyed
    // while the bar is tracked. They then report an empty rectangle and a disabled bar, and redraw
    // does nothing.
    target.screenRect = [hwnd, bar]() {
        Window* w = GetWindowObject(hwnd);
        if (w == nullptr) return RECT{};
        const NonClientLayout layout = LayoutOf(w);
        const RECT window = WindowRectOnScreen(w);
        return Offset(bar == SB_VERT ? layout.vscroll : layout.hscroll, window.left, window.top);
    };
    target.state = [hwnd, bar]() {
        Window* w = GetWindowObject(hwnd);
        if (w == nullptr) return ScrollBarState{0, 0, 0, false};
        const WindowScrollBar& s = w->scroll[bar];
        return ScrollBarState{s.min, s.max, s.pos, s.enabled};
    };
    target.redraw = [hwnd, bar](int pressedPart, int thumbPos) {
        if (Window* w = GetWindowObject(hwnd)) RedrawWindowScrollBar(w, bar, pressedPart, thumbPos);
    };
    TrackScrollBar(target, start);
}

}  // namespace

// The tracking calls run message loops in which the window may be destroyed. What they need from w
// is therefore read before the call, and w is not touched afterwards.
void DefaultNcButtonDown(Window* w, WPARAM hit, POINT screen) {
    const HWND hwnd = w->handle;
    switch (static_cast<LRESULT>(hit)) {
    case HTCAPTION:
        // Child windows and maximised windows are not moved by their caption.
        if (!w->maximized && IsTopLevel(w)) MoveSizeLoop(hwnd, HTCAPTION, screen);
        break;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTBOTTOM:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        if ((w->style & WS_THICKFRAME) != 0 && !w->maximized) MoveSizeLoop(hwnd, static_cast<LRESULT>(hit), screen);
        break;
    case HTVSCROLL: TrackWindowScrollBar(hwnd, SB_VERT, screen); break;
    case HTHSCROLL: TrackWindowScrollBar(hwnd, SB_HORZ, screen); break;
    case HTCLOSE: TrackCaptionBox(hwnd, &NonClientLayout::closeBox, SC_CLOSE); break;
    case HTMINBUTTON: TrackCaptionBox(hwnd, &NonClientLayout::minBox, SC_MINIMIZE); break;
    case HTMAXBUTTON:
        // Maximise or restore is settled when the button goes down, from the state the box shows
        // then.
        TrackCaptionBox(hwnd, &NonClientLayout::maxBox, w->maximized ? SC_RESTORE : SC_MAXIMIZE);
        break;
    case HTSYSMENU: {
        // The menu opens below the box.
        const RECT window = WindowRectOnScreen(w);
        const RECT box = LayoutOf(w).sysMenuBox;
        // The extra pixel skips the line below the caption: a box ending at 23 opens its menu at
        // 24.
        TrackSystemMenu(hwnd, POINT{window.left + box.left, window.top + box.bottom + 1});
        break;
    }
    case HTMENU: {
        const HMENU menu = SeamMenuOfWindow(hwnd);
        const NonClientLayout layout = LayoutOf(w);
        const RECT window = WindowRectOnScreen(w);
        // The menu bar's rectangle is in window coordinates, so the point is converted to match. A
        // negative item means the press hit the bar beside its items.
        const int item = SeamMenuBarItemAt(hwnd, menu, layout.menuBar, POINT{screen.x - window.left, screen.y - window.top});
        if (item >= 0) SeamTrackMenuBar(hwnd, menu, item, false);
        break;
    }
    default: break;
    }
}

// SCROLLBAR: a stand-alone scroll bar (SBS_HORZ or SBS_VERT).  It reports
// to its parent exactly like a window's own bar, with itself in lParam:
// arrows give SB_LINEUP/DOWN (repeated while held), the shaft either side
// of the thumb SB_PAGEUP/DOWN (repeated), dragging the thumb
// SB_THUMBTRACK and, on release, SB_THUMBPOSITION; every press ends with
// SB_ENDSCROLL.  The position only changes when the parent sets it.
#include "control_procs.h"
#include "control_support.h"

#include <algorithm>

using namespace controls;

namespace {

constexpr UINT kRepeatTimer = 1;
// A held arrow or page repeats after 400 ms and then every 60 ms. One timer id serves both, since
// setting it again replaces the interval.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 60;

// None stands both for a point that hits nothing and for no press in progress.
enum class Part { None, LowArrow, LowPage, Thumb, HighPage, HighArrow };

// pos stays between minPos and max(minPos, maxPos), because both messages that write it clamp it.
// The last four fields describe a press: dragOffset and trackPos matter only when the thumb was
// pressed, pressedInside only for the other parts.
struct ScrollBarState {
    int minPos = 0;
    int maxPos = 100;
    int pos = 0;
    Part pressed = Part::None;
    bool pressedInside = false;
    int dragOffset = 0;  // where the thumb was grabbed, along the bar
    int trackPos = 0;
};

// SBS_HORZ is zero, so only the vertical bit can be tested.
bool IsVertical(HWND hwnd) { return (Style(hwnd) & SBS_VERT) != 0; }

struct Geometry {
    int length = 0;     // along the bar
    int thickness = 0;  // across
    int arrow = 0;
    int thumbStart = 0;
    // Zero means there is no thumb; HitTest then finds nothing on the shaft and Paint leaves it
    // bare.
    int thumbSize = 0;
};

// The layout of the window scroll bars: an arrow box as long as the bar is
// thick at each end (shorter on a very short bar), a square thumb.
Geometry Measure(HWND hwnd, const ScrollBarState* s) {
    RECT client;
    GetClientRect(hwnd, &client);
    Geometry g;
    const bool vertical = IsVertical(hwnd);
    g.length = vertical ? client.bottom : client.right;
    g.thickness = vertical ? client.right : client.bottom;
    // A bar 200 long and 16 thick gets arrows of 16; one only 20 long, less than 2 * 16, gets two
    // of 10 and no shaft.
    g.arrow = g.length < 2 * g.thickness ? g.length / 2 : g.thickness;
    const int shaft = g.length - 2 * g.arrow;
    const int range = s->maxPos - s->minPos;
    g.thumbStart = g.arrow;
    // Leaving here also keeps a zero range out of the division below.
    if (range <= 0 || shaft < g.thickness || g.thickness <= 0 || !IsWindowEnabled(hwnd)) return g;
    g.thumbSize = g.thickness;
    // Held in 64 bits so that multiplying by the travel cannot overflow. On the 200 by 16 bar the
    // shaft is 168 and the travel 152, so pos 50 in 0 to 100 puts the thumb at 16 + 50 * 152 / 100
    // = 92.
    const long long offset = std::clamp(s->pos - s->minPos, 0, range);
    g.thumbStart = g.arrow + static_cast<int>(offset * (shaft - g.thumbSize) / range);
    return g;
}

// A raised box (arrows, thumb): face, black outline, light top-left and
// shadow bottom-right inside it; pressed shows only the shadow.
void DrawBox(HDC hdc, const RECT& r, bool pressed) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    FillSolid(hdc, r, GetSysColor(COLOR_BTNFACE));
    FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    const RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (in.right <= in.left || in.bottom <= in.top) return;
    if (pressed) {
        FillSolid(hdc, RECT{in.left, in.top, in.right, in.top + 1}, GetSysColor(COLOR_BTNSHADOW));
        FillSolid(hdc, RECT{in.left, in.top, in.left + 1, in.bottom}, GetSysColor(COLOR_BTNSHADOW));
        return;
    }
    Draw3dFrame(hdc, in, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

// Turns a stretch along the bar, with the end excluded, into a client rectangle across its full
// thickness, so callers need not care about orientation.
RECT PartRect(HWND hwnd, int from, int to) {
    RECT client;
    GetClientRect(hwnd, &client);
    if (IsVertical(hwnd)) return RECT{0, from, client.right, to};
    return RECT{from, 0, to, client.bottom};
}

// Compares only the coordinate along the bar, so moving sideways off it during a press does not
// change the part. The thumb is located from pos, not from trackPos.
Part HitTest(HWND hwnd, const ScrollBarState* s, POINT p) {
    const Geometry g = Measure(hwnd, s);
    const int along = IsVertical(hwnd) ? p.y : p.x;
    if (along < 0 || along >= g.length) return Part::None;
    if (along < g.arrow) return Part::LowArrow;
    if (along >= g.length - g.arrow) return Part::HighArrow;
    // Tested after the arrows, which can still be hit on a bar without a thumb.
    if (g.thumbSize == 0) return Part::None;
    if (along < g.thumbStart) return Part::LowPage;
    if (along >= g.thumbStart + g.thumbSize) return Part::HighPage;
    return Part::Thumb;
}

void Paint(HWND hwnd, HDC hdc, const ScrollBarState* s) {
    const Geometry g = Measure(hwnd, s);
    QueryControlColors(hwnd, hdc, WM_CTLCOLORSCROLLBAR);
    const bool vertical = IsVertical(hwnd);
    const bool enabled = IsWindowEnabled(hwnd) && s->maxPos > s->minPos;
    const RECT track = PartRect(hwnd, g.arrow, g.length - g.arrow);
    FillSolid(hdc, track, GetSysColor(COLOR_SCROLLBAR));
    if (track.right > track.left && track.bottom > track.top) FrameRect(hdc, &track, GetSysColorBrush(COLOR_WINDOWFRAME));
    int thumbStart = g.thumbStart;
    // During a drag pos stays put until the parent sets it, so the thumb is drawn from trackPos to
    // follow the mouse. The range is tested again because the parent may have emptied it since the
    // press.
    if (s->pressed == Part::Thumb) {
        const int travel = g.length - 2 * g.arrow - g.thumbSize;
        const int range = s->maxPos - s->minPos;
        thumbStart = g.arrow + (range > 0 ? static_cast<int>(static_cast<long long>(travel) * (s->trackPos - s->minPos) / range) : 0);
    }
    if (g.thumbSize > 0 && s->pressedInside && (s->pressed == Part::LowPage || s->pressed == Part::HighPage)) {
        const RECT side = s->pressed == Part::LowPage ? PartRect(hwnd, g.arrow, thumbStart)
                                                      : PartRect(hwnd, thumbStart + g.thumbSize, g.length - g.arrow);
        FillSolid(hdc, side, GetSysColor(COLOR_WINDOWFRAME));
    }
    const RECT low = PartRect(hwnd, 0, g.arrow);
    const RECT high = PartRect(hwnd, g.length - g.arrow, g.length);
    const bool lowPushed = s->pressed == Part::LowArrow && s->pressedInside;
    const bool highPushed = s->pressed == Part::HighArrow && s->pressedInside;
    const COLORREF arrowColour = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    DrawBox(hdc, low, lowPushed);
    DrawBox(hdc, high, highPushed);
    const RECT lowArrow = lowPushed ? Shifted(low, 1, 1) : low;
    const RECT highArrow = highPushed ? Shifted(high, 1, 1) : high;
    DrawArrow(hdc, lowArrow, vertical ? 0 : 2, arrowColour);
    DrawArrow(hdc, highArrow, vertical ? 1 : 3, arrowColour);
    if (g.thumbSize > 0) DrawBox(hdc, PartRect(hwnd, thumbStart, thumbStart + g.thumbSize), false);
}

// SendMessage returns only after the parent has handled the code, so pos may already have changed
// when this returns. The message has room for just the low 16 bits of pos.
void Send(HWND hwnd, WORD code, int pos) {
    HWND parent = GetParent(hwnd);
    if (parent == nullptr) return;
    SendMessage(parent, IsVertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
                reinterpret_cast<LPARAM>(hwnd));
}

WORD CodeOf(Part part) {
    switch (part) {
    case Part::LowArrow: return SB_LINEUP;
    case Part::HighArrow: return SB_LINEDOWN;
    case Part::LowPage: return SB_PAGEUP;
    case Part::HighPage: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
    }
}

// The inverse of the thumb placement in Measure: subtracting dragOffset gives the thumb's start,
// which is clamped to its travel and scaled to the range. With no travel the current position is
// returned, avoiding a division by zero.
int TrackPosition(HWND hwnd, const ScrollBarState* s, POINT p) {
    const Geometry g = Measure(hwnd, s);
    const int along = (IsVertical(hwnd) ? p.y : p.x) - s->dragOffset;
    const int shaft = g.length - 2 * g.arrow - g.thumbSize;
    if (shaft <= 0) return s->pos;
    const int offset = std::clamp(along - g.arrow, 0, shaft);
    // Adding half the travel rounds to the nearest position. With travel 152 and range 100, pos 51
    // is drawn 77 pixels along, and (7700 + 76) / 152 gives 51 again, where truncation would give
    // 50.
    return s->minPos + static_cast<int>((static_cast<long long>(offset) * (s->maxPos - s->minPos) + shaft / 2) / shaft);
}

// UpdateWindow paints before returning instead of leaving WM_PAINT to wait behind other messages,
// so the bar keeps up with a drag or a repeat.
void Redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

}  // namespace

LRESULT ScrollBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* s = StateForMessage<ScrollBarState>(hwnd, message);
    if (s == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND:
        // Paint covers the client area with the track and the arrow boxes, so erasing first would
        // only flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (hdc != nullptr) Paint(hwnd, hdc, s);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ENABLE:
        Redraw(hwnd);
        return 0;
    case WM_GETDLGCODE:
        // Keeps the dialog manager from using the arrow keys to move the focus, so they arrive at
        // WM_KEYDOWN below.
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const POINT p = PointFromLParam(lParam);
        const Part part = HitTest(hwnd, s, p);
        // With an empty range even the arrows ignore the press, and no capture or timer is
        // started.
        if (part == Part::None || s->maxPos <= s->minPos) return 0;
        if (Style(hwnd) & WS_TABSTOP) SetFocus(hwnd);
        s->pressed = part;
        s->pressedInside = true;
        SetCapture(hwnd);
        if (part == Part::Thumb) {
            const Geometry g = Measure(hwnd, s);
            // Remembering where the thumb was grabbed keeps it from jumping its start to the
            // cursor on the first move.
            s->dragOffset = (IsVertical(hwnd) ? p.y : p.x) - g.thumbStart;
            // A release without any movement then reports the unchanged position.
            s->trackPos = s->pos;
        } else {
            // The first step goes out on the press itself; the Redraw below shows any position the
            // parent set while handling it.
            Send(hwnd, CodeOf(part), 0);
            SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
        }
        Redraw(hwnd);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->pressed == Part::Thumb) {
            const int track = TrackPosition(hwnd, s, PointFromLParam(lParam));
            // Several pixels can map to one position, so the parent hears only of real changes.
            if (track != s->trackPos) {
                s->trackPos = track;
                Send(hwnd, SB_THUMBTRACK, track);
                Redraw(hwnd);
            }
        } else if (s->pressed != Part::None) {
            // Leaving the pressed part only pauses the repeat and releases its pushed look; coming
            // back resumes both, as the timer keeps running.
            const bool inside = HitTest(hwnd, s, PointFromLParam(lParam)) == s->pressed;
            if (inside != s->pressedInside) {
                s->pressedInside = inside;
                Redraw(hwnd);
            }
        }
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer && s->pressed != Part::None && s->pressed != Part::Thumb) {
            // Rearmed before Send, so that if the parent's handler takes the capture and ends the
            // press, KillTimer stops this timer too.
            SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
            POINT p;
            // The cursor is read afresh because the thumb can move under a still mouse, which
            // sends no WM_MOUSEMOVE to update pressedInside.
            GetCursorPos(&p);
            ScreenToClient(hwnd, &p);
            // A page press stops repeating once the thumb reaches the cursor.
            if (s->pressedInside && HitTest(hwnd, s, p) == s->pressed) Send(hwnd, CodeOf(s->pressed), 0);
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
        if (s->pressed == Part::None) return 0;
        // lParam names the window gaining the capture; if that is this bar, the press goes on.
        if (message == WM_CAPTURECHANGED && reinterpret_cast<HWND>(lParam) == hwnd) return 0;
        const Part part = s->pressed;
        // Cleared before anything else: ReleaseCapture sends WM_CAPTURECHANGED back here, and the
        // None test above then stops a second SB_ENDSCROLL. It also lets the bar draw from pos
        // again once the parent sets it.
        s->pressed = Part::None;
        KillTimer(hwnd, kRepeatTimer);
        if (message == WM_LBUTTONUP && GetCapture() == hwnd) ReleaseCapture();
        // Losing the capture in mid-drag commits the last tracked position just as a release does.
        if (part == Part::Thumb) Send(hwnd, SB_THUMBPOSITION, s->trackPos);
        Send(hwnd, SB_ENDSCROLL, 0);
        Redraw(hwnd);
        return 0;
    }
    case WM_KEYDOWN: {
        // SB_ENDSCROLL serves as the mark for no action: an arrow key across the bar's direction
        // keeps it and is swallowed without a message to the parent.
        WORD code = SB_ENDSCROLL;
        const bool vertical = IsVertical(hwnd);
        switch (wParam) {
        case VK_UP: if (vertical) code = SB_LINEUP; break;
        case VK_DOWN: if (vertical) code = SB_LINEDOWN; break;
        case VK_LEFT: if (!vertical) code = SB_LINEUP; break;
        case VK_RIGHT: if (!vertical) code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: return DefWindowProc(hwnd, message, wParam, lParam);
        }
        if (code == SB_ENDSCROLL) return 0;
        Send(hwnd, code, 0);
        Send(hwnd, SB_ENDSCROLL, 0);
        return 0;
    }
    case SBM_SETPOS: {
        const int old = s->pos;
        // std::clamp needs its upper bound no lower than its lower one, hence the max; an inverted
        // range such as 10 to 5 pins pos to 10.
        s->pos = std::clamp(static_cast<int>(static_cast<intptr_t>(wParam)), s->minPos, std::max(s->minPos, s->maxPos));
        if (lParam && old != s->pos) Redraw(hwnd);
        return old;
    }
    case SBM_GETPOS:
        return s->pos;
    case SBM_SETRANGE: {
        // wParam minimum, lParam maximum, as SetScrollRange passes them.
        s->minPos = static_cast<int>(static_cast<intptr_t>(wParam));
        s->maxPos = static_cast<int>(lParam);
        // A narrower range pulls pos in with it: pos 80 becomes 50 when the range shrinks to 0 to
        // 50. The parent gets no scroll message for this.
        s->pos = std::clamp(s->pos, s->minPos, std::max(s->minPos, s->maxPos));
        Redraw(hwnd);
        return s->pos;
    }
    case SBM_GETRANGE:
        // Either pointer may be null when the caller wants only the other limit.
        if (wParam != 0) *reinterpret_cast<int*>(wParam) = s->minPos;
        if (lParam != 0) *reinterpret_cast<int*>(lParam) = s->maxPos;
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

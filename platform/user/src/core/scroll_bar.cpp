// Scroll bars: their look, the tracking of a press, and the scroll bars of
// windows (SB_HORZ, SB_VERT); SB_CTL goes to a "SCROLLBAR" control.
#include "scroll_bar_look.h"
#include "window_internal.h"

#include <algorithm>

namespace {

// The tracking loop keeps WM_TIMER messages with this id for itself and kills the timer when it
// ends, so a window that takes the capture must not use the id for a timer of its own.
constexpr UINT kRepeatTimerId = 0xFFFE;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

// A rectangle reduced to one direction, so that layout and dragging are worked out once for both
// orientations; Span turns the results back into rectangles.
struct Axis {
    int start = 0;      // along the bar
    int length = 0;
    int thickness = 0;
};

Axis AxisOf(const RECT& r, bool vertical) {
    if (vertical) return Axis{r.top, r.bottom - r.top, r.right - r.left};
    return Axis{r.left, r.right - r.left, r.bottom - r.top};
}

RECT Span(const RECT& r, bool vertical, int from, int to) {
    if (vertical) return RECT{r.left, from, r.right, to};
    return RECT{from, r.top, to, r.bottom};
}

int Along(POINT p, bool vertical) { return vertical ? p.y : p.x; }

void Fill(HDC hdc, const RECT& r, int colour) {
    if (!IsEmpty(r)) FillRect(hdc, &r, GetSysColorBrush(colour));
}

// A raised box: face, light top-left, shadow bottom-right, black outline.
void DrawBox(HDC hdc, const RECT& r, bool pressed) {
    if (IsEmpty(r)) return;
    Fill(hdc, r, COLOR_BTNFACE);
    FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    const RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (IsEmpty(in)) return;
    if (pressed) {
        Fill(hdc, RECT{in.left, in.top, in.right, in.top + 1}, COLOR_BTNSHADOW);
        Fill(hdc, RECT{in.left, in.top, in.left + 1, in.bottom}, COLOR_BTNSHADOW);
        return;
    }
    // Both light edges stop one pixel short, which leaves the top-right and bottom-left corners to
    // the shadow.
    Fill(hdc, RECT{in.left, in.top, in.right - 1, in.top + 1}, COLOR_BTNHIGHLIGHT);
    Fill(hdc, RECT{in.left, in.top, in.left + 1, in.bottom - 1}, COLOR_BTNHIGHLIGHT);
    Fill(hdc, RECT{in.left, in.bottom - 1, in.right, in.bottom}, COLOR_BTNSHADOW);
    Fill(hdc, RECT{in.right - 1, in.top, in.right, in.bottom}, COLOR_BTNSHADOW);
}

// A filled triangle pointing up, down, left or right, centred in r.
void DrawArrow(HDC hdc, const RECT& r, bool vertical, bool towardsStart, bool enabled, bool pressed) {
    const int shift = pressed ? 1 : 0;
    const int cx = (r.left + r.right) / 2 + shift;
    const int cy = (r.top + r.bottom) / 2 + shift;
    // A quarter of the shorter side, at least one row: a 16 by 16 box gives 4 rows, 1, 3, 5 and 7
    // pixels wide, placed for an up arrow from cy - 2 to cy + 1.
    const int size = std::max(1, static_cast<int>(std::min(r.right - r.left, r.bottom - r.top)) / 4);
    const int colour = enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
    for (int i = 0; i < size; ++i) {
        // Row i of the triangle, from its tip outward.
        const int tip = towardsStart ? -size / 2 + i : size / 2 - i;
        if (vertical)
            Fill(hdc, RECT{cx - i, cy + tip, cx + i + 1, cy + tip + 1}, colour);
        else
            Fill(hdc, RECT{cx + tip, cy - i, cx + tip + 1, cy + i + 1}, colour);
    }
}

}  // namespace

// Drawing, hit testing and dragging all take their geometry from here, so what is seen and what is
// hit agree. A vertical bar 16 wide and 100 tall at top 0 has arrows of 16 and a track from 16 to
// 84; position 50 in 0..100 puts the thumb at 16 + 50 * 52 / 100 = 42.
ScrollBarLayout LayOutScrollBar(const RECT& rect, bool vertical, const ScrollBarState& state) {
    ScrollBarLayout layout;
    const Axis axis = AxisOf(rect, vertical);
    // A bar too short for two square arrows is halved between them: length 20 at thickness 16
    // gives two arrows of 10 and no track.
    const int arrow = axis.length < 2 * axis.thickness ? axis.length / 2 : axis.thickness;
    layout.upArrow = Span(rect, vertical, axis.start, axis.start + arrow);
    layout.downArrow = Span(rect, vertical, axis.start + axis.length - arrow, axis.start + axis.length);
    const int trackStart = axis.start + arrow;
    const int trackLength = axis.length - 2 * arrow;
    layout.track = Span(rect, vertical, trackStart, trackStart + std::max(trackLength, 0));
    const int thumb = axis.thickness;
    // Requiring max above min also keeps the division by range below from dividing by zero, and a
    // track no shorter than the thumb keeps the travel from going negative.
    if (state.enabled && state.max > state.min && trackLength >= thumb && thumb > 0) {
        const long long range = static_cast<long long>(state.max) - state.min;
        // Widened before subtracting, since the distance between two ints may not fit an int. The
        // clamp keeps the thumb on the track when pos lies outside the range.
        const long long offset = std::clamp(static_cast<long long>(state.pos) - state.min, 0LL, range);
        const int at = trackStart + static_cast<int>(offset * (trackLength - thumb) / range);
        layout.thumb = Span(rect, vertical, at, at + thumb);
        layout.hasThumb = true;
    }
    return layout;
}

void DrawScrollBar(HDC hdc, const RECT& rect, bool vertical, int min, int max, int pos, bool enabled,
                   int pressedPart) {
    if (IsEmpty(rect)) return;
    const ScrollBarLayout layout = LayOutScrollBar(rect, vertical, ScrollBarState{min, max, pos, enabled});
    // Painted from back to front: the track, its pressed side, the arrows and last the thumb,
    // which covers the track's frame where they meet.
    Fill(hdc, layout.track, COLOR_SCROLLBAR);
    if (!IsEmpty(layout.track)) FrameRect(hdc, &layout.track, GetSysColorBrush(COLOR_WINDOWFRAME));
    if (layout.hasThumb && (pressedPart == kScrollPartPageUp || pressedPart == kScrollPartPageDown)) {
        // The pressed side of the track shows dark.
        const Axis track = AxisOf(layout.track, vertical);
        const Axis thumb = AxisOf(layout.thumb, vertical);
        const RECT side = pressedPart == kScrollPartPageUp ? Span(layout.track, vertical, track.start, thumb.start)
                                                           : Span(layout.track, vertical, thumb.start + thumb.length,
                                                                  track.start + track.length);
        Fill(hdc, side, COLOR_WINDOWFRAME);
    }
    DrawBox(hdc, layout.upArrow, pressedPart == kScrollPartLineUp);
    DrawBox(hdc, layout.downArrow, pressedPart == kScrollPartLineDown);
    // An empty range greys the arrows even on an enabled bar, matching the missing thumb.
    const bool arrowsEnabled = enabled && max > min;
    DrawArrow(hdc, layout.upArrow, vertical, true, arrowsEnabled, pressedPart == kScrollPartLineUp);
    DrawArrow(hdc, layout.downArrow, vertical, false, arrowsEnabled, pressedPart == kScrollPartLineDown);
    if (layout.hasThumb) DrawBox(hdc, layout.thumb, false);
}

// Lays the bar out as enabled, so turning away a disabled bar is left to the caller, as
// TrackScrollBar does. Without a thumb the arrows still answer, but the track gives
// kScrollPartNone, having no sides to page towards.
int ScrollBarHitPart(const RECT& rect, bool vertical, int min, int max, int pos, POINT pt) {
    if (!Contains(rect, pt)) return kScrollPartNone;
    const ScrollBarLayout layout = LayOutScrollBar(rect, vertical, ScrollBarState{min, max, pos, true});
    if (Contains(layout.upArrow, pt)) return kScrollPartLineUp;
    if (Contains(layout.downArrow, pt)) return kScrollPartLineDown;
    if (!layout.hasThumb) return kScrollPartNone;
    if (Contains(layout.thumb, pt)) return kScrollPartThumb;
    return Along(pt, vertical) < AxisOf(layout.thumb, vertical).start ? kScrollPartPageUp : kScrollPartPageDown;
}

// Turns the thumb placement of LayOutScrollBar around, rounding to the nearest position. Only the
// thumb's length matters here, so min serves as the position. With the bar of 16 by 100 and
// 0..100, the travel is 68 - 16 = 52; a thumb at 43 has offset 27 and gives (2700 + 26) / 52 = 52.
int ScrollBarPosFromThumb(const RECT& rect, bool vertical, int min, int max, int thumbStart) {
    const ScrollBarLayout layout = LayOutScrollBar(rect, vertical, ScrollBarState{min, max, min, true});
    if (!layout.hasThumb) return min;
    const Axis track = AxisOf(layout.track, vertical);
    const int travel = track.length - AxisOf(layout.thumb, vertical).length;
    if (travel <= 0) return min;
    // Dragging beyond either end of the track holds at min or max.
    const long long offset = std::clamp(thumbStart - track.start, 0, travel);
    const long long range = static_cast<long long>(max) - min;
    return min + static_cast<int>((offset * range + travel / 2) / travel);
}

// The pressed part is settled once, then messages are pumped until the button goes up, the capture
// is lost or WM_QUIT arrives. Rectangle and state are asked for again at each step, because a
// notification may make the owner scroll, move or change its range.
void TrackScrollBar(const ScrollBarTrackTarget& target, POINT start) {
    const HWND capture = target.captureWindow;
    if (GetWindowObject(capture) == nullptr) return;
    const RECT rect = target.screenRect();
    const ScrollBarState first = target.state();
    if (!first.enabled) return;
    const int part = ScrollBarHitPart(rect, target.vertical, first.min, first.max, first.pos, start);
    if (part == kScrollPartNone) return;
    const UINT message = target.vertical ? WM_VSCROLL : WM_HSCROLL;
    const HWND notifyWindow = target.notifyWindow;
    const HWND control = target.control;
    // The position travels in the high word, so only its low 16 bits arrive: -5 goes out as
    // 0xFFFB.
    auto notify = [&](WORD code, int pos) {
        SendMessage(notifyWindow, message, MAKEWPARAM(code, static_cast<WORD>(static_cast<int16_t>(pos))),
                    reinterpret_cast<LPARAM>(control));
    };
    WORD code = 0;
    switch (part) {
    case kScrollPartLineUp: code = SB_LINEUP; break;
    case kScrollPartLineDown: code = SB_LINEDOWN; break;
    case kScrollPartPageUp: code = SB_PAGEUP; break;
    case kScrollPartPageDown: code = SB_PAGEDOWN; break;
    default: break;
    }
    const bool thumb = part == kScrollPartThumb;
    int grab = 0;
    int trackPos = first.pos;
    // Taken before the first notification, so that a handler which takes the capture away is
    // noticed by the check in the loop.
    SetCapture(capture);
    if (thumb) {
        const ScrollBarLayout layout = LayOutScrollBar(rect, target.vertical, first);
        // How far into the thumb the press landed; subtracting it later keeps the thumb from
        // jumping to the cursor. A press at 47 on a thumb starting at 42 gives 5.
        grab = Along(start, target.vertical) - AxisOf(layout.thumb, target.vertical).start;
        target.redraw(kScrollPartThumb, trackPos);
    } else {
        // The first step goes out at once, and the state is read after it because the handler may
        // have moved the position. Repeats start after the longer first delay.
        notify(code, 0);
        const ScrollBarState now = target.state();
        target.redraw(part, now.pos);
        SetTimer(capture, kRepeatTimerId, kFirstRepeatMs, nullptr);
    }
    POINT cursor = start;
    for (;;) {
        MSG msg;
        // WM_QUIT is posted again with its exit code, since this loop has consumed it and the
        // outer message loop still has to see it.
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (GetWindowObject(capture) == nullptr || GetCapture() != capture) break;
        // Tested against the last known cursor and the present thumb. When paging brings the thumb
        // under the cursor, the part no longer matches and the steps stop, though the timer runs
        // on in case it matches again.
        if (msg.message == WM_TIMER && msg.hwnd == capture && msg.wParam == kRepeatTimerId) {
            const ScrollBarState now = target.state();
            const int under = ScrollBarHitPart(target.screenRect(), target.vertical, now.min, now.max, now.pos, cursor);
            if (under == part) notify(code, 0);
            // Setting the same id again replaces the first delay with the shorter repeat interval.
            SetTimer(capture, kRepeatTimerId, kRepeatMs, nullptr);
            continue;
        }
        // The release is handled as a last move, so the final thumb position includes it.
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            cursor = msg.pt;
            if (thumb) {
                const ScrollBarState now = target.state();
                const int pos = ScrollBarPosFromThumb(target.screenRect(), target.vertical, now.min, now.max,
                                                      Along(cursor, target.vertical) - grab);
                // Small moves that round to the same position send nothing. The redraw is given
                // trackPos, as the owner need not store a position while the thumb is dragged.
                if (pos != trackPos) {
                    trackPos = pos;
                    notify(SB_THUMBTRACK, trackPos);
                    target.redraw(kScrollPartThumb, trackPos);
                }
            } else {
                const ScrollBarState now = target.state();
                const int under = ScrollBarHitPart(target.screenRect(), target.vertical, now.min, now.max, now.pos, cursor);
                // Sliding off the part shows it released, and coming back pushes it in again.
                target.redraw(under == part ? part : kScrollPartNone, now.pos);
            }
            if (msg.message == WM_LBUTTONUP) break;
            continue;
        }
        // Other mouse messages are swallowed, so no window reacts to them during the press; the
        // rest, such as painting, is dispatched as usual.
        if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
            (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCRBUTTONUP))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // Handlers may have destroyed the window or moved the capture elsewhere, and a capture held by
    // another window must be left alone.
    if (GetWindowObject(capture) != nullptr) {
        KillTimer(capture, kRepeatTimerId);
        if (GetCapture() == capture) ReleaseCapture();
    }
    if (thumb) notify(SB_THUMBPOSITION, trackPos);
    notify(SB_ENDSCROLL, 0);
    // Drawn from the owner's state, so the thumb returns to its old place if the owner did not
    // adopt the dragged position.
    if (GetWindowObject(capture) != nullptr) target.redraw(kScrollPartNone, target.state().pos);
}

// ---- A window's own scroll bars ---------------------------------------------------
namespace {

// Has the non-client area worked out anew after a style change, leaving position, size, order and
// activation as they are.
void FrameChanged(HWND hwnd) {
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

DWORD StyleOf(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

void RedrawBar(HWND hwnd, int bar) {
    if (Window* w = GetWindowObject(hwnd)) RedrawWindowScrollBar(w, bar, kScrollPartNone, w->scroll[bar].pos);
}

}  // namespace

// Returns the previous position, or 0 for an unknown window or bar, which a caller cannot tell
// from a real 0. The new position is held to the range: 150 in 0..100 is stored as 100.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    if (bar == SB_CTL) return static_cast<int>(SendMessage(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
    Window* w = GetWindowObject(hwnd);
    if (w == nullptr || (bar != SB_HORZ && bar != SB_VERT)) return 0;
    WindowScrollBar& s = w->scroll[bar];
    const int old = s.pos;
    // SetScrollRange stores its limits as given, possibly reversed, while std::clamp needs the
    // lower one first.
    s.pos = std::clamp(pos, std::min(s.min, s.max), std::max(s.min, s.max));
    if (redraw && s.pos != old) RedrawBar(hwnd, bar);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    if (bar == SB_CTL) return static_cast<int>(SendMessage(hwnd, SBM_GETPOS, 0, 0));
    const Window* w = GetWindowObject(hwnd);
    if (w == nullptr || (bar != SB_HORZ && bar != SB_VERT)) return 0;
    return w->scroll[bar].pos;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    if (bar == SB_CTL) {
        SendMessage(hwnd, SBM_SETRANGE, static_cast<WPARAM>(minPos), static_cast<LPARAM>(maxPos));
        if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    // Must precede the check below, which refuses SB_BOTH. The answer is that of the vertical bar.
    if (bar == SB_BOTH) {
        SetScrollRange(hwnd, SB_HORZ, minPos, maxPos, redraw);
        return SetScrollRange(hwnd, SB_VERT, minPos, maxPos, redraw);
    }
    Window* w = GetWindowObject(hwnd);
    if (w == nullptr || (bar != SB_HORZ && bar != SB_VERT)) return FALSE;
    WindowScrollBar& s = w->scroll[bar];
    s.min = minPos;
    s.max = maxPos;
    s.pos = std::clamp(s.pos, std::min(minPos, maxPos), std::max(minPos, maxPos));
    // An empty range takes the bar away, a real one brings it back.
    const bool wanted = minPos != maxPos;
    const bool shown = (w->style & StyleOf(bar)) != 0;
    // A bar that appears or vanishes changes the frame whatever redraw says; the flag counts only
    // while visibility stays the same.
    if (wanted != shown) {
        w->style = wanted ? (w->style | StyleOf(bar)) : (w->style & ~StyleOf(bar));
        FrameChanged(hwnd);
    } else if (redraw) {
        RedrawBar(hwnd, bar);
    }
    return TRUE;
}

// For a window's bar either pointer may be null, and on failure neither target is written.
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
    if (bar == SB_CTL) {
        SendMessage(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos), reinterpret_cast<LPARAM>(maxPos));
        return TRUE;
    }
    const Window* w = GetWindowObject(hwnd);
    if (w == nullptr || (bar != SB_HORZ && bar != SB_VERT)) return FALSE;
    if (minPos != nullptr) *minPos = w->scroll[bar].min;
    if (maxPos != nullptr) *maxPos = w->scroll[bar].max;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    // The comma drops ShowWindow's result, which tells the earlier visibility and not success.
    if (bar == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
    Window* w = GetWindowObject(hwnd);
    if (w == nullptr) return FALSE;
    // An unknown bar gives no bits, so the style stays as it is and the call still returns TRUE.
    // Range and position are untouched in every case.
    DWORD bits = bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : 0;
    const DWORD before = w->style;
    w->style = show ? (w->style | bits) : (w->style & ~bits);
    if (w->style != before) FrameChanged(hwnd);
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
    if (bar == SB_CTL) return EnableWindow(hwnd, arrows != ESB_DISABLE_BOTH), TRUE;
    Window* w = GetWindowObject(hwnd);
    if (w == nullptr) return FALSE;
    for (int b : {SB_HORZ, SB_VERT}) {
        if (bar != SB_BOTH && bar != b) continue;
        // The bar is enabled or disabled as a whole: any value but ESB_DISABLE_BOTH enables it.
        w->scroll[b].enabled = arrows != ESB_DISABLE_BOTH;
        RedrawBar(hwnd, b);
    }
    return TRUE;
}

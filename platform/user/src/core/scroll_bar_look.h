// How a scroll bar looks and how a press on it is tracked, shared by the
// scroll bars of windows (non-client area) and the "SCROLLBAR" control, so
// that both draw and behave the same.
//
// Layout: an arrow box at each end (as long as the bar is thick, shorter
// when the bar is too short for both), a square thumb of the bar's
// thickness in between (none when there is no room or the range is empty).
#ifndef PLATFORM_USER_SRC_CORE_SCROLL_BAR_LOOK_H
#define PLATFORM_USER_SRC_CORE_SCROLL_BAR_LOOK_H

#include <platform/user/user.h>

#include <functional>

// Parts of a bar, as answered by ScrollBarHitPart and passed as pressedPart.
enum ScrollBarPart : int {
    kScrollPartNone = 0,
    kScrollPartLineUp = 1,    // up or left arrow
    kScrollPartPageUp = 2,    // track before the thumb
    kScrollPartThumb = 3,
    kScrollPartPageDown = 4,  // track after the thumb
    kScrollPartLineDown = 5,  // down or right arrow
};

struct ScrollBarState {
    int min = 0;
    int max = 100;
    int pos = 0;
    bool enabled = true;
};

// The pieces of a bar inside rect (any coordinates; results in the same).
struct ScrollBarLayout {
    RECT upArrow{};
    RECT downArrow{};
    RECT track{};      // between the arrows
    RECT thumb{};      // empty when there is no thumb
    bool hasThumb = false;
};
ScrollBarLayout LayOutScrollBar(const RECT& rect, bool vertical, const ScrollBarState& state);

// Draws the whole bar; pressedPart shows that part pushed in.
void DrawScrollBar(HDC hdc, const RECT& rect, bool vertical, int min, int max, int pos, bool enabled,
                   int pressedPart);
// The part under pt (same coordinates as rect), kScrollPartNone outside.
int ScrollBarHitPart(const RECT& rect, bool vertical, int min, int max, int pos, POINT pt);
// The position a thumb dragged so that its leading edge lies at
// thumbStart (coordinate along the bar) stands for.
int ScrollBarPosFromThumb(const RECT& rect, bool vertical, int min, int max, int thumbStart);

// What a tracking loop needs from the bar's owner.
struct ScrollBarTrackTarget {
    HWND captureWindow = nullptr;  // gets the capture during the loop
    HWND notifyWindow = nullptr;   // receives WM_VSCROLL / WM_HSCROLL
    HWND control = nullptr;        // lParam of the notifications: the control, null for a window's bar
    bool vertical = true;
    std::function<RECT()> screenRect;          // the bar's rectangle in screen coordinates, now
    std::function<ScrollBarState()> state;     // the bar's range and position, now
    // Redraws the bar with a part pushed in and the thumb at thumbPos
    // (the state's position unless the thumb is being dragged).
    std::function<void(int pressedPart, int thumbPos)> redraw;
};

// Runs the modal loop of a press at start (screen coordinates) on the bar:
// arrows send SB_LINEUP/SB_LINEDOWN, the track SB_PAGEUP/SB_PAGEDOWN, both
// repeated while the button is held over the part; the thumb sends
// SB_THUMBTRACK while dragged and SB_THUMBPOSITION on release; every press
// ends with SB_ENDSCROLL.  Returns when the button is released.
void TrackScrollBar(const ScrollBarTrackTarget& target, POINT start);

#endif

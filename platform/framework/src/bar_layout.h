// Where the items of the control bars go, as plain arithmetic: the buttons
// and separators of a toolbar from the left, and the panes of a status bar
// with the stretching pane taking what the fixed panes leave.
#ifndef PLATFORM_FRAMEWORK_SRC_BAR_LAYOUT_H
#define PLATFORM_FRAMEWORK_SRC_BAR_LAYOUT_H

#include <platform/types.h>

#include <vector>

namespace platform::framework {

// Toolbar geometry: buttons sit kToolbarTop below the bar's top edge and
// start kToolbarLeft from its left; the bar is the button height plus
// kToolbarTop + kToolbarBottom high.
inline constexpr int kToolbarLeft = 6;
inline constexpr int kToolbarTop = 3;
inline constexpr int kToolbarBottom = 3;

struct ToolbarSlot {
    bool separator = false;
    int separatorWidth = 6;
};
std::vector<RECT> LayoutToolbar(const std::vector<ToolbarSlot>& slots, SIZE button);

// Status-bar geometry: panes are sunken boxes kPaneFrame + kPanePad inside
// on each side around their text width, kPaneGap apart, kStatusMargin from
// the bar's edges.
inline constexpr int kStatusMargin = 2;
inline constexpr int kPaneGap = 4;
inline constexpr int kPaneFrame = 1;
inline constexpr int kPanePad = 2;

struct StatusPaneSlot {
    int textWidth = 0;
    bool stretch = false;
};
// Pane rectangles for a bar of width x height.  Stretching panes share what
// is left (never less than zero text width); a bar too narrow for the
// fixed panes cuts them at its right edge.
std::vector<RECT> LayoutStatusPanes(const std::vector<StatusPaneSlot>& panes, int width, int height);

}  // namespace platform::framework

#endif

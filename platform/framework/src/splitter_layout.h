// Layout arithmetic of a static splitter along one axis (the columns across
// the width, or the rows down the height), kept apart from the window so
// that the rules can be checked on plain numbers.
//
// Rules: tracks are laid out from the left (top).  A track other than the
// last gets its ideal size, cut to what is left; a track whose ideal size
// is below its minimum, or that ends up with no size at all, is hidden and
// takes no bar with it.  The last visible track takes whatever is left; if
// that is below its minimum it is hidden too and the track before it
// stretches to the end.  Between two visible tracks lies one bar.
#ifndef PLATFORM_FRAMEWORK_SRC_SPLITTER_LAYOUT_H
#define PLATFORM_FRAMEWORK_SRC_SPLITTER_LAYOUT_H

#include <vector>

namespace platform::framework {

struct SplitterTrack {
    int ideal = 0;    // wanted size in pixels
    int minimum = 0;  // below this the track is hidden
};

struct SplitterSpan {
    int pos = 0;           // first pixel of the track
    int size = 0;          // 0 when hidden
    bool visible = false;  // hidden tracks keep pos at the end of the previous one
    bool barAfter = false;  // a bar of barSize pixels follows at pos + size
};

std::vector<SplitterSpan> LayoutSplitterTracks(const std::vector<SplitterTrack>& tracks, int total, int barSize);

// The index of the track whose bar contains pos, or -1.
int SplitterBarAt(const std::vector<SplitterSpan>& spans, int barSize, int pos);

}  // namespace platform::framework

#endif

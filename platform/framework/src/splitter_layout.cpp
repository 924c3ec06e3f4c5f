/*
 * Divides one axis among tracks in a single pass from the start, then stretches the last visible
 * track to the end. SplitterBarAt searches the resulting spans for the bar under a position.
 */
#include "splitter_layout.h"

#include <algorithm>

namespace platform::framework {

std::vector<SplitterSpan> LayoutSplitterTracks(const std::vector<SplitterTrack>& tracks, int total, int barSize) {
    const int count = static_cast<int>(tracks.size());
    std::vector<SplitterSpan> spans(tracks.size());
    total = std::max(total, 0);
    int pos = 0;
    int lastVisible = -1;
    for (int i = 0; i < count; ++i) {
        SplitterSpan& span = spans[static_cast<size_t>(i)];
        const SplitterTrack& track = tracks[static_cast<size_t>(i)];
        // A bar is owed only when a visible track came before this one.
        const int barBefore = lastVisible >= 0 ? barSize : 0;
        // Example with total 300 and bars of 5: ideals 100, 50, 0 and minimums 10, 60, 0. The
        // first gets 0 to 100, the second is hidden at 100, and the last has room 300 - 100 - 5 =
        // 195 and starts at 105.
        const int room = std::max(total - pos - barBefore, 0);
        int size = 0;
        if (i == count - 1)
            size = room >= track.minimum ? room : 0;
        else if (track.ideal >= track.minimum)
            size = std::min(track.ideal, room);
        // Leaves before any bar is charged, so pos stays put for the next track.
        if (size <= 0) {
            span.pos = pos;
            continue;
        }
        if (lastVisible >= 0) {
            spans[static_cast<size_t>(lastVisible)].barAfter = true;
            pos += barSize;
        }
        span.pos = pos;
        span.size = size;
        span.visible = true;
        pos += size;
        lastVisible = i;
    }
    // Whatever the hidden tail left over belongs to the last visible track.
    if (lastVisible >= 0) {
        SplitterSpan& last = spans[static_cast<size_t>(lastVisible)];
        last.size = total - last.pos;
        last.barAfter = false;
        for (int i = lastVisible + 1; i < count; ++i) spans[static_cast<size_t>(i)].pos = total;
    }
    return spans;
}

int SplitterBarAt(const std::vector<SplitterSpan>& spans, int barSize, int pos) {
    for (size_t i = 0; i < spans.size(); ++i) {
        const SplitterSpan& span = spans[i];
        if (!span.barAfter) continue;
        const int start = span.pos + span.size;
        // The end is exclusive: a bar of 5 at 100 covers 100 to 104.
        if (pos >= start && pos < start + barSize) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace platform::framework

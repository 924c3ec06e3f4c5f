/*
 * Checks how a length is divided among splitter tracks and how a coordinate is matched to a bar.
 * Each table row gives tracks and a total to LayoutSplitterTracks and compares the resulting spans
 * one by one; a separate test passes such spans on to SplitterBarAt. The bars are 6 wide
 * throughout.
 */
#include "splitter_layout.h"

#include <gtest/gtest.h>

using platform::framework::LayoutSplitterTracks;
using platform::framework::SplitterBarAt;
using platform::framework::SplitterTrack;

namespace {

struct LayoutCase {
    const char* name;
    std::vector<SplitterTrack> tracks;
    int total;
    // Expected (pos, size) per track; size 0 means hidden.
    std::vector<std::pair<int, int>> expected;
    std::vector<bool> barAfter;
};

class SplitterLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SplitterLayoutTable, PlacesTracksAndBars) {
    const LayoutCase& c = GetParam();
    const auto spans = LayoutSplitterTracks(c.tracks, c.total, 6);
    ASSERT_EQ(spans.size(), c.expected.size());
    for (size_t i = 0; i < spans.size(); ++i) {
        SCOPED_TRACE(i);
        // A hidden track's position has no meaning here, so it is compared only when a size is
        // expected.
        if (c.expected[i].second > 0) {
            EXPECT_EQ(spans[i].pos, c.expected[i].first);
        }
        EXPECT_EQ(spans[i].size, c.expected[i].second);
        EXPECT_EQ(spans[i].visible, c.expected[i].second > 0);
        EXPECT_EQ(spans[i].barAfter, c.barAfter[i]);
    }
}

// With 600 in total, a first track of 200 and a bar of 6 put the second at 206 with 394 left. A
// first track of 590 leaves 4 after the bar, below the minimum of 10, so the last track hides and
// the first takes all 600.
INSTANTIATE_TEST_SUITE_P(
    Columns, SplitterLayoutTable,
    ::testing::Values(
        LayoutCase{"TwoColumnsSideBySide", {{200, 0}, {0, 0}}, 600, {{0, 200}, {206, 394}}, {true, false}},
        LayoutCase{"ZeroWidthFirstHidesItAndItsBar", {{0, 0}, {0, 0}}, 600, {{0, 0}, {0, 600}}, {false, false}},
        LayoutCase{"IdealBelowMinimumHides", {{20, 30}, {0, 0}}, 600, {{0, 0}, {0, 600}}, {false, false}},
        LayoutCase{"FullWidthFirstHidesLast", {{600, 0}, {0, 0}}, 600, {{0, 600}, {0, 0}}, {false, false}},
        LayoutCase{"NoRoomForLastMinimumStretchesFirst", {{590, 0}, {0, 10}}, 600, {{0, 600}, {0, 0}},
                   {false, false}},
        LayoutCase{"ThreeColumnsMiddleHidden", {{100, 0}, {5, 10}, {0, 0}}, 400, {{0, 100}, {0, 0}, {106, 294}},
                   {true, false, false}},
        LayoutCase{"NothingToShow", {{100, 0}, {0, 0}}, 0, {{0, 0}, {0, 0}}, {false, false}}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

// The bar covers 200 to 205, with 206 already in the next track. The answer is the index of the
// track before the bar, or -1.
TEST(SplitterLayout, BarHitTestingFindsOnlyTheBar) {
    const auto spans = LayoutSplitterTracks({{200, 0}, {0, 0}}, 600, 6);
    EXPECT_EQ(SplitterBarAt(spans, 6, 199), -1);
    EXPECT_EQ(SplitterBarAt(spans, 6, 200), 0);
    EXPECT_EQ(SplitterBarAt(spans, 6, 205), 0);
    EXPECT_EQ(SplitterBarAt(spans, 6, 206), -1);
    const auto hidden = LayoutSplitterTracks({{0, 0}, {0, 0}}, 600, 6);
    EXPECT_EQ(SplitterBarAt(hidden, 6, 0), -1);
}

}  // namespace

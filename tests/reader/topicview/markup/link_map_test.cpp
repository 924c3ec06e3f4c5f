// Link records written and read back, and the picture maps of jump
// pictures: grids and circles.
#include "topicview/topic_markup.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Checks link records as text both ways and the lookup that turns a point on a jump picture into a
// link target. The record tests format a LinkRecord, parse good and bad texts, then feed what
// ParseTopicLine leaves in extra through parsing and formatting again. The picture tests are
// tables of MapCase rows run through ExpectTargets, and the last one takes its map from a parsed
// line. An empty target stands for a point that hits nothing.
TEST(LinkRecord, Format) {
    EXPECT_EQ(FormatLinkRecord({true, 4, 7, "note1"}), "(F:4:7:note1)");
    EXPECT_EQ(FormatLinkRecord({false, 0, -1, "topic"}), "(H:0:-1:topic)");
    EXPECT_EQ(FormatLinkRecord({false, 300, 1000, "a b"}), "(H:300:1000:a b)");
    // The target is cut to 19 characters, so a to z ends at s.
    EXPECT_EQ(FormatLinkRecord({true, 0, 0, "abcdefghijklmnopqrstuvwxyz"}), "(F:0:0:abcdefghijklmnopqrs)");
}

// Numbers may have blanks and a sign, count as 0 when empty and stick at the ends of int. Colons
// after the third belong to the target, so "a:b" stays whole, and a missing ")" is accepted.
TEST(LinkRecord, ParseGoodRecords) {
    struct {
        std::string_view text;
        LinkRecord want;
    } const cases[] = {
        {"(F:4:7:note1)", {true, 4, 7, "note1"}},
        {"(f:4:7:note1)", {true, 4, 7, "note1"}},
        {"(h:0:-1:topic)", {false, 0, -1, "topic"}},
        {"(H:1:2:a:b)", {false, 1, 2, "a:b"}},
        {"(H: 3:\t+9:x)", {false, 3, 9, "x"}},
        {"(F:::)", {true, 0, 0, ""}},
        {"(F:1:2:)", {true, 1, 2, ""}},
        {"(F:1:2:name", {true, 1, 2, "name"}},
        {"(F:99999999999:-99999999999:n)", {true, 2147483647, -2147483647 - 1, "n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LinkRecord got;
        ASSERT_TRUE(ParseLinkRecord(c.text, &got));
        EXPECT_EQ(got.footnote, c.want.footnote);
        EXPECT_EQ(got.first, c.want.first);
        EXPECT_EQ(got.last, c.want.last);
        EXPECT_EQ(got.target, c.want.target);
    }
}

// A text is refused until its third colon is there: "(F:1:2" fails, while "(F:1:2:" reads as an
// empty target.
TEST(LinkRecord, RefusesOtherTextAndLeavesTheRecordAlone) {
    const std::string_view bad[] = {"", "(", "(F", "(F:", "(F:1", "(F:1:2", "(X:1:2:a)", "F:1:2:a)", " (F:1:2:a)", "caption"};
    for (std::string_view text : bad) {
        // Made afresh per text with non-default values, so a partial write by a failed parse shows
        // up.
        LinkRecord record{false, 5, 6, "kept"};
        EXPECT_FALSE(ParseLinkRecord(text, &record)) << text;
        EXPECT_EQ(record.first, 5);
        EXPECT_EQ(record.last, 6);
        EXPECT_EQ(record.target, "kept");
    }
}

TEST(LinkRecord, ParsedLinesGiveRecordsThatReadBack) {
    const std::string_view lines[] = {"See &(Fn:note1)here&() now", "&(Ht:topic)", "&(Ht:a:b c)x&()"};
    for (std::string_view line : lines) {
        const TopicLineParse parse = ParseTopicLine(line);
        LinkRecord record;
        ASSERT_TRUE(ParseLinkRecord(parse.extra, &record)) << line;
        EXPECT_EQ(FormatLinkRecord(record), parse.extra);
        // This holds because these links start below column 255; the ends are left out, as an open
        // link has 255 in the run but -1 in the record.
        EXPECT_EQ(record.first, textrun::First(parse.run));
    }
}

struct MapCase {
    std::string_view map;
    int x, y, width, height;
    std::string_view target;
};

// The failing line is the same for all rows, so the message spells out the map, point and size.
void ExpectTargets(const MapCase* begin, const MapCase* end) {
    for (const MapCase* c = begin; c != end; ++c) {
        EXPECT_EQ(PictureMapTarget(c->map, c->x, c->y, c->width, c->height), c->target)
            << c->map << " at (" << c->x << ", " << c->y << ") in " << c->width << " x " << c->height;
    }
}

// From centre (10,10), point (14,14) is about 5.66 away, which counts as 5 and hits radius 5;
// (15,15) is about 7.07 away and misses. The rows at the ends of int need differences wider than
// int.
TEST(PictureMap, Circles) {
    const MapCase cases[] = {
        // Only the integer part of the distance counts.
        {"P1[10,10,5,Htopic]", 13, 14, 100, 100, "Htopic"},
        {"P1[10,10,5,Htopic]", 14, 14, 100, 100, "Htopic"},
        {"P1[10,10,5,Htopic]", 15, 15, 100, 100, ""},
        {"P1[10,10,5,Htopic]", 10, 16, 100, 100, ""},
        // A distance of exactly r + 1 misses.
        {"P1[0,0,4,Hin]", 3, 4, 10, 10, ""},
        {"P1[0,0,5,Hin]", 3, 4, 10, 10, "Hin"},
        {"~P1[10,10,5,Htopic]", 13, 14, 100, 100, "Htopic"},
        {"p1[10,10,5,Htopic]", 10, 10, 100, 100, "Htopic"},
        // The first circle that holds the point wins.
        {"P2[0,0,3,Ha][0,0,10,Hb]", 1, 1, 50, 50, "Ha"},
        {"P2[0,0,3,Ha][0,0,10,Hb]", 5, 0, 50, 50, "Hb"},
        // Only n groups are tried.
        {"P1[0,0,1,Ha][5,5,1,Hb]", 5, 5, 50, 50, ""},
        {"P5[0,0,1,Ha]", 5, 5, 50, 50, ""},
        {"P0[0,0,1,Ha]", 0, 0, 50, 50, ""},
        // Blanks and signs as in any number; a broken group is passed over.
        {"P2[ 4, -1 ,2,Fnote][9,9,0,Mclip.avi]", 4, 1, 50, 50, "Fnote"},
        {"P2[1,2,Hx][9,9,0,Mclip.avi]", 9, 9, 50, 50, "Mclip.avi"},
        {"P1[0,0,-1,Ha]", 0, 0, 50, 50, ""},
        {"P1[0,0,1,Ha", 0, 0, 50, 50, ""},
        // Huge numbers stick at the ends of int and do not overflow.
        {"P1[99999999999,0,99999999999,Hfar]", 0, 0, 50, 50, "Hfar"},
        {"P1[2147483647,-2147483648,2147483647,Hx]", 0, 0, 50, 50, ""},
        {"P1[-2147483648,-2147483648,2147483647,Hx]", 2147483647, 2147483647, 50, 50, ""},
    };
    ExpectTargets(std::begin(cases), std::end(cases));
}

// Cells are numbered row by row with whole-number sizes: 90 x 40 cut 3x2 gives cells of 30 x 20,
// so (65,25) is column 2, row 1, group 1*3+2 = 5, "f". Points outside need their own check, or
// (90,0) would count as column 3 and give "d".
TEST(PictureMap, Grids) {
    constexpr std::string_view kSix = "T3x2[a][b][c][d][e][f]";
    const MapCase cases[] = {
        {kSix, 65, 25, 90, 40, "f"},
        {kSix, 0, 0, 90, 40, "a"},
        {kSix, 30, 0, 90, 40, "b"},
        {kSix, 29, 20, 90, 40, "d"},
        {kSix, 89, 39, 90, 40, "f"},
        {"t3x2[a][b][c][d][e][f]", 65, 25, 90, 40, "f"},
        {"~T3x2[a][b][c][d][e][f]", 65, 25, 90, 40, "f"},
        {"T 3 x 2 [Ha] [Hb] [Hc] [Hd] [He] [Hf]", 65, 25, 90, 40, "Hf"},
        // Too few groups, no "x", no cells or cells under one pixel: nothing.
        {"T3x2[a][b]", 65, 25, 90, 40, ""},
        {"T3x2[a][b][c][d][e][f", 65, 25, 90, 40, ""},
        {"T3[a][b][c]", 0, 0, 90, 40, ""},
        {"T0x2[a]", 0, 0, 90, 40, ""},
        {"T3x-1[a]", 0, 0, 90, 40, ""},
        {"T100x1[a]", 0, 0, 90, 40, ""},
        {"T1x41[a]", 0, 0, 90, 40, ""},
        {"T1x1[a]", 0, 0, 0, 0, ""},
        {"T2147483647x2147483647[a]", 0, 0, 90, 40, ""},
        // Points outside the picture hit nothing.
        {kSix, -1, 0, 90, 40, ""},
        {kSix, 0, 40, 90, 40, ""},
        {kSix, 90, 0, 90, 40, ""},
    };
    ExpectTargets(std::begin(cases), std::end(cases));
}

TEST(PictureMap, OtherMapsHitNothing) {
    const MapCase cases[] = {
        {"", 0, 0, 10, 10, ""},
        {"~", 0, 0, 10, 10, ""},
        {"Q1[0,0,5,Ha]", 0, 0, 10, 10, ""},
        {"[0,0,5,Ha]", 0, 0, 10, 10, ""},
    };
    ExpectTargets(std::begin(cases), std::end(cases));
}

TEST(PictureMap, JumpPictureLinesGiveTheirMap) {
    const TopicLineParse parse = ParseTopicLine("&(Bj:map.bmp:P1[10,10,5,Htopic])");
    // Must stop the test on failure, since substr(1) on an empty view throws.
    ASSERT_EQ(parse.extra.substr(0, 1), "~");
    EXPECT_EQ(PictureMapTarget(std::string_view(parse.extra).substr(1), 13, 14, 40, 40), "Htopic");
    // Without a map the extra text is a bare "~", which hits nothing even with the mark left on.
    EXPECT_EQ(PictureMapTarget(ParseTopicLine("&(Bj:map.bmp)").extra, 0, 0, 40, 40), "");
}

}  // namespace

// StretchBlt: enlarging repeats pixels, shrinking combines the eliminated
// ones by the destination's stretch mode.
#include "memory_canvas.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A 16 x 16 monochrome glyph, 0 bits inked: a frame with a diagonal.
HBITMAP FrameGlyph() {
    uint8_t bits[32];
    for (int y = 0; y < 16; ++y) {
        uint16_t row = 0xFFFF;
        for (int x = 0; x < 16; ++x) {
            const bool ink = y == 0 || y == 15 || x == 0 || x == 15 || x == y;
            if (ink) row = static_cast<uint16_t>(row & ~(0x8000u >> x));
        }
        bits[2 * y] = static_cast<uint8_t>(row >> 8);
        bits[2 * y + 1] = static_cast<uint8_t>(row);
    }
    return CreateBitmap(16, 16, 1, 1, bits);
}

TEST(StretchBlt, GlyphEnlargedFrom16To24RepeatsEachSourcePixel) {
    CMemoryCanvas glyph(FrameGlyph());
    CMemoryCanvas page(24, 24, false);
    page.Fill(RGB(255, 255, 200));
    SetTextColor(page.Dc(), RGB(0, 0, 160));
    // Ink takes the text colour ANDed with the page.
    constexpr COLORREF kInk = RGB(0, 0, 160 & 200);
    SetBkColor(page.Dc(), kWhite);
    SetStretchBltMode(page.Dc(), WHITEONBLACK);
    ASSERT_TRUE(StretchBlt(page.Dc(), 0, 0, 24, 24, glyph.Dc(), 0, 0, 16, 16, SRCAND));
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            // Destination pixel (x, y) shows source pixel (2x / 3, 2y / 3).
            const bool ink = glyph.At(x * 16 / 24, y * 16 / 24) == kBlack;
            ASSERT_EQ(page.At(x, y), ink ? kInk : RGB(255, 255, 200)) << x << "," << y;
        }
    }
    // The frame keeps its edges: the outermost rows and columns are inked.
    EXPECT_EQ(page.At(0, 12), kInk);
    EXPECT_EQ(page.At(23, 12), kInk);
    EXPECT_EQ(page.At(12, 23), kInk);
    EXPECT_EQ(page.At(12, 0), kInk);
}

struct ShrinkCase {
    const char* name;
    int mode;
    const char* expected;  // '.' white, '#' black
};

class StripShrink : public ::testing::TestWithParam<ShrinkCase> {};

// An 8-pixel strip, white at 0, 3 and 7, halved: each result pixel stands
// for a pair of source pixels.
TEST_P(StripShrink, CombinesEliminatedPixelsByMode) {
    const uint8_t bits[2] = {0x91, 0};  // 1001 0001
    CMemoryCanvas strip(CreateBitmap(8, 1, 1, 1, bits));
    for (bool monoDest : {true, false}) {
        CMemoryCanvas dest(4, 1, monoDest);
        SetStretchBltMode(dest.Dc(), GetParam().mode);
        ASSERT_TRUE(StretchBlt(dest.Dc(), 0, 0, 4, 1, strip.Dc(), 0, 0, 8, 1, SRCCOPY));
        EXPECT_EQ(dest.Picture(4, 1)[0], GetParam().expected) << GetParam().name << (monoDest ? " mono" : " colour");
    }
}

TEST_P(StripShrink, CombinesEliminatedRowsByMode) {
    // The same strip standing upright.
    uint8_t bits[16] = {};
    for (int y : {0, 3, 7}) bits[2 * y] = 0x80;
    CMemoryCanvas strip(CreateBitmap(1, 8, 1, 1, bits));
    CMemoryCanvas dest(1, 4, true);
    SetStretchBltMode(dest.Dc(), GetParam().mode);
    ASSERT_TRUE(StretchBlt(dest.Dc(), 0, 0, 1, 4, strip.Dc(), 0, 0, 1, 8, SRCCOPY));
    std::string column;
    for (const std::string& row : dest.Picture(1, 4)) column += row;
    EXPECT_EQ(column, GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Modes, StripShrink,
                         ::testing::Values(ShrinkCase{"WhiteOnBlack", WHITEONBLACK, "..#."},
                                           ShrinkCase{"BlackOnWhite", BLACKONWHITE, "####"},
                                           ShrinkCase{"ColorOnColor", COLORONCOLOR, ".###"}),
                         [](const ::testing::TestParamInfo<ShrinkCase>& param) { return std::string(param.param.name); });

TEST(StretchBlt, WhiteOnBlackKeepsThinWhiteLinesWhenShrinkingColour) {
    CMemoryCanvas source(8, 8, false);
    source.Fill(kBlack);
    for (int y = 0; y < 8; ++y) SetPixel(source.Dc(), 5, y, kWhite);
    CMemoryCanvas dest(2, 2, false);
    SetStretchBltMode(dest.Dc(), STRETCH_ORSCANS);
    ASSERT_TRUE(StretchBlt(dest.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, 8, 8, SRCCOPY));
    EXPECT_EQ(dest.Picture(2, 2), (std::vector<std::string>{"#.", "#."}));
    SetStretchBltMode(dest.Dc(), STRETCH_DELETESCANS);
    ASSERT_TRUE(StretchBlt(dest.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, 8, 8, SRCCOPY));
    EXPECT_EQ(dest.Picture(2, 2), (std::vector<std::string>{"##", "##"}));
}

TEST(StretchBlt, NegativeWidthMirrors) {
    const uint8_t bits[2] = {0xC0, 0};  // white at 0 and 1
    CMemoryCanvas source(CreateBitmap(4, 1, 1, 1, bits));
    CMemoryCanvas dest(4, 1, true);
    // The destination runs leftwards from x = 4, covering columns 0 to 3.
    ASSERT_TRUE(StretchBlt(dest.Dc(), 4, 0, -4, 1, source.Dc(), 0, 0, 4, 1, SRCCOPY));
    EXPECT_EQ(dest.Picture(4, 1)[0], "##..");
}

TEST(StretchBlt, ClippedDestinationShowsTheSameImage) {
    CMemoryCanvas glyph(FrameGlyph());
    CMemoryCanvas whole(24, 24, true);
    CMemoryCanvas clipped(24, 24, true);
    whole.Fill(kWhite);
    clipped.Fill(kWhite);
    IntersectClipRect(clipped.Dc(), 5, 7, 19, 20);
    ASSERT_TRUE(StretchBlt(whole.Dc(), 0, 0, 24, 24, glyph.Dc(), 0, 0, 16, 16, SRCCOPY));
    ASSERT_TRUE(StretchBlt(clipped.Dc(), 0, 0, 24, 24, glyph.Dc(), 0, 0, 16, 16, SRCCOPY));
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool inside = x >= 5 && x < 19 && y >= 7 && y < 20;
            ASSERT_EQ(clipped.At(x, y), inside ? whole.At(x, y) : kWhite) << x << "," << y;
        }
}

TEST(StretchBlt, SourceRectangleOutsideTheSourceFails) {
    CMemoryCanvas source(4, 4, false);
    CMemoryCanvas dest(8, 8, false);
    EXPECT_FALSE(StretchBlt(dest.Dc(), 0, 0, 8, 8, source.Dc(), 2, 2, 4, 4, SRCCOPY));
}

}  // namespace

namespace {

TEST(StretchBlt, UpwardMapModeTurnsTheImageUpsideDown) {
    // In tenths of a millimetre y grows upwards, so a positive height runs
    // up the device: rows arrive mirrored, which is why bottom-up glyphs
    // are handed over for printing.
    uint8_t bits[8] = {};
    bits[0] = 0x80;  // top row: white pixel at the left
    CMemoryCanvas glyph(CreateBitmap(2, 4, 1, 1, bits));
    CMemoryCanvas page(2, 4, true);
    SetDeviceResolution(page.Dc(), 254, 254);
    SetMapMode(page.Dc(), MM_LOMETRIC);
    SetViewportOrgEx(page.Dc(), 0, 4, nullptr);
    ASSERT_TRUE(StretchBlt(page.Dc(), 0, 0, 2, 4, glyph.Dc(), 0, 0, 2, 4, SRCCOPY));
    EXPECT_EQ(page.Picture(2, 4), (std::vector<std::string>{"##", "##", "##", ".#"}));
}

}  // namespace

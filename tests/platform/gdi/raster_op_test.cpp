// Raster operations over their whole truth tables, on single rows of
// eight pixels: pixel i carries pattern bit i >> 2, source bit (i >> 1) & 1
// and destination bit i & 1.
#include "memory_canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>

namespace {

// A raster operation paired with the Boolean function it must compute. RunTruthTable calls that
// function with operands of all zeros or all ones, and ColourOperandsCombineBitwise calls it with
// 24-bit colours, so it may use bitwise operators only. Inversions also set bits above the pixel
// value, which is why both callers mask the result before comparing.
struct RopCase {
    // Becomes part of the test name through the generator at INSTANTIATE_TEST_SUITE_P, so it must
    // be unique in kRops and made of letters, digits and underscores.
    const char* name;
    DWORD rop;
    std::function<uint32_t(uint32_t p, uint32_t s, uint32_t d)> expected;
};

// Operands that an operation ignores are left unnamed. PATPAINT shows how to read a row: p | ~s |
// d is 0 only for p=0, s=1, d=0, so pixel 2 alone turns black.
const RopCase kRops[] = {
    {"SRCCOPY", SRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return s; }},
    {"SRCAND", SRCAND, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
    {"SRCPAINT", SRCPAINT, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
    {"SRCINVERT", SRCINVERT, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
    {"SRCERASE", SRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }},
    {"NOTSRCCOPY", NOTSRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
    {"NOTSRCERASE", NOTSRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return ~(s | d); }},
    {"MERGECOPY", MERGECOPY, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
    {"MERGEPAINT", MERGEPAINT, [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }},
    {"PATCOPY", PATCOPY, [](uint32_t p, uint32_t, uint32_t) { return p; }},
    {"PATPAINT", PATPAINT, [](uint32_t p, uint32_t s, uint32_t d) { return p | ~s | d; }},
    {"PATINVERT", PATINVERT, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
    {"DSTINVERT", DSTINVERT, [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
    {"DPa", ROP_DPa, [](uint32_t p, uint32_t, uint32_t d) { return p & d; }},
    {"BLACKNESS", BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
    {"WHITENESS", WHITENESS, [](uint32_t, uint32_t, uint32_t) { return 0xFFFFFFFFu; }},
};

// The three helpers split a column number into its operands: column 5 is binary 101, so P=1, S=0
// and D=1. Columns 0 to 7 therefore meet each combination once.
bool PatternBit(int i) { return (i >> 2) & 1; }
bool SourceBit(int i) { return (i >> 1) & 1; }
bool DestBit(int i) { return i & 1; }

// An 8 x 8 monochrome bitmap whose column i is white when bit(i) is set.
HBITMAP ColumnBitmap(bool (*bit)(int), int rows) {
    // The most significant bit is the leftmost pixel. SourceBit is set for columns 2, 3, 6 and 7,
    // which gives 0x33; PatternBit gives 0x0F.
    uint8_t byte = 0;
    for (int i = 0; i < 8; ++i)
        if (bit(i)) byte = static_cast<uint8_t>(byte | (0x80 >> i));
    // CreateBitmap expects each row padded to 16 bits, so every second byte is filler. The array
    // holds eight rows, the upper limit for the rows argument.
    const uint8_t data[16] = {byte, 0, byte, 0, byte, 0, byte, 0, byte, 0, byte, 0, byte, 0, byte, 0};
    return CreateBitmap(8, rows, 1, 1, data);
}

// Carries no state of its own; it hands a RopCase to each TEST_P body.
class RasterOpTruthTable : public ::testing::TestWithParam<RopCase> {};

// Checks all eight operand combinations with a single blit. The return type has to stay void,
// because ASSERT_TRUE leaves the function with a plain return.
void RunTruthTable(const RopCase& c, bool colourDestination) {
    CMemoryCanvas source(ColumnBitmap(SourceBit, 1));
    // The third constructor argument selects a monochrome canvas, hence the negation.
    CMemoryCanvas dest(8, 1, !colourDestination);
    // The old pixels are the D operand, so they must be in place before the blit.
    for (int i = 0; i < 8; ++i) SetPixel(dest.Dc(), i, 0, DestBit(i) ? kWhite : kBlack);
    // All eight rows of the brush are alike, so the one-row destination sees the same pattern
    // whichever brush row falls on it.
    HBITMAP patternBits = ColumnBitmap(PatternBit, 8);
    HBRUSH pattern = CreatePatternBrush(patternBits);
    HBRUSH oldBrush = SelectObject(dest.Dc(), pattern);
    // Black text and white background turn 0 bits black and 1 bits white.
    SetTextColor(dest.Dc(), kBlack);
    // Both the source and the pattern are monochrome, and it is the destination context whose
    // colours translate them when the destination is in colour.
    SetBkColor(dest.Dc(), kWhite);

    ASSERT_TRUE(BitBlt(dest.Dc(), 0, 0, 8, 1, source.Dc(), 0, 0, c.rop));
    for (int i = 0; i < 8; ++i) {
        const uint32_t all = 0xFFFFFFFFu;
        // Each operand bit is widened to a full word, so all result bits agree and the lowest one
        // decides. For SRCERASE at pixel 2, S is all ones and D is zero: s & ~d is 0xFFFFFFFF, and
        // white is expected.
        const bool want = (c.expected(PatternBit(i) ? all : 0, SourceBit(i) ? all : 0, DestBit(i) ? all : 0) & 1u) != 0;
        EXPECT_EQ(dest.At(i, 0), want ? kWhite : kBlack) << c.name << " P=" << PatternBit(i) << " S=" << SourceBit(i)
                                                          << " D=" << DestBit(i);
    }
    // GDI does not delete a brush that is still selected into a context, so the old one goes back
    // first.
    SelectObject(dest.Dc(), oldBrush);
    DeleteObject(pattern);
    DeleteObject(patternBits);
}

TEST_P(RasterOpTruthTable, MonochromeDestination) { RunTruthTable(GetParam(), false); }
// Runs the same table with source and brush going through the monochrome to colour translation.
TEST_P(RasterOpTruthTable, ColourDestination) { RunTruthTable(GetParam(), true); }

// Colour operands combine bit by bit in every channel.
TEST_P(RasterOpTruthTable, ColourOperandsCombineBitwise) {
    const RopCase& c = GetParam();
    // A fixed seed makes the generator repeat the same colours on every run, so a failing pixel
    // can be reproduced.
    std::mt19937 random(1234);
    CMemoryCanvas source(16, 1, false);
    CMemoryCanvas dest(16, 1, false);
    COLORREF s[16];
    COLORREF d[16];
    for (int i = 0; i < 16; ++i) {
        // A COLORREF keeps its channels in the low 24 bits; the mask clears the top byte, which is
        // not part of the colour.
        s[i] = random() & 0xFFFFFFu;
        d[i] = random() & 0xFFFFFFu;
        SetPixel(source.Dc(), i, 0, s[i]);
        SetPixel(dest.Dc(), i, 0, d[i]);
    }
    const COLORREF p = RGB(0x5C, 0xA3, 0x0F);
    HBRUSH brush = CreateSolidBrush(p);
    HBRUSH old = SelectObject(dest.Dc(), brush);
    ASSERT_TRUE(BitBlt(dest.Dc(), 0, 0, 16, 1, source.Dc(), 0, 0, c.rop));
    // The mask drops the top byte that inversions fill: NOTSRCCOPY of 0x0FA35C gives 0xFFF05CA3,
    // and the pixel should read 0xF05CA3.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(dest.At(i, 0), c.expected(p, s[i], d[i]) & 0xFFFFFFu) << c.name << " pixel " << i;
    SelectObject(dest.Dc(), old);
    DeleteObject(brush);
}

// Every row of kRops runs through each TEST_P, under names such as
// AllRops/RasterOpTruthTable.ColourDestination/SRCCOPY.
INSTANTIATE_TEST_SUITE_P(AllRops, RasterOpTruthTable, ::testing::ValuesIn(kRops),
                         [](const ::testing::TestParamInfo<RopCase>& param) { return std::string(param.param.name); });

TEST(MonochromeToColour, ZeroBitsTakeTextColourOneBitsBackgroundOfDestination) {
    const uint8_t bits[2] = {0xA5, 0};  // 1010 0101
    CMemoryCanvas source(CreateBitmap(8, 1, 1, 1, bits));
    CMemoryCanvas dest(8, 1, false);
    const COLORREF text = RGB(200, 10, 10);
    const COLORREF back = RGB(10, 200, 10);
    SetTextColor(dest.Dc(), text);
    SetBkColor(dest.Dc(), back);
    // The source context's colours play no part.
    SetTextColor(source.Dc(), RGB(1, 1, 1));
    SetBkColor(source.Dc(), RGB(2, 2, 2));
    ASSERT_TRUE(BitBlt(dest.Dc(), 0, 0, 8, 1, source.Dc(), 0, 0, SRCCOPY));
    // The bits of 0xA5 from the left, true for 1. The uneven pattern would expose swapped colours.
    const bool expected[8] = {true, false, true, false, false, true, false, true};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(dest.At(i, 0), expected[i] ? back : text) << i;
}

TEST(MonochromeToColour, SrcAndLeavesTextColourOverBackground) {
    // An inverted glyph (0 = ink) ANDed onto a coloured page: ink takes the
    // text colour, the rest keeps what was there when the background is white.
    const uint8_t bits[2] = {0x0F, 0};
    CMemoryCanvas source(CreateBitmap(8, 1, 1, 1, bits));
    CMemoryCanvas dest(8, 1, false);
    dest.Fill(RGB(255, 255, 128));
    SetTextColor(dest.Dc(), RGB(0, 0, 255));
    SetBkColor(dest.Dc(), kWhite);
    ASSERT_TRUE(BitBlt(dest.Dc(), 0, 0, 8, 1, source.Dc(), 0, 0, SRCAND));
    // Ink is the page ANDed with the text colour, channel by channel: (255, 255, 128) & (0, 0,
    // 255) is (0, 0, 128). It would equal the text colour exactly on a white page.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dest.At(i, 0), RGB(0, 0, 128)) << i;
    for (int i = 4; i < 8; ++i) EXPECT_EQ(dest.At(i, 0), RGB(255, 255, 128)) << i;
}

TEST(ColourToMonochrome, PixelsEqualToSourceBackgroundBecomeWhite) {
    CMemoryCanvas source(6, 1, false);
    const COLORREF back = RGB(1, 2, 3);
    // The near misses matter: one differs from the background by 1 in a single channel, one has
    // its channels reversed, and white itself must turn black because it is not the background.
    // Pixels 0 and 4 alone match.
    const COLORREF pixels[6] = {back, kWhite, kBlack, RGB(1, 2, 4), back, RGB(3, 2, 1)};
    for (int i = 0; i < 6; ++i) SetPixel(source.Dc(), i, 0, pixels[i]);
    SetBkColor(source.Dc(), back);
    CMemoryCanvas dest(6, 1, true);
    // The destination's background colour plays no part.
    SetBkColor(dest.Dc(), kWhite);
    ASSERT_TRUE(BitBlt(dest.Dc(), 0, 0, 6, 1, source.Dc(), 0, 0, SRCCOPY));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dest.At(i, 0), pixels[i] == back ? kWhite : kBlack) << i;
}

TEST(PatBlt, NeedsNoSourceAndHollowBrushLeavesPixels) {
    CMemoryCanvas canvas(4, 4, false);
    canvas.Fill(RGB(10, 20, 30));
    // SRCCOPY needs a source, which PatBlt cannot supply, so the call must fail. The pixel check
    // further down also shows that it painted nothing.
    EXPECT_FALSE(PatBlt(canvas.Dc(), 0, 0, 4, 4, SRCCOPY));
    HGDIOBJ old = SelectObject(canvas.Dc(), GetStockObject(NULL_BRUSH));
    // A hollow brush counts as success, although no pixel changes.
    EXPECT_TRUE(PatBlt(canvas.Dc(), 0, 0, 4, 4, PATCOPY));
    EXPECT_EQ(canvas.At(2, 2), RGB(10, 20, 30));
    SelectObject(canvas.Dc(), GetStockObject(LTGRAY_BRUSH));
    // Covers columns and rows 1 and 2, so (3, 3) lies just outside and must keep the fill colour.
    EXPECT_TRUE(PatBlt(canvas.Dc(), 1, 1, 2, 2, PATCOPY));
    EXPECT_EQ(canvas.At(1, 1), RGB(192, 192, 192));
    EXPECT_EQ(canvas.At(2, 2), RGB(192, 192, 192));
    EXPECT_EQ(canvas.At(3, 3), RGB(10, 20, 30));
    SelectObject(canvas.Dc(), old);
}

TEST(PatBlt, DpaTurnsWhiteLightGreyAndKeepsBlack) {
    CMemoryCanvas canvas(2, 1, false);
    SetPixel(canvas.Dc(), 0, 0, kWhite);
    SetPixel(canvas.Dc(), 1, 0, kBlack);
    HGDIOBJ old = SelectObject(canvas.Dc(), GetStockObject(LTGRAY_BRUSH));
    // The brush is ANDed with the pixels: 255 & 192 is 192, while 0 & 192 stays 0.
    ASSERT_TRUE(PatBlt(canvas.Dc(), 0, 0, 2, 1, ROP_DPa));
    EXPECT_EQ(canvas.At(0, 0), RGB(192, 192, 192));
    EXPECT_EQ(canvas.At(1, 0), kBlack);
    SelectObject(canvas.Dc(), old);
}

TEST(BitBlt, OverlappingCopyWithinOneBitmapReadsTheOriginal) {
    CMemoryCanvas canvas(6, 1, false);
    for (int i = 0; i < 6; ++i) SetPixel(canvas.Dc(), i, 0, RGB(static_cast<BYTE>(i * 10), 0, 0));
    // Shifts the row right by one onto itself. Reds 0, 10, 20, 30, 40, 50 must become 0, 0, 10,
    // 20, 30, 40; a plain left to right copy would read pixels it had just written and spread the
    // first 0 along the row.
    ASSERT_TRUE(BitBlt(canvas.Dc(), 1, 0, 5, 1, canvas.Dc(), 0, 0, SRCCOPY));
    for (int i = 1; i < 6; ++i) EXPECT_EQ(canvas.At(i, 0), RGB(static_cast<BYTE>((i - 1) * 10), 0, 0)) << i;
}

TEST(BitBlt, SourceOutsideItsBitmapIsNotRead) {
    CMemoryCanvas source(2, 2, false);
    source.Fill(kBlack);
    CMemoryCanvas dest(4, 4, false);
    dest.Fill(kWhite);
    // Destination (x, y) reads source (x - 1, y - 1), so only columns and rows 1 and 2 hit the 2 x
    // 2 bitmap. The border has no source pixel and stays white.
    ASSERT_TRUE(BitBlt(dest.Dc(), 0, 0, 4, 4, source.Dc(), -1, -1, SRCCOPY));
    EXPECT_EQ(dest.Picture(4, 4), (std::vector<std::string>{"....", ".##.", ".##.", "...."}));
}

}  // namespace

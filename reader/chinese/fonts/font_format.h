// Layout of the three bitmap font files the reader draws Chinese text from.
//
// "HZA.16" (also found as "HZA16.dat"): GB2312 glyphs of 16 x 16 dots.
//   OFFSET                 SIZE  DESCRIPTION
//   (r * 94 + c) * 32        32  glyph of row index r, cell index c
//   Inside a glyph: 16 pixel rows, top first, 2 bytes per row, left byte
//   first, most significant bit leftmost; a set bit is ink.  A full file for
//   rows 1..87 is 87 * 94 * 32 = 261,696 bytes.
//
// "cclib.24": GB2312 glyphs of 24 x 24 dots, rows 1..7 then 16.. onward.
//   OFFSET                            SIZE  DESCRIPTION
//   (r * 94 + c) * 72                   72  glyph, r < 15
//   (r * 94 + c) * 72 - 8 * 94 * 72     72  glyph, r >= 15 (rows 8..15 absent)
//   Inside a glyph: 24 pixel columns, left first, 3 bytes per column (top,
//   middle, bottom eight pixels), most significant bit topmost; set is ink.
//   The gap is only subtracted from rows 16 onward, so a code of rows 8..15
//   lands on a glyph of rows 16..23 rather than failing.
//
// "ASCII.bin": 256 glyphs of 8 x 16 dots, one per byte value.
//   OFFSET      SIZE  DESCRIPTION
//   v * 16        16  glyph of byte v: 16 rows top first, one byte per row,
//                     most significant bit leftmost; set is ink
//
// Row and cell indexes come from the two bytes of a GB2312 code in 8-bit
// arithmetic: r = (first - 0xA1) mod 256, c = (second - 0xA1) mod 256, so a
// stray byte still yields a position, which the reader bounds by the file.
#ifndef READER_CHINESE_FONTS_FONT_FORMAT_H
#define READER_CHINESE_FONTS_FONT_FORMAT_H

#include <platform/types.h>

namespace fontfile {

inline constexpr LPCSTR kHanzi16Name = "HZA.16";
inline constexpr LPCSTR kHanzi16AltName = "HZA16.dat";
inline constexpr LPCSTR kHanzi24Name = "cclib.24";
inline constexpr LPCSTR kAsciiName = "ASCII.bin";

inline constexpr int kCellsPerRow = 94;
inline constexpr int kHanzi16Rows = 87;  // GB2312 rows 1..87 in a full file
inline constexpr UINT kHanzi16GlyphBytes = 32;
inline constexpr UINT kHanzi24GlyphBytes = 72;
inline constexpr UINT kHanzi24PreparedBytes = 96;  // 24 rows of 4 bytes
inline constexpr UINT kAsciiGlyphBytes = 16;
inline constexpr int kAsciiGlyphCount = 256;
inline constexpr int kHanzi24FirstShiftedRow = 15;   // row index of GB2312 row 16
inline constexpr int kHanzi24MissingRows = 8;        // GB2312 rows 8..15
inline constexpr LONG kHanzi24Gap = kHanzi24MissingRows * kCellsPerRow * 72;

static_assert(kHanzi24Gap == 54144);
static_assert(kHanzi16Rows * kCellsPerRow * kHanzi16GlyphBytes == 261696);

inline constexpr int RowIndex(BYTE first) { return static_cast<BYTE>(first - 0xA1); }
inline constexpr int CellIndex(BYTE second) { return static_cast<BYTE>(second - 0xA1); }

inline constexpr LONG Hanzi16Offset(BYTE first, BYTE second) {
    return (RowIndex(first) * kCellsPerRow + CellIndex(second)) * static_cast<LONG>(kHanzi16GlyphBytes);
}

inline constexpr LONG Hanzi24Offset(BYTE first, BYTE second) {
    const int r = RowIndex(first);
    LONG offset = (r * kCellsPerRow + CellIndex(second)) * static_cast<LONG>(kHanzi24GlyphBytes);
    if (r >= kHanzi24FirstShiftedRow) offset -= kHanzi24Gap;
    return offset;
}

inline constexpr LONG AsciiOffset(BYTE value) { return value * static_cast<LONG>(kAsciiGlyphBytes); }

static_assert(Hanzi16Offset(0xB0, 0xA1) == 45120);
static_assert(Hanzi24Offset(0xB0, 0xA1) == 47376);
static_assert(Hanzi24Offset(0xA7, 0xFE) == 47304);
static_assert(Hanzi24Offset(0xA8, 0xA1) == 47376);

}  // namespace fontfile

#endif

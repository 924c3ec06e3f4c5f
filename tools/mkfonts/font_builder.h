// Builds the contents of the three bitmap font files from their sources:
// "HZA.16" and "ASCII.bin" from Unifont, "cclib.24" from a TrueType font.
// The layouts are those of chinese/fonts/font_format.h.
#ifndef TOOLS_MKFONTS_FONT_BUILDER_H
#define TOOLS_MKFONTS_FONT_BUILDER_H

#include <array>
#include <cstdint>
#include <vector>

#include "truetype_raster.h"
#include "unifont_hex.h"

// The code point a single byte stands for (ASCII, then Windows-1252), or 0
// for control bytes and bytes that code page leaves unassigned.
char32_t SingleByteCodePoint(uint8_t value);

// The GB2312 row bytes present in each file, in file order.
std::vector<uint8_t> Hanzi16RowBytes();
std::vector<uint8_t> Hanzi24RowBytes();

// The 16 x 16 source glyph of a GB2312 code as stored in "HZA.16": Unifont's
// double-width glyph, or its single-width glyph centred; blank when the code
// is unassigned or Unifont lacks it.  Rows top first, bit 15 leftmost.
std::array<uint16_t, 16> Hanzi16Source(const CUnifontHex& unifont, uint8_t first, uint8_t second);

// The 8 x 16 source glyph of a byte as stored in "ASCII.bin".
std::array<uint8_t, 16> AsciiSource(const CUnifontHex& unifont, uint8_t value);

// The 24 x 24 source glyph of a GB2312 code as stored in "cclib.24".
Cell24 Hanzi24Source(const CTrueTypeRaster& raster, uint8_t first, uint8_t second);

std::vector<uint8_t> BuildHanzi16(const CUnifontHex& unifont);
std::vector<uint8_t> BuildAscii(const CUnifontHex& unifont);
std::vector<uint8_t> BuildHanzi24(const CTrueTypeRaster& raster);

#endif

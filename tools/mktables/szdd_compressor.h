// A compressor for the SZDD format that the Windows file-expansion library
// reads.  The layout, as published:
//   OFFSET  SIZE  DESCRIPTION
//   0       8     magic "SZDD" 88 F0 27 33
//   8       1     compression mode, 'A'
//   9       1     the character the packed file's name replaced (0: none)
//   10      4     length of the expanded data, little-endian
//   14      ...   LZSS stream: a flag byte, then eight items, its bits read
//                 from the lowest up.  Bit 1: one literal byte.  Bit 0: two
//                 bytes a, b naming a match in the 4096-byte window,
//                 position a | (b & 0xF0) << 4, length (b & 0x0F) + 3.
// The window starts filled with spaces and is written from position
// 4096 - 16 on; a match copies byte by byte, so it may overlap the bytes it
// is writing.
#ifndef TOOLS_MKTABLES_SZDD_COMPRESSOR_H
#define TOOLS_MKTABLES_SZDD_COMPRESSOR_H

#include <cstdint>
#include <span>
#include <vector>

namespace tavrin::mktables {

std::vector<uint8_t> SzddCompress(std::span<const uint8_t> plain, uint8_t missingChar = 0);

}  // namespace tavrin::mktables

#endif

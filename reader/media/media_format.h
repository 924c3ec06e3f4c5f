// The media container (<book>.mmd): a book's pictures, sounds and clips in
// one file beside its database.  All numbers are little-endian.
//
//   Offset  Size               Content
//   0       128                free space, not read
//   128     512                second block, scrambled (kSecondBlockKey), not read
//   640     52                 header, scrambled (kHeaderKey), see below
//   692     76                 not read
//   768     count * entrySize  directory, one entry per item
//   ...     ...                item data at the offsets the directory gives
//
// Header, as held after unscrambling:
//
//   Offset  Size  Field            Written as
//   0       2     magic            0x0523 (not read)
//   2       2     magic2           0x1996 (not read)
//   4       2     unknown          256 (not read)
//   6       2     count            number of directory entries
//   8       2     directoryOffset  768 (the reader always uses 768)
//   10      2     entrySize        32
//   12      2     secondOffset     128
//   14      2     secondSize       512
//   16      4     dataEnd          end of the item data (where the next item goes)
//   20      16    unused           left as found
//   36      16    zero             0
//
// Directory entry (entrySize bytes; the first 32 are these):
//
//   Offset  Size  Field
//   0       22    name, NUL-terminated, at most 21 characters; an empty name
//                 ends the directory even before count entries
//   22      4     offset of the item's data from the start of the file
//   26      4     length of the item's data in bytes
//   30      2     0
#ifndef READER_MEDIA_MEDIA_FORMAT_H
#define READER_MEDIA_MEDIA_FORMAT_H

#include <cstddef>
#include <cstdint>

namespace media {

inline constexpr std::size_t kSecondBlockOffset = 128;
inline constexpr std::size_t kSecondBlockSize = 512;
inline constexpr std::size_t kHeaderOffset = 640;
inline constexpr std::size_t kHeaderSize = 52;
inline constexpr std::size_t kDirectoryOffset = 768;
inline constexpr std::size_t kEntrySize = 32;
inline constexpr std::size_t kNameSize = 22;
inline constexpr std::size_t kMaxNameLength = kNameSize - 1;

inline constexpr uint16_t kMagic = 0x0523;
inline constexpr uint16_t kMagic2 = 0x1996;
inline constexpr uint16_t kUnknownWritten = 256;

// Byte offsets of the header's fields.
inline constexpr std::size_t kHeaderMagic = 0;
inline constexpr std::size_t kHeaderMagic2 = 2;
inline constexpr std::size_t kHeaderUnknown = 4;
inline constexpr std::size_t kHeaderCount = 6;
inline constexpr std::size_t kHeaderDirectoryOffset = 8;
inline constexpr std::size_t kHeaderEntrySize = 10;
inline constexpr std::size_t kHeaderSecondOffset = 12;
inline constexpr std::size_t kHeaderSecondSize = 14;
inline constexpr std::size_t kHeaderDataEnd = 16;
inline constexpr std::size_t kHeaderUnused = 20;
inline constexpr std::size_t kHeaderZero = 36;
static_assert(kHeaderZero + 16 == kHeaderSize);

// Byte offsets inside a directory entry.
inline constexpr std::size_t kEntryName = 0;
inline constexpr std::size_t kEntryDataOffset = 22;
inline constexpr std::size_t kEntryDataLength = 26;
inline constexpr std::size_t kEntryZero = 30;
static_assert(kEntryZero + 2 == kEntrySize);
static_assert(kHeaderOffset + kHeaderSize <= kDirectoryOffset);
static_assert(kSecondBlockOffset + kSecondBlockSize == kHeaderOffset);

// A rolling exclusive-or: byte i is combined with (start + i * step) mod 256.
// Applying it twice gives the original bytes back.  Containers made with
// other constants cannot be read.
struct ScrambleKey {
    uint8_t start;
    uint8_t step;
};
inline constexpr ScrambleKey kHeaderKey{0xA7, 0x3B};
inline constexpr ScrambleKey kSecondBlockKey{0x4D, 0x17};

inline void Scramble(uint8_t* bytes, std::size_t length, ScrambleKey key) {
    uint8_t k = key.start;
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<uint8_t>(bytes[i] ^ k);
        k = static_cast<uint8_t>(k + key.step);
    }
}

inline uint16_t ReadWord(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t ReadDword(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
inline void WriteWord(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void WriteDword(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace media

#endif

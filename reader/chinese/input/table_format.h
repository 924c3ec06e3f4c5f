// The input-table files of the Pinyin and Wubi methods.
//
// Both "iptabs.i__" and "iptabs.t__" are SZDD-packed files (the format of the
// Windows file-expansion library) whose first 512 bytes are scrambled once
// more with our own byte scramble (below).  Expanded:
//
//   iptabs.i__                          iptabs.t__
//   +-------------------------+        +--------------------------+
//   | directory, 16 x 32 bytes |        | candidate texts, one     |
//   +-------------------------+        | after another            |
//   | key tables               |        +--------------------------+
//   +-------------------------+
//
// Directory slot (32 bytes; the numbers follow the name's NUL directly):
//   OFFSET  SIZE  DESCRIPTION
//   0       n+1   name, at most 19 characters, NUL-terminated, any case
//   n+1     4     textOffset: offset of the candidate text in iptabs.t__
//   n+5     4     keyOffset: offset of the key table in iptabs.i__
//   n+9     2     textLength, at most 65532
//   n+11    2     keyLength, at most 65520
//
// Key table (keyLength bytes, loaded into the key block from its start):
//   0       2     N, the byte count of the entries (a multiple of 10)
//   2       N     N / 10 entries of 10 bytes, ascending by case-insensitive
//                 key: the key (at most 7 lower-case letters or digits),
//                 its NUL, then a 16-bit offset into the text block.
//
// Text block: textLength in its first 2 bytes, the candidate text from
// offset 2 on, so a key's text offset is at least 2.  At that offset: the
// key, one separator byte, any number of spaces, the GB2312 candidates and
// a CR.  All numbers are little-endian.
#ifndef CHINESE_INPUT_TABLE_FORMAT_H
#define CHINESE_INPUT_TABLE_FORMAT_H

#include <platform/types.h>

#include <cstddef>
#include <cstdint>

namespace tavrin::input {

inline constexpr const char* kIndexTableFile = "iptabs.i__";
inline constexpr const char* kTextTableFile = "iptabs.t__";

inline constexpr std::size_t kDirectorySize = 512;
inline constexpr std::size_t kDirectorySlots = 16;
inline constexpr std::size_t kSlotSize = 32;
inline constexpr std::size_t kMaxTableName = 19;
static_assert(kDirectorySlots * kSlotSize == kDirectorySize);
// Name, NUL and the 12 bytes of numbers must fit the slot.
static_assert(kMaxTableName + 1 + 12 <= kSlotSize);

inline constexpr std::size_t kKeyBlockSize = 65520;
inline constexpr std::size_t kTextBlockSize = 65534;
inline constexpr std::size_t kMaxKeyLength = 65520;
inline constexpr std::size_t kMaxTextLength = 65532;
static_assert(kMaxTextLength + 2 == kTextBlockSize);

inline constexpr std::size_t kKeyEntrySize = 10;
inline constexpr std::size_t kMaxKeyChars = 7;
// Key, NUL and the 16-bit offset fill the entry exactly at the longest key.
static_assert(kMaxKeyChars + 1 + 2 <= kKeyEntrySize);

inline constexpr BYTE kCandidateEnd = 0x0D;

// The byte scramble shared by the packed tables (first 512 bytes) and the
// Pinyin index file (every byte): stored = ((plain + K) mod 256) xor (i mod
// 256).  The tools that write the files use the same K.
inline constexpr BYTE kScrambleKey = 0x5A;
inline constexpr std::size_t kScrambledPrefix = 512;

inline BYTE ScrambleByte(BYTE plain, std::size_t position) {
    return static_cast<BYTE>(static_cast<BYTE>(plain + kScrambleKey) ^ static_cast<BYTE>(position & 0xFF));
}

inline BYTE UnscrambleByte(BYTE stored, std::size_t position) {
    return static_cast<BYTE>(static_cast<BYTE>(stored ^ static_cast<BYTE>(position & 0xFF)) - kScrambleKey);
}

inline WORD ReadWord(const BYTE* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

inline DWORD ReadDword(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

inline void WriteWord(BYTE* p, WORD value) {
    p[0] = static_cast<BYTE>(value & 0xFF);
    p[1] = static_cast<BYTE>(value >> 8);
}

inline void WriteDword(BYTE* p, DWORD value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>((value >> (8 * i)) & 0xFF);
}

}  // namespace tavrin::input

#endif

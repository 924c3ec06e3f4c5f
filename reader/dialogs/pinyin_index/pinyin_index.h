// The Pinyin table "PYIndex" of the index search: lines of a syllable in
// 8 bytes (padded with spaces) followed by the GB2312 characters read with
// it, ended by CR (or LF; runs of them separate lines).  Every byte of the
// file is scrambled with the input tables' byte scramble.
//
// The table lives in one 32768-byte movable block, still scrambled:
//   OFFSET  SIZE   DESCRIPTION
//   0       2      number of file bytes read
//   2       n      the file's bytes as stored
//   0x7000  2      byte length of the syllable list
//   0x7002  ...    the syllable list: each line's syllable and a NUL
// so a file must be shorter than 0x7000 - 2 bytes; a longer one is refused.
#ifndef DIALOGS_PINYIN_INDEX_PINYIN_INDEX_H
#define DIALOGS_PINYIN_INDEX_PINYIN_INDEX_H

#include <platform/types.h>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace tavrin::dialogs {

inline constexpr const char* kPinyinIndexFile = "PYIndex";
inline constexpr std::size_t kPinyinBlockSize = 32768;
inline constexpr std::size_t kPinyinListAt = 0x7000;
inline constexpr std::size_t kPinyinSyllableWidth = 8;
// The longest file accepted: it must end before the syllable list's length.
inline constexpr std::size_t kMaxPinyinIndexFile = kPinyinListAt - 2 - 1;

class CPinyinIndex {
public:
    CPinyinIndex();
    ~CPinyinIndex();
    CPinyinIndex(const CPinyinIndex&) = delete;
    CPinyinIndex& operator=(const CPinyinIndex&) = delete;

    // Reads the file (a bare name is searched for) and builds the syllable
    // list.  False, with an empty list, when it cannot be opened or is too
    // long.
    bool Load(LPCSTR fileName = kPinyinIndexFile);
    // The same from the file's bytes as stored (tests, fuzzing).
    bool LoadBytes(std::span<const BYTE> stored);

    // The syllables of the lines, in file order.
    std::vector<std::string> Syllables() const;
    // The character list of line n for the key listing: a 16-bit count of
    // characters, then the characters.  False when there is no line n.
    bool CharacterList(std::size_t n, std::string* list) const;

private:
    bool Build(std::size_t count);

    HGLOBAL m_hTable = nullptr;
};

}  // namespace tavrin::dialogs

#endif

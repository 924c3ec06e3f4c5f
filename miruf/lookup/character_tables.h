// What MIRUF tells about one GB2312 character: its Pinyin readings and Wubi
// codes, found by turning the input methods' tables around (their keys are
// codes, their candidates characters), and its QuWei and GB2312 codes.
#ifndef MIRUF_LOOKUP_CHARACTER_TABLES_H
#define MIRUF_LOOKUP_CHARACTER_TABLES_H

#include <platform/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace miruf {

// A GB2312 character: row byte 0xA1..0xF7, cell byte 0xA1..0xFE.
struct Gb2312Char {
    BYTE row = 0;
    BYTE cell = 0;
    uint16_t Code() const { return static_cast<uint16_t>(row << 8 | cell); }
    bool operator==(const Gb2312Char&) const = default;
};

bool IsGb2312Char(BYTE row, BYTE cell);

// The GB2312 characters of a text, in order, cut as the text drawer cuts
// it (so a pair the drawer shows as two single bytes is no character
// here either).  Single bytes and pairs outside GB2312 are passed over.
// The text ends at its first NUL or its size, whichever comes first.
std::vector<Gb2312Char> Gb2312Characters(std::string_view text);

// "4438": row and cell numbers, two digits each.
std::string QuWeiCode(Gb2312Char c);
// "CCC6": the two bytes in hex.
std::string Gb2312Code(Gb2312Char c);

// Character to readings and character to Wubi codes, each in the order of
// the table's keys (ascending).  Readings carry their tone digit: 1 to 4,
// 0 for the neutral tone.
class CCharacterTables {
public:
    // Loads the "pinyin" and "wubi" tables from the packed table files
    // (bare names are searched for as the kernel does).  True when at
    // least one of them loaded; a table that did not load finds nothing.
    bool Load(LPCSTR indexFile, LPCSTR textFile);
    // The same from packed files already in memory.
    bool LoadFromBytes(std::span<const BYTE> packedIndex, std::span<const BYTE> packedText);

    bool HasReadings() const { return !m_readings.empty(); }
    bool HasWubi() const { return !m_wubi.empty(); }
    // Empty when the character has none.
    const std::vector<std::string>& Readings(Gb2312Char c) const { return Find(m_readings, c); }
    const std::vector<std::string>& WubiCodes(Gb2312Char c) const { return Find(m_wubi, c); }

private:
    using CodeMap = std::unordered_map<uint16_t, std::vector<std::string>>;
    static const std::vector<std::string>& Find(const CodeMap& map, Gb2312Char c);
    template <class LoadFn>
    bool LoadWith(LoadFn load);

    CodeMap m_readings;
    CodeMap m_wubi;
};

}  // namespace miruf

#endif

// The reader of the Pinyin index, on the generated file and on small ones.
#include "test_tables.h"

#include "chinese/input/table_format.h"
#include "dialogs/pinyin_index/pinyin_index.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavrin::dialogs {
namespace {

using input::test::Bytes;

// The scrambling of a byte depends on its position, so the text must be complete before it comes
// here. Pieces scrambled apart and then joined would not read back.
Bytes Scrambled(const std::string& plain) {
    Bytes out(plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) out[i] = input::ScrambleByte(static_cast<BYTE>(plain[i]), i);
    return out;
}

// Skips the two-byte count in front of the characters. The list must hold at least those two
// bytes, or substr throws.
std::string Characters(const std::string& list) {
    return list.substr(2);
}

// Reads the count from the first two bytes of a list, so it may be called only on a list that
// CharacterList has filled.
WORD Count(const std::string& list) {
    return input::ReadWord(reinterpret_cast<const BYTE*>(list.data()));
}

TEST(PinyinIndex, GeneratedFileListsSyllablesWithTheirCharacters) {
    input::test::UseGeneratedTables();
    CPinyinIndex index;
    ASSERT_TRUE(index.Load());
    std::vector<std::string> const syllables = index.Syllables();
    ASSERT_GT(syllables.size(), 300u);
    EXPECT_EQ(syllables.front(), "a");
    EXPECT_TRUE(std::is_sorted(syllables.begin(), syllables.end()));
    auto const ma = std::find(syllables.begin(), syllables.end(), "ma");
    ASSERT_NE(ma, syllables.end());
    std::string list;
    // The position of a syllable in Syllables() is also the line number CharacterList expects.
    ASSERT_TRUE(index.CharacterList(static_cast<std::size_t>(ma - syllables.begin()), &list));
    std::string const chars = Characters(list);
    // The count is in characters, not bytes: a count of 4 goes with 8 bytes of text.
    EXPECT_EQ(Count(list) * 2u, chars.size());
    for (const std::string& c : {input::test::kMa0, input::test::kMa1, input::test::kMa3}) {
        EXPECT_NE(chars.find(c), std::string::npos);
    }
    // Valid numbers end at size() - 1, so the number just past the last syllable is refused.
    EXPECT_FALSE(index.CharacterList(syllables.size(), &list));
}

TEST(PinyinIndex, LinesAndSeparators) {
    struct Case {
        const char* what;
        std::string plain;
        std::vector<std::string> syllables;
        std::vector<WORD> counts;
    };
    std::string const four = "\xB0\xA1\xB0\xA2\xB0\xA3\xB0\xA4";
    // The syllable field is 8 bytes, padded with spaces, and characters start right after it: "a"
    // takes 7 spaces and "ba" takes 6, while "abcdefgh" needs none. Runs of CR and LF make no
    // empty lines, and a line counts only once its CR is reached.
    Case const cases[] = {
        {"CR LF", "a       " + four + "\r\nba      \xB0\xA5\r\n", {"a", "ba"}, {4, 1}},
        {"CR only", "a       " + four + "\rba      \xB0\xA5\r", {"a", "ba"}, {4, 1}},
        {"runs of CR and LF", "\r\n\r\na       " + four + "\n\n\rzhuang  \xB0\xA5\r\r", {"a", "zhuang"}, {4, 1}},
        {"tail without CR is dropped", "a       " + four + "\r\nba      \xB0\xA5", {"a"}, {4}},
        {"line shorter than its field", "ai\r\n", {"ai"}, {0}},
        {"odd byte is dropped", "a       \xB0\xA1\xB0\r\n", {"a"}, {1}},
        {"syllable fills its field", "abcdefgh\xB0\xA1\r", {"abcdefgh"}, {1}},
        {"empty file", "", {}, {}},
    };
    for (const Case& c : cases) {
        CPinyinIndex index;
        ASSERT_TRUE(index.LoadBytes(Scrambled(c.plain))) << c.what;
        EXPECT_EQ(index.Syllables(), c.syllables) << c.what;
        for (std::size_t n = 0; n < c.counts.size(); ++n) {
            std::string list;
            ASSERT_TRUE(index.CharacterList(n, &list)) << c.what;
            EXPECT_EQ(Count(list), c.counts[n]) << c.what << " line " << n;
            // The size shows that nothing trails the counted characters. In the odd byte case B0
            // A1 B0 follows the field: the count is 1 and the list is 4 bytes, without the last
            // B0.
            EXPECT_EQ(list.size(), 2u + 2u * c.counts[n]) << c.what;
        }
        std::string list;
        EXPECT_FALSE(index.CharacterList(c.counts.size(), &list)) << c.what;
    }
    CPinyinIndex four4;
    // The cases above compare only counts and sizes; this one checks that the characters
    // themselves arrive unchanged and in order.
    ASSERT_TRUE(four4.LoadBytes(Scrambled("a       " + four + "\r")));
    std::string list;
    ASSERT_TRUE(four4.CharacterList(0, &list));
    EXPECT_EQ(Characters(list), four);
}

TEST(PinyinIndex, FilesTooLongOrMissingLeaveNoSyllables) {
    // One line is 12 bytes: 8 for the field, 2 for the character and 2 for CR LF. The text below
    // grows by whole lines to the largest multiple of 12 within the limit, so it must still load.
    std::string line = "a       \xB0\xA1\r\n";
    std::string plain;
    while (plain.size() + line.size() <= kMaxPinyinIndexFile) plain += line;
    CPinyinIndex fits;
    ASSERT_TRUE(fits.LoadBytes(Scrambled(plain)));
    EXPECT_FALSE(fits.Syllables().empty());

    std::string const path = input::test::ScratchPath("PYIndex_too_long");
    // Well past the limit whatever the length of plain. It goes through a file because the path
    // form of Load is under test here, not LoadBytes.
    input::test::WriteBytes(path, Scrambled(plain + std::string(kMaxPinyinIndexFile, 'x')));
    CPinyinIndex tooLong;
    EXPECT_FALSE(tooLong.Load(path.c_str()));
    EXPECT_TRUE(tooLong.Syllables().empty());
    // Exactly 0x7000 - 2 bytes is already one too many.
    input::test::WriteBytes(path, Scrambled(std::string(kPinyinListAt - 2, 'y')));
    EXPECT_FALSE(tooLong.Load(path.c_str()));

    CPinyinIndex missing;
    EXPECT_FALSE(missing.Load(input::test::ScratchPath("PYIndex_absent").c_str()));
    EXPECT_TRUE(missing.Syllables().empty());
}

TEST(PinyinIndex, FullSyllableListEndsTheWalk) {
    // 1500 lines of 7-letter syllables need far more than the list's room.
    std::string plain;
    // Each line is 8 + 2 + 1 = 11 bytes, so the text is 16,500 bytes and still loads; it is the
    // syllable list that fills up first.
    for (int i = 0; i < 1500; ++i) plain += "abcdefg \xB0\xA1\r";
    CPinyinIndex index;
    ASSERT_TRUE(index.LoadBytes(Scrambled(plain)));
    // A syllable takes 8 bytes in the list, 7 letters and one more byte, and the division drops a
    // last one that would not fit whole.
    std::size_t const room = kPinyinBlockSize - kPinyinListAt - 2;
    EXPECT_EQ(index.Syllables().size(), room / 8);
    std::string list;
    EXPECT_TRUE(index.CharacterList(1499, &list));  // lines stay readable
}

}  // namespace
}  // namespace tavrin::dialogs

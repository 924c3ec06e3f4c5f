// The key lists the index search shows: by GB2312 area and by characters.
#include "book_fixture.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char kCanary = 0x5A;

// A list buffer of the index search's size with a canary behind the list.
struct KeyList {
    std::vector<char> bytes = std::vector<char>(DB_KEY_LIST_SIZE, kCanary);

    // The keys up to the empty string; fails the test unless the list ends
    // in two zero bytes with nothing written behind them.
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        size_t at = 0;
        while (at < bytes.size() && bytes[at] != '\0') {
            const size_t n = strnlen(bytes.data() + at, bytes.size() - at);
            keys.emplace_back(bytes.data() + at, n);
            at += n + 1;
        }
        EXPECT_LE(at, size_t{DB_KEY_LIST_LIMIT} + DB_FOUND_KEY_SIZE);
        EXPECT_EQ(bytes.at(at), '\0');
        EXPECT_EQ(bytes.at(at + 1), '\0');
        EXPECT_EQ(bytes.at(at + 2), kCanary) << "written past the closing zeros";
        return keys;
    }
};

// Two-byte characters as written in the keys.
const std::string A1 = "\xB0\xA1";  // row 0, column 0
const std::string A2 = "\xB0\xA2";
const std::string A3 = "\xB0\xA3";
const std::string CF = "\xB0\xCF";  // column 46
const std::string D0 = "\xB0\xD0";  // column 47
const std::string B1 = "\xB1\xA1";  // row 1

std::vector<char> Characters(const std::vector<std::string>& chars) {
    std::vector<char> list = {static_cast<char>(chars.size() & 0xFF), static_cast<char>(chars.size() >> 8)};
    for (const std::string& c : chars) list.insert(list.end(), c.begin(), c.end());
    return list;
}

class DbKeyListTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        CreateBook();
        const std::vector<std::string> keys = {A1,       A1 + " x", A1 + A2,  A2,       CF,    D0,
                                               B1,       "=" + A1,  "=" + A3, "_" + A1, "ABC", "=" + D0};
        LONG position = 1000;
        for (const std::string& key : keys) ASSERT_EQ(DbInsertKey(DB_HANDLE_IDX, key.c_str(), position += 64), 1);
        ReopenBook();
    }
};

struct AreaCase {
    const char* name;
    int row, first, count;
    const char* prefix;
    std::vector<std::string> keys;  // as stored: padded to 28
};

class DbAreaKeyListTest : public DbKeyListTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(DbAreaKeyListTest, ListsTheAreaInByteOrderWithTrailingSpaces) {
    const AreaCase& c = GetParam();
    KeyList list;
    EXPECT_EQ(DbAreaKeyList(list.bytes.data(), c.row, c.first, c.count, c.prefix), 1);
    std::vector<std::string> expected;
    for (const std::string& key : c.keys) expected.push_back(Padded(key));
    EXPECT_EQ(list.Keys(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DbAreaKeyListTest,
    ::testing::Values(AreaCase{"FirstRowFirst47Columns", 0, 0, 47, "", {A1, A1 + " x", A1 + A2, A2, CF}},
                      AreaCase{"OneColumn", 0, 1, 1, "", {A2}},
                      AreaCase{"WholeRow", 0, 0, 94, "", {A1, A1 + " x", A1 + A2, A2, CF, D0}},
                      AreaCase{"SecondRow", 1, 0, 94, "", {B1}},
                      AreaCase{"PrefixOneColumn", 0, 0, 1, "=", {"=" + A1}},
                      AreaCase{"PrefixWholeRow", 0, 0, 94, "=", {"=" + A1, "=" + A3, "=" + D0}},
                      AreaCase{"OtherPrefix", 0, 0, 94, "_", {"_" + A1}},
                      AreaCase{"NoColumns", 0, 0, 0, "", {}},
                      AreaCase{"EmptyRow", 5, 0, 94, "", {}},
                      AreaCase{"RowBelowTheArea", -1, 0, 94, "", {}},
                      AreaCase{"ColumnPastTheByte", 0, 200, 5, "", {}}),
    [](const auto& param) { return std::string(param.param.name); });

struct CharCase {
    const char* name;
    std::vector<std::string> chars;
    const char* prefix;
    std::vector<std::string> keys;  // cut at the first space
};

class DbCharKeyListTest : public DbKeyListTest, public ::testing::WithParamInterface<CharCase> {};

TEST_P(DbCharKeyListTest, ListsTheKeysOfEachCharacterCutAtTheFirstSpace) {
    const CharCase& c = GetParam();
    KeyList list;
    const std::vector<char> chars = Characters(c.chars);
    EXPECT_EQ(DbCharKeyList(list.bytes.data(), chars.data(), c.prefix), 1);
    EXPECT_EQ(list.Keys(), c.keys);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DbCharKeyListTest,
    // "A1 x" cuts to A1 and its search goes on from A1 + "!", which skips it.
    ::testing::Values(CharCase{"OneCharacter", {A1}, "", {A1, A1 + A2}},
                      CharCase{"CharactersInTheGivenOrder", {A2, A1}, "", {A2, A1, A1 + A2}},
                      CharCase{"WithPrefix", {A1, A3}, "=", {"=" + A1, "=" + A3}},
                      CharCase{"AbsentCharacter", {"\xB0\xA5"}, "", {}},
                      CharCase{"CountZero", {}, "", {}}),
    [](const auto& param) { return std::string(param.param.name); });

// Keys long enough to fill a list: 28 bytes each without a space, so both
// builders store 29 bytes per key.  32 short keys of 9 bytes beside them
// take 320 bytes of a list, after which 2240 long keys fill it to exactly
// the limit.
class DbKeyListLimitTest : public BookTest {
protected:
    static constexpr int kLongKeys = 2300;
    static constexpr int kShortKeys = 32;

    void SetUp() override {
        BookTest::SetUp();
        CreateBook();
        for (int i = 0; i < kLongKeys; ++i) ASSERT_EQ(DbInsertKey(DB_HANDLE_IDX, LongKey(i).c_str(), 1000 + i), 1);
        for (int i = 0; i < kShortKeys; ++i)
            ASSERT_EQ(DbInsertKey(DB_HANDLE_IDX, ShortKey(i).c_str(), 5000 + i), 1);
        ReopenBook();
    }
    static std::string LongKey(int i) { return Numbered(A1, 26, i); }
    static std::string ShortKey(int i) { return Numbered(A2, 7, i); }
    static std::string Numbered(const std::string& character, int digits, int i) {
        char text[32];
        std::snprintf(text, sizeof text, "%0*d", digits, i);
        return character + text;
    }
};

TEST_F(DbKeyListLimitTest, AreaListStopsOnceItHoldsMoreThanTheLimit) {
    KeyList list;
    ASSERT_EQ(DbAreaKeyList(list.bytes.data(), 0, 0, 94, ""), 1);
    const std::vector<std::string> keys = list.Keys();
    // 2251 keys hold 65279 bytes, not more than the limit, so one more.
    ASSERT_EQ(keys.size(), 2252u);
    EXPECT_EQ(keys.front(), LongKey(0));
    EXPECT_EQ(keys.back(), LongKey(2251));
}

TEST_F(DbKeyListLimitTest, CharacterListAddsOneMoreKeyAtExactlyTheLimit) {
    KeyList list;
    const std::vector<char> chars = Characters({A2, A1});
    ASSERT_EQ(DbCharKeyList(list.bytes.data(), chars.data(), ""), 1);
    const std::vector<std::string> keys = list.Keys();
    ASSERT_EQ(keys.size(), size_t{kShortKeys} + 2241);
    EXPECT_EQ(keys[kShortKeys - 1], ShortKey(kShortKeys - 1));
    EXPECT_EQ(keys.back(), LongKey(2240));
}

TEST_F(DbKeyListLimitTest, CharactersAfterAFullListAddNothing) {
    KeyList list;
    const std::vector<char> chars = Characters({A1, A2});
    ASSERT_EQ(DbCharKeyList(list.bytes.data(), chars.data(), ""), 1);
    const std::vector<std::string> keys = list.Keys();
    ASSERT_EQ(keys.size(), 2252u);
    EXPECT_EQ(keys.back(), LongKey(2251));
}

// Keys stored with all 29 bytes leave no room for the "!" that steps past
// them; each must still be listed once and the walk go on.
TEST_F(BookTest, KeysOfFull29BytesAreListedOnce) {
    CreateBook();
    const std::string first = A1 + std::string(26, 'x') + "a";
    const std::string second = A1 + std::string(26, 'x') + "b";
    ASSERT_EQ(DbInsertKey(DB_HANDLE_IDX, (first + "tail").c_str(), 1100), 1);
    ASSERT_EQ(DbInsertKey(DB_HANDLE_IDX, (second + "tail").c_str(), 1200), 1);
    ASSERT_EQ(DbInsertKey(DB_HANDLE_IDX, A2.c_str(), 1300), 1);

    KeyList area;
    ASSERT_EQ(DbAreaKeyList(area.bytes.data(), 0, 0, 94, ""), 1);
    EXPECT_EQ(area.Keys(), (std::vector<std::string>{first, second, Padded(A2)}));

    KeyList chars;
    const std::vector<char> list = Characters({A1, A2});
    ASSERT_EQ(DbCharKeyList(chars.bytes.data(), list.data(), ""), 1);
    EXPECT_EQ(chars.Keys(), (std::vector<std::string>{first, second, A2}));
}

}  // namespace

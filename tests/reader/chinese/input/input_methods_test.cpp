// The three Chinese methods on the tables the build generates.
#include "test_tables.h"

#include "chinese/input/pinyin_method.h"
#include "chinese/input/quwei_method.h"
#include "chinese/input/wubi_method.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tavrin::input {
namespace {

using test::kGong;
using test::kMa0;
using test::kMa1;
using test::kMa3;
using test::kWo;
using test::kYi;

// Steps through the text two bytes at a time. The test is i + 1 < size, so empty text gives no
// characters and a trailing single byte is left out.
std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) out.emplace_back(text.substr(i, 2));
    return out;
}

// Compares whole two-byte characters instead of searching the raw bytes. In B0 A1 B0 A2 a plain
// find would also report A1 B0, which straddles two characters.
bool Contains(std::string_view text, const std::string& character) {
    for (const std::string& c : Characters(text)) {
        if (c == character) return true;
    }
    return false;
}

class GeneratedTables : public ::testing::Test {
protected:
    // Runs once, before the first test's SetUp, because the tables must be chosen before any Load
    // by name.
    static void SetUpTestSuite() { test::UseGeneratedTables(); }

    // Open has to come before Load, which fails on an unopened method. Each test gets newly loaded
    // methods, so one test may close m_wubi without harming the next.
    void SetUp() override {
        ASSERT_TRUE(m_pinyin.Open());
        ASSERT_TRUE(m_pinyin.Load(CPinyinMethod::kTableName));
        ASSERT_TRUE(m_wubi.Open());
        ASSERT_TRUE(m_wubi.Load(CWubiMethod::kTableName));
    }

    // Besides fetching the candidates, this checks the record on every call: the result is true
    // exactly when count is nonzero, a NUL stands at text[count], and count is even because each
    // character takes two bytes. The text is returned as a string of its own since the record ends
    // with the call.
    std::string Lookup(CInputMethod& method, const char* code) {
        CandidateRecord record;
        bool const found = method.Lookup(code, &record);
        EXPECT_EQ(found, record.count != 0) << code;
        EXPECT_EQ(record.text[record.count], '\0') << code;
        EXPECT_EQ(record.count % 2, 0) << code;
        return std::string(record.Text());
    }

    CPinyinMethod m_pinyin;
    CWubiMethod m_wubi;
};

TEST_F(GeneratedTables, SyllableWithoutToneGivesEveryToneNeutralFirst) {
    std::string const all = Lookup(m_pinyin, "ma");
    std::string expected;
    // The order of this list is the expected order of the result: joining the five groups, tone 0
    // first, must reproduce the toneless lookup byte for byte.
    for (const char* toned : {"ma0", "ma1", "ma2", "ma3", "ma4"}) {
        std::string const group = Lookup(m_pinyin, toned);
        EXPECT_FALSE(group.empty()) << toned;
        expected += group;
    }
    EXPECT_EQ(all, expected);
    // Each tone's characters sit in their own group.
    EXPECT_TRUE(Contains(Lookup(m_pinyin, "ma0"), kMa0));
    EXPECT_TRUE(Contains(Lookup(m_pinyin, "ma1"), kMa1));
    EXPECT_TRUE(Contains(Lookup(m_pinyin, "ma3"), kMa3));
    EXPECT_FALSE(Contains(Lookup(m_pinyin, "ma1"), kMa3));
    EXPECT_LT(all.find(kMa0), all.find(kMa1));
}

TEST_F(GeneratedTables, ToneDigitNarrowsOrIsTakenAsTyped) {
    std::string const ma3 = Lookup(m_pinyin, "ma3");
    EXPECT_TRUE(Contains(ma3, kMa3));
    EXPECT_FALSE(Contains(ma3, kMa1));
    EXPECT_EQ(Lookup(m_pinyin, "ma7"), "");  // no tone 7: looked up as typed
    EXPECT_EQ(Lookup(m_pinyin, "MA3"), ma3);  // keys compare without case
}

TEST_F(GeneratedTables, CharactersTerraListsOnlyInTraditionalFormAreOffered) {
    EXPECT_TRUE(Contains(Lookup(m_pinyin, "ma0"), "\xC2\xF0"));   // 吗
    EXPECT_TRUE(Contains(Lookup(m_pinyin, "men0"), "\xC3\xC7"));  // 们
}

TEST_F(GeneratedTables, LongestSyllablesAndFirstAndLastKeys) {
    EXPECT_NE(Lookup(m_pinyin, "zhuang1"), "");  // a key of 7 characters
    // Also 7 characters long, so it is not refused for its length; it finds nothing because no key
    // matches.
    EXPECT_EQ(Lookup(m_pinyin, "zhuangg"), "");
    EXPECT_NE(Lookup(m_pinyin, "a1"), "");
    EXPECT_NE(Lookup(m_pinyin, "zuo4"), "");
}

TEST_F(GeneratedTables, WubiFullAndShortCodes) {
    struct Case {
        const char* code;
        std::string first;
    };
    // Only the first candidate is compared, so a short code may offer further characters after it.
    for (const Case& c : {Case{"q", kWo}, Case{"a", kGong}, Case{"g", kYi}}) {
        std::string const found = Lookup(m_wubi, c.code);
        ASSERT_GE(found.size(), 2u) << c.code;
        EXPECT_EQ(found.substr(0, 2), c.first) << c.code;
    }
    EXPECT_TRUE(Contains(Lookup(m_wubi, "trnt"), kWo));
    EXPECT_TRUE(Contains(Lookup(m_wubi, "TRNT"), kWo));
    // A full code with one more letter finds nothing; the lookup does not fall back to the part
    // that matches.
    EXPECT_EQ(Lookup(m_wubi, "trntq"), "");
}

TEST_F(GeneratedTables, EmptyAndOverlongCodesFindNothing) {
    CQuWeiMethod quwei;
    ASSERT_TRUE(quwei.Open());
    // The list type is spelled out because the three pointers have different types, and a bare
    // braced list could not deduce a common one.
    for (CInputMethod* method : std::initializer_list<CInputMethod*>{&m_pinyin, &m_wubi, &quwei}) {
        EXPECT_EQ(Lookup(*method, ""), "");
        EXPECT_EQ(Lookup(*method, "zhuangzh"), "");  // 8 characters
        EXPECT_EQ(Lookup(*method, "abcdefghijklmnopqrstuvwxyz0123456789"), "");
    }
}

TEST_F(GeneratedTables, SwitchingTablesReloadsAndUnknownNamesFail) {
    CInputMethod method;
    ASSERT_TRUE(method.Open());
    EXPECT_FALSE(method.IsChineseMode());
    ASSERT_TRUE(method.Load("WUBI"));
    EXPECT_TRUE(method.IsChineseMode());
    EXPECT_TRUE(Contains(Lookup(method, "trnt"), kWo));
    ASSERT_TRUE(method.Load("pinyin"));
    // A Wubi code that worked a moment ago now finds nothing, so the second Load replaced the
    // first table instead of adding to it.
    EXPECT_EQ(Lookup(method, "trnt"), "");
    EXPECT_EQ(Lookup(method, "ma3"), Lookup(m_pinyin, "ma3"));
    EXPECT_FALSE(method.Load("cangjie"));
    // A failed Load does not keep the previous table: "ma3" was found just before and is gone now.
    EXPECT_EQ(Lookup(method, "ma3"), "");
}

TEST_F(GeneratedTables, ClosedOrUnopenedMethodsFindNothing) {
    CWubiMethod unopened;
    EXPECT_FALSE(unopened.Load("wubi"));
    EXPECT_EQ(Lookup(unopened, "q"), "");
    EXPECT_TRUE(m_wubi.Close());
    EXPECT_EQ(Lookup(m_wubi, "q"), "");
    // Closing a second time still reports success.
    EXPECT_TRUE(m_wubi.Close());
}

// No table is loaded here; Open alone is enough, as the codes are computed from their digits. Each
// pair of digits is added to 0xA0 to give one byte.
TEST(QuWei, AreaAndPositionCodes) {
    CQuWeiMethod quwei;
    ASSERT_TRUE(quwei.Open());
    std::string row16;
    // Row 16 has the lead byte 0xA0 + 16 = 0xB0, and its 94 positions have the trail bytes 0xA1 to
    // 0xFE, 188 bytes in all.
    for (int k = 0; k < 94; ++k) {
        row16 += '\xB0';
        row16 += static_cast<char>(0xA1 + k);
    }
    struct Case {
        const char* code;
        std::string expected;
    };
    // Two or three digits give the whole row and four give one character: "1694" is 0xA0 + 16 =
    // 0xB0 and 0xA0 + 94 = 0xFE. In "9999" each sum is 259, or 0x103, and the byte keeps 0x03. One
    // digit, five digits or a letter give nothing.
    Case const cases[] = {
        {"16", row16},
        {"160", row16},           // the third digit does not narrow
        {"169", row16},
        {"1601", "\xB0\xA1"},
        {"1694", "\xB0\xFE"},
        {"0100", "\xA1\xA0"},     // taken as typed, outside GB2312
        {"9999", "\x03\x03"},      // 0xA0 + 99 wraps
        {"1", ""},
        {"16a", ""},
        {"16010", ""},
        {"", ""},
        {"a1", ""},
    };
    for (const Case& c : cases) {
        CandidateRecord record;
        EXPECT_EQ(quwei.Lookup(c.code, &record), !c.expected.empty()) << c.code;
        EXPECT_EQ(std::string(record.Text()), c.expected) << c.code;
    }
    CandidateRecord row;
    ASSERT_TRUE(quwei.Lookup("55", &row));
    EXPECT_EQ(row.count, 188);
    // The cast matters where char is signed: 0xA0 + 55 is 0xD7, which would otherwise compare as a
    // negative number.
    EXPECT_EQ(static_cast<uint8_t>(row.text[0]), 0xA0 + 55);
}

}  // namespace
}  // namespace tavrin::input

// The UTF-8 / GB2312 conversions the font, table and book tools share.
#include "common/gb2312.h"

#include <gtest/gtest.h>

namespace {

TEST(Gb2312Test, ConvertsBothWays) {
    struct Case {
        const char* utf8;
        const char* gb;
    };
    const Case cases[] = {{"", ""},
                          {"abc", "abc"},
                          {"啊", "\xB0\xA1"},
                          {"a啊b", "a\xB0\xA1" "b"},
                          {"\u3000", "\xA1\xA1"},  // first cell of the table
                          {"齄", "\xF7\xFE"}};     // last cell of the table
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        std::string gb;
        std::string back;
        size_t bad = 99;
        ASSERT_TRUE(Utf8ToGb2312(c.utf8, &gb, &bad));
        EXPECT_EQ(gb, c.gb);
        ASSERT_TRUE(Gb2312ToUtf8(gb, &back, &bad));
        EXPECT_EQ(back, c.utf8);
        EXPECT_EQ(bad, 99u);  // untouched on success
    }
}

TEST(Gb2312Test, ReportsWhereConversionStops) {
    struct Case {
        std::string text;
        bool fromUtf8;
        size_t badOffset;
    };
    const Case cases[] = {{"ab€", true, 2},          // not in GB2312
                          {"啊😀", true, 3},         // outside the BMP
                          {"ab\xE5\x95", true, 2},   // cut short
                          {"a\xFF", true, 1},        // not UTF-8
                          {"a\xB0", false, 1},       // half a character
                          {"ab\xAA\xA1", false, 2}}; // an empty row of the table
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string out;
        size_t bad = 99;
        EXPECT_FALSE(c.fromUtf8 ? Utf8ToGb2312(c.text, &out, &bad) : Gb2312ToUtf8(c.text, &out, &bad));
        EXPECT_EQ(bad, c.badOffset);
    }
}

TEST(Gb2312Test, SingleCodePoints) {
    uint8_t code[2] = {0, 0};
    ASSERT_TRUE(CodePointToGb2312(U'啊', code));
    EXPECT_EQ(code[0], 0xB0);
    EXPECT_EQ(code[1], 0xA1);
    EXPECT_FALSE(CodePointToGb2312(U'A', code));  // single bytes have no pair
    EXPECT_FALSE(CodePointToGb2312(U'€', code));
    EXPECT_FALSE(CodePointToGb2312(0xD800, code));
    EXPECT_FALSE(CodePointToGb2312(0x110000, code));

    // The whole table maps back and forth, and holds GB2312's 7,445 characters.
    int characters = 0;
    for (int first = 0xA1; first <= 0xFE; ++first) {
        for (int second = 0xA1; second <= 0xFE; ++second) {
            char32_t codePoint = 0;
            if (!Gb2312ToCodePoint(static_cast<uint8_t>(first), static_cast<uint8_t>(second), &codePoint)) continue;
            ++characters;
            uint8_t again[2] = {0, 0};
            ASSERT_TRUE(CodePointToGb2312(codePoint, again)) << std::hex << first << second;
            EXPECT_EQ(again[0], first);
            EXPECT_EQ(again[1], second);
        }
    }
    EXPECT_EQ(characters, 7445);
    char32_t codePoint = 0;
    EXPECT_FALSE(Gb2312ToCodePoint(0xA0, 0xA1, &codePoint));
    EXPECT_FALSE(Gb2312ToCodePoint(0xB0, 0xFF, &codePoint));
}

}  // namespace

#include "source_text.h"

#include <gtest/gtest.h>

namespace mkbook {
namespace {

TEST(NormalizeLineEnds, EveryLineEndBecomesCrLfAndTheClosingOneGoes) {
    const std::pair<const char*, const char*> cases[] = {
        {"a\nb\n", "a\r\nb"},       {"a\r\nb\r\n", "a\r\nb"}, {"a\rb\r", "a\r\nb"},
        {"a\n\nb", "a\r\n\r\nb"},   {"a\r\r\nb", "a\r\n\r\nb"}, {"\xEF\xBB\xBFx\n", "x"},
        {"a\n\n", "a\r\n"},         {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(NormalizeLineEnds(in), out) << in;
}

TEST(ConvertToGb2312, NamesTheLineOfTheBadCharacter) {
    std::string out, error;
    EXPECT_TRUE(ConvertToGb2312("中文 ok\n", "f.txt", 1, &out, &error));
    EXPECT_EQ(out, "\xD6\xD0\xCE\xC4 ok\n");
    EXPECT_FALSE(ConvertToGb2312("one\ntwo\n三\xF0\x9F\x99\x82\n", "f.txt", 10, &out, &error));
    EXPECT_EQ(error.rfind("f.txt:12: character \"\xF0\x9F\x99\x82\"", 0), 0u) << error;
    EXPECT_FALSE(ConvertToGb2312("\xFF", "g.txt", 1, &out, &error));
    EXPECT_EQ(error.rfind("g.txt:1: ", 0), 0u) << error;
}

}  // namespace
}  // namespace mkbook

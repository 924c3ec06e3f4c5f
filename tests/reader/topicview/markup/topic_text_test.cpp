// A topic's text as a whole: cutting it into lines, hidden blocks,
// wallpaper lines and separator lines.
#include "topicview/topic_markup.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::string_view line;
    for (size_t pos = 0; (pos = NextTopicLine(text, pos, &line)) != std::string_view::npos;) {
        lines.emplace_back(line);
        if (lines.size() > text.size() + 1) break;  // a position that never moves on
    }
    return lines;
}

struct LinesCase {
    std::string text;
    std::vector<std::string> lines;
};

TEST(TopicText, LinesEndAtCrLfCrOrLf) {
    const LinesCase cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        // A final line end makes no further line.
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb\n", {"a", "b"}},
        {"a\r\nb\r", {"a", "b"}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        // Two line ends in a row make an empty line.
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n", {""}},
        {"\r\n\r\n", {"", ""}},
        // LF CR is two line ends, CR CR LF too.
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        // The text ends at a NUL.
        {std::string("a\nb\0c\nd", 7), {"a", "b"}},
        {std::string("\0a", 2), {}},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(Lines(c.text), c.lines);
    }
}

TEST(TopicText, PositionsAtTheEndGiveNoLine) {
    const std::string text = "ab\r\n";
    std::string_view line = "untouched";
    EXPECT_EQ(NextTopicLine(text, 0, &line), 4u);
    EXPECT_EQ(line, "ab");
    line = "untouched";
    EXPECT_EQ(NextTopicLine(text, 4, &line), std::string_view::npos);
    EXPECT_EQ(NextTopicLine(text, 100, &line), std::string_view::npos);
    EXPECT_EQ(line, "untouched");
    // Starting between CR and LF finds the empty rest of that line end.
    EXPECT_EQ(NextTopicLine(text, 3, &line), 4u);
    EXPECT_EQ(line, "");
    // After a NUL nothing more is read.
    const std::string_view nul("ab\0c\nd", 6);
    EXPECT_EQ(NextTopicLine(nul, 0, &line), nul.size());
    EXPECT_EQ(line, "ab");
}

// The topic-level walk the topic window does: wallpaper lines set the
// wallpaper, a hidden block is skipped through its "\)" line, every other
// line is shown.  Gives the texts shown and the wallpaper.
struct Walked {
    std::vector<std::string> shown;
    std::string wallpaper;
};

Walked Walk(std::string_view text) {
    Walked walked;
    bool hiding = false;
    std::string_view line;
    for (size_t pos = 0; (pos = NextTopicLine(text, pos, &line)) != std::string_view::npos;) {
        if (hiding) {
            hiding = !EndsHiddenBlock(line);
            continue;
        }
        const TopicLineParse parse = ParseTopicLine(line);
        if (parse.kind == TopicLineKind::Hidden) {
            hiding = true;
        } else if (parse.kind == TopicLineKind::Wallpaper) {
            walked.wallpaper = parse.text;
        } else {
            walked.shown.push_back(parse.text);
        }
    }
    return walked;
}

TEST(TopicText, HiddenBlocksEndAtTheNextLineWithBackslashParen) {
    EXPECT_EQ(Walk("&(Hd:)\r\na\r\nb\\)c\r\nd").shown, (std::vector<std::string>{"d"}));
    // The "&(Hd:" line's own "\)" does not end the block.
    EXPECT_EQ(Walk("x\r\n&(Hd:\\)) \\)\r\na\\)\r\nb").shown, (std::vector<std::string>{"x", "b"}));
    // Without a closing line the rest of the topic is hidden.
    EXPECT_EQ(Walk("x\r\n&(Hd:)\r\na\r\nb").shown, (std::vector<std::string>{"x"}));
    // A hidden block hides commands too, and "\)" on its own closes it.
    EXPECT_EQ(Walk("&(Hd:)\n&(Wp:a.bmp)\n\\)\n&(Sz:2)y").shown, (std::vector<std::string>{"y"}));
    EXPECT_EQ(Walk("&(Hd:)\n&(Wp:a.bmp)\n\\)\n&(Sz:2)y").wallpaper, "");
}

TEST(TopicText, TheLastWallpaperCounts) {
    const Walked walked = Walk("&(Wp:one.bmp)\r\ntext\r\n&(Wp:two.bmp)");
    EXPECT_EQ(walked.wallpaper, "two.bmp");
    EXPECT_EQ(walked.shown, (std::vector<std::string>{"text"}));
}

TEST(TopicText, ABackslashParenEndsABlock) {
    struct {
        std::string_view line;
        bool ends;
    } const cases[] = {
        {"b\\)c", true}, {"\\)", true}, {"\\\\)", true}, {"b)c", false},
        {"\\ )", false}, {")\\", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(EndsHiddenBlock(c.line), c.ends) << c.line;
}

TEST(TopicText, SeparatorLinesBeginWithTheRuleMark) {
    struct {
        std::string_view text;
        bool separator;
    } const cases[] = {
        {"\\.SlA", true},  {"\\.sla rest", true}, {"\\.SLA", true}, {"\\.sLa\xB0\xA1", true},
        {" \\.SlA", false}, {"\\.Sl", false},      {"\\,SlA", false}, {"/.SlA", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSeparatorText(c.text), c.separator) << c.text;
    // It is the display text that counts: tags before the mark go first.
    EXPECT_TRUE(IsSeparatorText(ParseTopicLine("&(Sz:1)\\.SlA").text));
}

}  // namespace

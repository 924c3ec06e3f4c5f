// The title bars: wrapping of the topic bar's path title, its height and
// the topic window below it, the active colour, and the book name.
#include "splitter_fixture.h"

#include <platform/headless/headless_backend.h>

#include <string>
#include <vector>

namespace splitter_test {
namespace {

std::vector<std::string> Wrap(const char* title, int width) {
    std::vector<std::string> lines;
    for (const CString& line : CPaneTitleBar::WrapTitle(title, width)) lines.emplace_back(static_cast<LPCSTR>(line));
    return lines;
}

using Lines = std::vector<std::string>;

TEST(WrapTitleTest, UnitsFillALineWhileItStaysNarrowerThanTheBar) {
    const std::string mixed = "ab\xD4\xC2\xC1\xC1" "cd";  // two GB2312 characters amid ASCII
    const struct {
        std::string title;
        int width;
        Lines expected;
    } cases[] = {
        {"Poems | Moon", 100, {"Poems | Moon"}},     // 96 < 100
        {"Poems | Moon", 96, {"Poems | ", "Moon"}},  // a line never fills the width exactly
        {"one,two.three", 60, {"one,", "two.", "three"}},
        {"abc", 20, {}},                // 24 pixels: the first unit does not fit
        {"ab Supercalifragilistic", 80, {"ab "}},  // the long word and all after it are not shown
        {"", 100, {}},
        {mixed, 40, {"ab\xD4\xC2", "\xC1\xC1" "cd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + " @" + std::to_string(c.width));
        EXPECT_EQ(Wrap(c.title.c_str(), c.width), c.expected);
    }
}

TEST(WrapTitleTest, OnlyTheFirst1023BytesAreUsed) {
    const std::string title(1100, 'a');
    // One unit of 1023 bytes: wider than any bar.
    EXPECT_TRUE(Wrap(title.c_str(), 8184).empty());
    const Lines lines = Wrap(title.c_str(), 8185);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 1023u);
}

TEST(WrapTitleTest, HeightIsSixteenPerLinePlusFourOrTwenty) {
    EXPECT_EQ(CPaneTitleBar::HeightForLines(0), 20);
    EXPECT_EQ(CPaneTitleBar::HeightForLines(1), 20);
    EXPECT_EQ(CPaneTitleBar::HeightForLines(2), 36);
    EXPECT_EQ(CPaneTitleBar::HeightForLines(3), 52);
}

class TitleBarTest : public SplitterTest {
protected:
    CPaneTitleBar& TopicBar() { return Splitter().m_wndTopicBar; }
    CPaneTitleBar& BookBar() { return Splitter().m_wndBookBar; }
    int BarWidth() {
        CRect r;
        TopicBar().GetClientRect(&r);
        return r.Width();
    }
    int BarHeight() {
        CRect r;
        TopicBar().GetWindowRect(&r);
        return r.Height();
    }
    int TopicTop() {
        CRect r;
        Topic().GetWindowRect(&r);
        Topic().GetParent()->ScreenToClient(&r);
        return r.top;
    }
    // Whether a pixel of the text colour (drawn by AND on the bar's colour)
    // lies on row y of the bar.
    bool TextOnRow(CWnd& bar, int y) {
        CRect r;
        bar.GetClientRect(&r);
        m_pBackend->Compose();
        for (int x = 0; x < r.Width(); ++x) {
            const POINT p = OnScreen(bar, POINT{x, y});
            if (m_pBackend->ScreenPixel(p.x, p.y) == CPaneTitleBar::kTextColour) return true;
        }
        return false;
    }
};

TEST_F(TitleBarTest, ALongPathTitleWrapsAndTheTopicWindowMovesDown) {
    OpenBook({{"book.toml",
               "name = \"Long\"\n"
               "[[contents]]\nlevel = 1\ntitle = \"abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi "
               "abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi\"\nkey = \"101\"\n"},
              {"topics/101.txt", "text"}});
    ASSERT_TRUE(Splitter().ShowTopic("101", 0));
    m_pBackend->PumpUntilIdle();
    // Twelve words of 80 pixels; a line takes as many as stay below the width.
    const int perLine = (BarWidth() - 1) / 80;
    ASSERT_GT(perLine, 0);
    const int lines = (12 + perLine - 1) / perLine;
    ASSERT_GT(lines, 1);
    EXPECT_EQ(BarHeight(), 16 * lines + 4);
    EXPECT_EQ(TopicTop(), 16 * lines + 4);
    EXPECT_TRUE(TextOnRow(TopicBar(), 2 + 16 * (lines - 1) + 8)) << "the last line is drawn";

    // Back to a short title: one line, 20 pixels.
    Splitter().ClearTopicTitle();
    m_pBackend->PumpUntilIdle();
    EXPECT_EQ(BarHeight(), 20);
    EXPECT_EQ(TopicTop(), 20);
}

TEST_F(TitleBarTest, AWordLongerThanTheBarIsNotShown) {
    const std::string word(BarWidth() / 8 + 1, 'w');
    TopicBar().SetWindowText(word.c_str());
    TopicBar().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    m_pBackend->PumpUntilIdle();
    EXPECT_EQ(BarHeight(), 20);
    for (int y = 2; y < 18; ++y) EXPECT_FALSE(TextOnRow(TopicBar(), y)) << y;

    TopicBar().SetWindowText("word");
    TopicBar().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    m_pBackend->PumpUntilIdle();
    bool drawn = false;
    for (int y = 2; y < 18; ++y) drawn = drawn || TextOnRow(TopicBar(), y);
    EXPECT_TRUE(drawn);
}

TEST_F(TitleBarTest, TheActivePanesBarIsGreenTheOtherGrey) {
    auto colourOf = [&](CWnd& bar) {
        CRect r;
        bar.GetClientRect(&r);
        return Pixel(OnScreen(bar, POINT{r.Width() - 2, 5}));
    };
    auto bottomOf = [&](CWnd& bar) { return Pixel(OnScreen(bar, POINT{3, 19})); };
    EXPECT_EQ(colourOf(TopicBar()), CPaneTitleBar::kActiveColour);
    EXPECT_EQ(colourOf(BookBar()), CPaneTitleBar::kInactiveColour);
    EXPECT_EQ(bottomOf(TopicBar()), GetSysColor(COLOR_WINDOWFRAME));
    Key(VK_TAB);
    EXPECT_EQ(colourOf(TopicBar()), CPaneTitleBar::kInactiveColour);
    EXPECT_EQ(colourOf(BookBar()), CPaneTitleBar::kActiveColour);
}

TEST_F(TitleBarTest, TheBookBarShowsTheBookName) {
    EXPECT_FALSE(TextOnRow(BookBar(), 10)) << "no book yet";
    OpenBook(PoemBookSources());
    BookBar().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    m_pBackend->PumpUntilIdle();
    bool drawn = false;
    for (int y = 2; y < 18; ++y) drawn = drawn || TextOnRow(BookBar(), y);
    EXPECT_TRUE(drawn);
}

}  // namespace
}  // namespace splitter_test

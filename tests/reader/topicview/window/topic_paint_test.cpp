// Painting and scrolling: the separator rule, search marks, wallpaper,
// line scrolls that leave the same pixels as a full repaint, every scroll
// request, the wheel, and layout and painting without a window.
#include "topic_window_fixture.h"

#include <bmp_bytes.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The spans [first, end) of a colour along a pixel row of the screen.
std::vector<std::pair<int, int>> Spans(CHeadlessBackend& hb, int y, int width, COLORREF colour) {
    std::vector<std::pair<int, int>> spans;
    for (int x = 0; x < width; ++x) {
        if (hb.ScreenPixel(x, y) != colour) continue;
        // A matching pixel that touches the last span extends it, and any other opens a new one:
        // matches at 0, 1, 2 and 5 give (0, 3) and (5, 6).
        if (!spans.empty() && spans.back().second == x) spans.back().second = x + 1;
        else spans.emplace_back(x, x + 1);
    }
    return spans;
}

TEST_F(TopicWindowTest, SeparatorIsARuleEightPixelsBelowTheRowTop) {
    Load({"AAAA", "\\.sLa AAAA whatever", "AAAA"});
    m_hb->Compose();
    // The second row covers y 20 to 39, so the rule lies at 28. White at 27 and 29 shows that it
    // is one pixel thick, and the x values that it reaches both ends of the 300 pixels.
    for (int x : {0, 1, 150, 299}) EXPECT_EQ(Pixel(x, 28), kBlack) << x;
    for (int y : {21, 27, 29, 39}) EXPECT_EQ(Pixel(150, y), kWhite) << y;
    EXPECT_EQ(Pixel(2, 22), kWhite) << "the separator's own text is not drawn";
    EXPECT_EQ(Pixel(2, 42), kBlack);
}

TEST_F(TopicWindowTest, SeparatorThatWrapsIsOneRuleAndNothingElse) {
    // Wide enough for its text to wrap into several rows if it were text.
    Load({"\\.SlA " + std::string(20 * 5, 'A'), "\\.sla AAAA AAAA AAAA AAAA AAAA AAAA AAAA AAAA AAAA", "AAAA"});
    // The first separator's letters alone would take 800 pixels, yet each separator counts as one
    // row, so the text line is row 2.
    ASSERT_EQ(m_pTopic->TotalRows(), 3);
    EXPECT_EQ(Lines()[0]->ContinuationCount(), 0);
    EXPECT_EQ(Lines()[1]->ContinuationCount(), 0);
    EXPECT_EQ(RowString(2), "AAAA");
    m_hb->Compose();
    for (int y : {8, 28}) EXPECT_EQ(Pixel(150, y), kBlack) << y;
    EXPECT_EQ(Pixel(2, 42), kBlack) << "the line after the rules";
    // A fourth row would start at 60, so ink at 62 would mean that a separator had pushed the text
    // down.
    for (int y : {2, 22, 62}) EXPECT_EQ(Pixel(2, y), kWhite) << "no text of a separator at " << y;
    EXPECT_EQ(Pixel(60, 42), kWhite);
}

// The first row of a captioned picture is as tall as the picture, but its
// text is one row: marks on it stay off the caption rows beside it.
TEST_F(TopicWindowTest, MarksOnACaptionsFirstRowCoverOnlyThatRow) {
    WritePicture("p.bmp", 100, 47);
    const std::string caption = "&(Bm:p.bmp)AAAA " + Words(19, "xxxx");
    const struct {
        const char* term;
        bool select;
        COLORREF mark;
    } cases[] = {{"aaaa", false, kGrey}, {"", true, kBlack}};
    for (const auto& c : cases) {
        // The second case has an empty term, which marks nothing, so the black there comes from
        // the selection alone. Both selection points lie in the first word, which starts at the
        // indent of 110 and is 32 pixels wide.
        m_host.m_strTerm = c.term;
        Load({caption, "xxxx"});
        ASSERT_TRUE(Lines()[0]->IsPictureWithCaption());
        if (c.select) m_pTopic->MakeSelection(CPoint(111, 5), CPoint(140, 5));
        Pump();
        m_hb->Compose();
        // The bottom pixel row of a row carries no ink.
        EXPECT_EQ(Pixel(115, 19), c.mark) << c.term;
        // The line is 60 high beside the picture, so a mark drawn to the line's full height would
        // reach down to 59.
        for (int y : {20, 30, 45, 59}) EXPECT_EQ(Pixel(115, y), kWhite) << c.term << " at " << y;
        // Repainting only the rows beside the picture leaves the first row as
        // it was, although that row is drawn again to place the picture.
        const std::vector<COLORREF> whole = Screen();
        m_pTopic->PaintRange(nullptr, 0, 20, 20, 40);
        Pump();
        EXPECT_EQ(Screen(), whole) << c.term;
    }
}

TEST_F(TopicWindowTest, SearchTermIsMarkedGreyWithoutRegardToCase) {
    m_pDrawer->SetSimple(FALSE);
    m_host.m_strTerm = "the";
    Load({"The theme", "nothing here"});
    m_hb->Compose();
    CCanvas canvas(4, 4, kWhite);
    m_pDrawer->AttachDC(canvas.Dc());
    // Letters differ in width here, so the expected places are measured with the same drawer. The
    // second mark starts behind "The " and is as wide as the lower-case "the", not as the whole
    // word "theme".
    const int the = m_pDrawer->MeasureText("The", 3, 0, 0);
    const int theSpace = m_pDrawer->MeasureText("The ", 4, 0, 0);
    const int lower = m_pDrawer->MeasureText("the", 3, 0, 0);
    m_pDrawer->DetachDC(canvas.Dc());
    // The bottom pixel row of the row carries no ink.
    const std::vector<std::pair<int, int>> marks = Spans(*m_hb, 19, kWidth, kGrey);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0], std::make_pair(0, the));
    EXPECT_EQ(marks[1], std::make_pair(theSpace, theSpace + lower));
    EXPECT_TRUE(Spans(*m_hb, 39, kWidth, kGrey).empty());

    m_host.m_strTerm.clear();
    // The marks follow the host's term at painting time, so a repaint is enough to remove them and
    // the topic need not be loaded again.
    m_pTopic->Invalidate(TRUE);
    Pump();
    EXPECT_TRUE(Spans(*m_hb, 19, kWidth, kGrey).empty());
}

TEST_F(TopicWindowTest, SearchMarksKeepInkBlackAndDoNotOverlap) {
    // "A" is a solid cell of the hand-made font, "x" has no ink.
    m_host.m_strTerm = "aa";
    Load({"xAAAx"});
    m_hb->Compose();
    // The three letters A cover x 8 to 31. The first mark takes 8 to 23 and the search goes on
    // behind it, where "Ax" is no match, so 28 stays white.
    EXPECT_EQ(Pixel(12, 5), kBlack) << "ink under a mark stays black";
    EXPECT_EQ(Pixel(12, 18), kGrey);
    EXPECT_EQ(Pixel(28, 18), kWhite) << "the third A starts no second mark";
    EXPECT_EQ(Pixel(4, 18), kWhite);
}

TEST_F(TopicWindowTest, SearchMarksCoverWholeChineseCharactersOnly) {
    // B0 A1 B0 A1 holds the bytes A1 B0 in its middle, across two
    // characters: that is no occurrence of the term A1 B0.
    const std::string twice = std::string(kHanzi) + kHanzi;
    m_host.m_strTerm = "\xA1\xB0";
    Load({twice});
    m_hb->Compose();
    EXPECT_TRUE(Spans(*m_hb, 19, kWidth, kGrey).empty());

    m_host.m_strTerm = kHanzi;
    Load({twice});
    m_hb->Compose();
    const std::vector<std::pair<int, int>> marks = Spans(*m_hb, 19, kWidth, kGrey);
    // Only the outer ends are compared, so ink that interrupts the grey would not upset the test.
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks.front().first, 0);
    EXPECT_EQ(marks.back().second, 32) << "both characters, 16 pixels each";
}

TEST_F(TopicWindowTest, WallpaperStartsAtTheTopAndScrollsWithTheText) {
    tavrin_test::BmpLayout stripes;
    stripes.width = 320;
    stripes.height = 1000;
    // The stripes are as high as a row, so scrolling by one line swaps the two colours. The
    // picture is wider than the window and taller than the 30 rows of text, which keeps its edges
    // away from the pixels read here.
    stripes.pixel = [](int, int y) { return (y / 20) % 2 == 0 ? 0xC80000u : 0x0000C8u; };
    WriteBytes("wall.bmp", tavrin_test::EncodeBmp(stripes));
    std::vector<std::string> lines{"&(Wp:wall.bmp)"};
    for (int i = 0; i < 30; ++i) lines.push_back("x");
    Load(lines);
    ASSERT_NE(m_pTopic->Wallpaper(), nullptr);
    m_hb->Compose();
    EXPECT_EQ(Pixel(200, 5), RGB(200, 0, 0));
    EXPECT_EQ(Pixel(200, 25), RGB(0, 0, 200));
    VScroll(SB_LINEDOWN);
    Pump();
    m_hb->Compose();
    EXPECT_EQ(Pixel(200, 5), RGB(0, 0, 200));
    EXPECT_EQ(Pixel(200, 25), RGB(200, 0, 0));
    VScroll(SB_THUMBPOSITION, 60);
    Pump();
    m_hb->Compose();
    // Position 60 brings picture row 65 to y 5, and 65 / 20 = 3 is odd, hence blue.
    EXPECT_EQ(Pixel(200, 5), RGB(0, 0, 200));
}

TEST_F(TopicWindowTest, ScrollRequestsMoveByRowsAndPages) {
    std::vector<std::string> lines(100, "x");
    Load(lines);
    const int max = 2000 - 8 * 20;
    int minPos = 0;
    int maxPos = 0;
    m_pTopic->GetScrollRange(SB_VERT, &minPos, &maxPos);
    ASSERT_EQ(maxPos, max);
    const struct {
        UINT code;
        int from;
        UINT thumb;
        int to;
    } cases[] = {
        {SB_LINEDOWN, 0, 0, 20},     {SB_LINEDOWN, max, 0, max}, {SB_LINEUP, 0, 0, 0},
        {SB_LINEUP, 40, 0, 20},      {SB_PAGEDOWN, 0, 0, 200},   {SB_PAGEDOWN, max - 40, 0, max},
        {SB_PAGEUP, 30, 0, 0},       {SB_PAGEUP, 500, 0, 300},   {SB_THUMBTRACK, 0, 500, 500},
        {SB_THUMBPOSITION, 0, 640, 640}, {SB_TOP, 700, 0, 0},    {SB_BOTTOM, 0, 0, max},
        {SB_ENDSCROLL, 300, 0, 300},
    };
    for (const auto& c : cases) {
        // Each case sets its own start, so their order does not matter. A page is 200 pixels: 500
        // goes up to 300, while 30 stops at 0 and max - 40 stops at max. A thumb position such as
        // 500 is taken as it is, not rounded to a row.
        m_pTopic->SetScrollPos(SB_VERT, c.from, TRUE);
        VScroll(c.code, c.thumb);
        Pump();
        EXPECT_EQ(VPos(), c.to) << "code " << c.code << " from " << c.from;
    }
}

TEST_F(TopicWindowTest, LineScrollPaintsWhatAFullRepaintPaints) {
    WritePicture("p.bmp", 60, 27, {0, 150, 0});
    std::vector<std::string> lines;
    // Rows of 30 and 20 pixels, a captioned picture and a separator are mixed so that the scrolls
    // meet rows of unequal height.
    for (int i = 0; i < 12; ++i) {
        lines.push_back(i % 3 == 0 ? "&(Sz:3)" + std::string(kHanzi) + "AxA" : "AxAxxA" + std::string(kHanzi));
        if (i == 4) lines.push_back("&(Bm:p.bmp)AAA xA AAA xxA AxA AAAA");
        if (i == 6) lines.push_back("\\.SlA");
    }
    Load(lines);
    // The first five lines are 30, 20, 20, 30 and 20 high, so the picture line starts at 120. The
    // selection runs from the first line into that one, and its marks have to move with the text.
    m_pTopic->MakeSelection(CPoint(20, 25), CPoint(30, 135));
    ASSERT_FALSE(m_pTopic->SelectedText().IsEmpty());
    for (UINT code : {SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEUP, SB_LINEDOWN, SB_LINEDOWN, SB_LINEUP}) {
        VScroll(code);
        Pump();
        // The scrolled screen is kept before everything is painted again, so pixels that the
        // scroll moved wrongly or left stale would differ.
        const std::vector<COLORREF> scrolled = Screen();
        m_pTopic->Invalidate(TRUE);
        Pump();
        EXPECT_EQ(scrolled, Screen()) << "at " << VPos();
    }
}

// A line scroll paints the band it uncovers; what was waiting to be
// repainted elsewhere before it still is.
TEST_F(TopicWindowTest, LineScrollKeepsRepaintsPendingElsewhere) {
    Load(std::vector<std::string>(40, "AAAA"));
    const struct {
        UINT code;
        int from;
        int shift;
    } cases[] = {{SB_LINEDOWN, 0, -20}, {SB_LINEUP, 100, 20}};
    for (const auto& c : cases) {
        m_host.m_strTerm.clear();
        m_pTopic->SetScrollPos(SB_VERT, c.from, TRUE);
        m_pTopic->Invalidate(TRUE);
        // This paint is made without a term and leaves no grey, so grey found later must come from
        // painting done after the term was set.
        Pump();
        // A new search term asks for the whole window, not yet painted.
        m_host.m_strTerm = "aaaa";
        const CRect pending(0, 80, 40, 120);
        m_pTopic->InvalidateRect(&pending, FALSE);
        VScroll(c.code);
        CRect update;
        m_pTopic->GetUpdateRect(&update, FALSE);
        // The waiting area moves with the pixels: 80 to 120 becomes 60 to 100 after a line down.
        // The update rectangle also takes in the uncovered band, so it is checked as a bound, and
        // before Pump paints and empties it.
        EXPECT_LE(update.top, pending.top + c.shift) << c.code;
        EXPECT_GE(update.bottom, pending.bottom + c.shift) << c.code;
        EXPECT_LE(update.left, pending.left);
        EXPECT_GE(update.right, pending.right);
        Pump();
        m_hb->Compose();
        // This is y 79 after the line down and 119 after the line up, in both cases the bottom
        // pixel row of a text row, where no ink covers the mark.
        EXPECT_EQ(Pixel(2, pending.top + c.shift + 19), kGrey) << c.code << ": the pending area was painted";
    }
}

TEST_F(TopicWindowTest, WheelScrollsThreeRowsANotch) {
    Load(std::vector<std::string>(50, "x"));
    // The distance travels as a signed number in the upper word. One notch is 120 and moves three
    // rows of 20 pixels.
    m_pTopic->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(VPos(), 60);
    m_pTopic->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 0);
    EXPECT_EQ(VPos(), 60) << "half a notch waits for the other half";
    m_pTopic->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 0);
    EXPECT_EQ(VPos(), 120);
    // Two notches in one message go back 120 pixels, from 120 to 0.
    m_pTopic->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 0);
    EXPECT_EQ(VPos(), 0);
}

TEST_F(TopicWindowTest, HorizontalScrollOnlyForWidePictures) {
    Load({"AAAA"});
    int minPos = 0;
    int maxPos = 0;
    m_pTopic->GetScrollRange(SB_HORZ, &minPos, &maxPos);
    EXPECT_EQ(maxPos, 0);
    WritePicture("wide.bmp", 400, 20);
    Load({"&(Bm:wide.bmp)", "AAAA"});
    m_pTopic->GetScrollRange(SB_HORZ, &minPos, &maxPos);
    // The picture's 400 pixels and 20 more make 420, of which the window shows 305, so 115 remain
    // to scroll.
    ASSERT_EQ(maxPos, 420 - kWidth);
    // In whole numbers a page is 305 * 9 / 10 = 274 and a line step 27. Each step starts where the
    // one before ended: 27, then 301 held to 115, back to 0, and 50 - 27 = 23 after the thumb.
    const int page = kWidth * 9 / 10;
    const struct {
        UINT code;
        UINT thumb;
        int to;
    } steps[] = {{SB_LINERIGHT, 0, page / 10}, {SB_PAGERIGHT, 0, 115}, {SB_LINERIGHT, 0, 115},
                 {SB_PAGELEFT, 0, 0},          {SB_THUMBTRACK, 50, 50}, {SB_LINELEFT, 0, 50 - page / 10},
                 {SB_BOTTOM, 0, 115},          {SB_TOP, 0, 0}};
    for (const auto& s : steps) {
        m_pTopic->SendMessage(WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(s.code), static_cast<WORD>(s.thumb)), 0);
        EXPECT_EQ(m_pTopic->GetScrollPos(SB_HORZ), s.to) << s.code;
    }
    m_pTopic->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 40), 0);
    Pump();
    m_hb->Compose();
    // The text is 32 pixels wide and is out of view after moving by 40. The picture starts at x 5
    // when unscrolled, so blue at 2 shows that it moved as well.
    EXPECT_EQ(Pixel(2, 52), kWhite) << "the text moved left by 40";
    EXPECT_EQ(Pixel(2, 20), RGB(0, 0, 200)) << "the picture too";
}

TEST_F(TopicWindowTest, RepaintBelowTheLastRowBeeps) {
    Load({"AAAA"});
    const int beeps = m_hb->BeepCount();
    // A range that begins on a row may run past the last one in silence. The beep comes when it
    // begins at 20, below the only row.
    m_pTopic->PaintRange(nullptr, 0, 0, 0, 200);
    EXPECT_EQ(m_hb->BeepCount(), beeps);
    m_pTopic->PaintRange(nullptr, 0, 0, 20, 200);
    EXPECT_EQ(m_hb->BeepCount(), beeps + 1);
}

TEST_F(TopicWindowTest, FirstPaintTakesTheHostsDrawer) {
    CTopicWnd topic;
    ASSERT_TRUE(topic.Create(WS_CHILD | WS_VISIBLE, CRect(310, 0, 600, 100), m_pParent.get(), 101));
    topic.SetTopicText("AAAA AAAA AAAA AAAA AAAA AAAA AAAA AAAA AAAA AAAA");
    // Without a drawer nothing can be measured, and the text counts as one row. The first paint
    // takes the drawer and lays out: 290 pixels less 5 hold seven words, and the other three need
    // a second row.
    EXPECT_EQ(topic.GetDrawer(), nullptr);
    EXPECT_EQ(topic.TotalRows(), 1) << "no drawer, no layout";
    topic.Invalidate(TRUE);
    Pump();
    EXPECT_EQ(topic.GetDrawer(), m_pDrawer.get());
    EXPECT_EQ(topic.TotalRows(), 2);
    m_hb->Compose();
    EXPECT_EQ(Pixel(312, 2), kBlack);
}

TEST_F(TopicWindowTest, LayoutAndPaintWithoutAWindow) {
    WritePicture("p.bmp", 30, 7, {0, 0, 200});
    // The canvas does not start white, so white at (60, 150), below the 107 pixels of text, shows
    // that painting fills the background itself.
    CCanvas canvas(300, 200, RGB(1, 2, 3));
    CTopicWnd topic;
    // Layout measures through the drawer, and no window is there to supply a DC, so one must be
    // attached before RecalcLayout.
    m_pDrawer->AttachDC(canvas.Dc());
    topic.SetDrawer(m_pDrawer.get());
    const std::string text = "AAAA AAAA AAAA AAAA AAAA AAAA AAAA AAAA\r\n&(Bm:p.bmp)\r\n&(Bt:a.wav)x\r\n" +
                             std::string(kHanzi) + "\r\n";
    ASSERT_TRUE(topic.SetTopicText(text.c_str()));
    topic.RecalcLayout(300, 200);
    const CObList* lines = topic.Lines();
    // The line break at the end of the text adds no empty fifth line.
    ASSERT_EQ(lines->GetCount(), 4);
    EXPECT_EQ(topic.TotalRows(), 5) << "295 pixels hold seven words";
    auto* picture = static_cast<CTopicLine*>(lines->GetAt(lines->FindIndex(1)));
    auto* button = static_cast<CTopicLine*>(lines->GetAt(lines->FindIndex(2)));
    // No child windows are made here, yet the picture is loaded, and its height of 7 + 20 and the
    // button's indent of 50 count in the layout just as they do in a window.
    EXPECT_EQ(picture->m_pWindow, nullptr);
    EXPECT_NE(picture->m_hPicture, nullptr);
    EXPECT_EQ(picture->m_nHeight, 27);
    EXPECT_EQ(picture->Level(), 0) << "a picture line is no large row, window or not";
    EXPECT_EQ(button->m_pWindow, nullptr);
    EXPECT_EQ(button->m_nIndent, 50);
    EXPECT_EQ(topic.RowsHeight(0, topic.TotalRows()), 20 + 20 + 27 + 20 + 20);

    topic.PaintRange(CDC::FromHandle(canvas.Dc()), 0, 0, 0, 200);
    EXPECT_EQ(canvas.At(2, 2), kBlack);
    EXPECT_EQ(canvas.At(2, 22), kBlack) << "the second row";
    // The last line starts at 20 + 20 + 27 + 20 = 87, below the two text rows, the picture and the
    // button.
    EXPECT_EQ(canvas.At(0, 87 + 5), kBlack) << "the character's left column";
    EXPECT_EQ(canvas.At(6, 87 + 2), kWhite);
    EXPECT_EQ(canvas.At(60, 150), kWhite) << "the background";
    m_pDrawer->DetachDC(canvas.Dc());
}

}  // namespace

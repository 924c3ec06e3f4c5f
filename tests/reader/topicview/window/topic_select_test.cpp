// Selecting with the mouse: the rows and columns a drag selects, the text
// with its CR LF, the inverted pixels, clicks, and the focus notification.
// Lower-case letters have no ink in the hand-made font, so selected text
// shows black and the rest white.
#include "topic_window_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST_F(TopicWindowTest, DragAcrossThreeRowsSelectsAndInverts) {
    std::vector<std::string> lines{"ab cd ef", "ghij", "klmn"};
    for (int i = 0; i < 20; ++i) lines.push_back("x");
    Load(lines);
    m_hb->Drag(POINT{20, 10}, POINT{12, 50});
    Pump();
    EXPECT_EQ(std::string(m_pTopic->SelectedText()), " cd ef\r\nghij\r\nk\r\n");
    const CTopicSelection& s = m_pTopic->Selection();
    EXPECT_TRUE(s.m_bActive);
    EXPECT_EQ(s.m_nStartRow, 0);
    EXPECT_EQ(s.m_nEndRow, 2);
    EXPECT_EQ(s.m_nStartColumn, 2);
    EXPECT_EQ(s.m_nEndColumn, 1);
    m_hb->Compose();
    const struct {
        int x;
        int y;
        COLORREF colour;
    } pixels[] = {
        {10, 5, kWhite}, {30, 5, kBlack}, {63, 19, kBlack}, {70, 5, kWhite},  // the rest of the first row
        {0, 25, kBlack}, {31, 25, kBlack}, {40, 25, kWhite},                  // the whole second row
        {4, 45, kBlack}, {12, 45, kWhite},                                    // the start of the third
        {4, 65, kWhite},
    };
    for (const auto& p : pixels) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;

    // Scrolling repaints only part of the window; the text keeps every row.
    VScroll(SB_LINEDOWN);
    Pump();
    EXPECT_EQ(std::string(m_pTopic->SelectedText()), " cd ef\r\nghij\r\nk\r\n");
    m_hb->Compose();
    EXPECT_EQ(Pixel(0, 5), kBlack) << "the second row moved to the top";

    m_pTopic->RecalcLayout(0, 0);
    EXPECT_TRUE(m_pTopic->SelectedText().IsEmpty()) << "a layout drops the selection";
    EXPECT_FALSE(m_pTopic->Selection().m_bActive);
}

// Rows beside a picture share its band: a selection from one of them to
// below the picture must be painted, and cleared, down to its last row.
TEST_F(TopicWindowTest, SelectionFromBesideAPictureToBelowItPaintsAndClearsWholly) {
    WritePicture("p.bmp", 100, 47, {0, 0, 200});
    Load({"&(Bm:p.bmp)" + Words(20, "xxxx"), "xxxx"});
    ASSERT_EQ(m_pTopic->TotalRows(), 6);
    m_pTopic->MakeSelection(CPoint(126, 30), CPoint(16, 90));
    Pump();
    const CTopicSelection& s = m_pTopic->Selection();
    ASSERT_TRUE(s.m_bActive);
    EXPECT_EQ(s.m_nStartRow, 1);
    EXPECT_EQ(s.m_nEndRow, 4);
    EXPECT_EQ(std::string(m_pTopic->SelectedText()),
              "xx xxxx xxxx xxxx \r\nxxxx xxxx xxxx xxxx \r\nxxxx xxxx xxxx xxxx \r\nxx\r\n");
    const std::vector<COLORREF> selected = Screen();
    const struct {
        int x;
        int y;
        COLORREF colour;
    } pixels[] = {
        {120, 5, kWhite}, {120, 25, kWhite}, {130, 25, kBlack},  // the first row is not selected, the second from x 126
        {120, 45, kBlack}, {5, 65, kBlack},  {155, 65, kBlack},  // the third beside the picture, the fourth below it
        {5, 85, kBlack},   {20, 85, kWhite}, {5, 105, kWhite},   // the start of the fifth, nothing of the next line
        {50, 30, RGB(0, 0, 200)},                                // the picture is left alone
    };
    for (const auto& p : pixels) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    m_pTopic->Invalidate(TRUE);
    Pump();
    EXPECT_EQ(Screen(), selected) << "a full repaint shows the same selection";

    m_pTopic->ClearSelection();
    Pump();
    const std::vector<COLORREF> cleared = Screen();
    for (const auto& p : pixels)
        EXPECT_EQ(Pixel(p.x, p.y), p.x == 50 ? p.colour : kWhite) << "cleared: " << p.x << "," << p.y;
    m_pTopic->Invalidate(TRUE);
    Pump();
    EXPECT_EQ(Screen(), cleared);
}

TEST_F(TopicWindowTest, DragDirectionDoesNotMatter) {
    Load({"ab cd ef", "ghij"});
    m_hb->Drag(POINT{12, 5}, POINT{40, 5});
    Pump();
    const std::string forward(m_pTopic->SelectedText());
    EXPECT_EQ(forward, "b cd\r\n");
    m_hb->Drag(POINT{40, 5}, POINT{12, 5});
    Pump();
    EXPECT_EQ(std::string(m_pTopic->SelectedText()), forward);
    m_hb->Compose();
    EXPECT_EQ(Pixel(4, 5), kWhite) << "the previous selection is gone, only one shows";
    EXPECT_EQ(Pixel(20, 5), kBlack);
    // From below to above across rows: the upper point starts.
    m_hb->Drag(POINT{16, 25}, POINT{8, 5});
    Pump();
    EXPECT_EQ(std::string(m_pTopic->SelectedText()), "b cd ef\r\ngh\r\n");
}

TEST_F(TopicWindowTest, DragEndingInsideAChineseCharacterIncludesIt) {
    std::string text;
    for (int i = 0; i < 4; ++i) text += kHanzi;
    Load({text});
    m_hb->Drag(POINT{1, 5}, POINT{28, 5});
    Pump();
    EXPECT_EQ(std::string(m_pTopic->SelectedText()), text.substr(0, 4) + "\r\n");
    EXPECT_EQ(m_pTopic->Selection().m_nEndColumn, 4);
}

TEST_F(TopicWindowTest, SelectionOutsideTheRowsIsNotMade) {
    Load({"ab", "cd"});
    m_pTopic->MakeSelection(CPoint(5, 0), CPoint(10, 30));
    EXPECT_FALSE(m_pTopic->Selection().m_bActive) << "y 0 lies at the first row's top";
    EXPECT_TRUE(m_pTopic->SelectedText().IsEmpty());
    m_pTopic->MakeSelection(CPoint(5, 5), CPoint(10, 190));
    EXPECT_EQ(std::string(m_pTopic->SelectedText()), "ab\r\nc\r\n") << "below the last row is the last row";
    m_pTopic->ClearSelection();
    EXPECT_TRUE(m_pTopic->SelectedText().IsEmpty());
    Pump();
    m_hb->Compose();
    EXPECT_EQ(Pixel(2, 5), kWhite) << "clearing repaints the rows";
}

TEST_F(TopicWindowTest, ClickSelectsNothingAndIsHandedOn) {
    Load({"ab cd", "ef"});
    m_hb->Drag(POINT{2, 5}, POINT{30, 25});
    Pump();
    ASSERT_FALSE(m_pTopic->SelectedText().IsEmpty());
    m_hb->Click(POINT{30, 5});
    Pump();
    EXPECT_TRUE(m_pTopic->SelectedText().IsEmpty());
    EXPECT_FALSE(m_pTopic->Selection().m_bActive);
    EXPECT_EQ(m_pTopic->m_nClicks, 1);
    m_hb->Compose();
    EXPECT_EQ(Pixel(10, 5), kWhite);
}

TEST_F(TopicWindowTest, FocusIsReportedToTheParent) {
    Load({"ab"});
    m_pParent->m_commands.clear();
    m_pTopic->SetFocus();
    Pump();
    ASSERT_EQ(m_pParent->m_commands.size(), 1u);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(m_pParent->m_commands[0].first)), 100);
    EXPECT_EQ(HIWORD(static_cast<DWORD>(m_pParent->m_commands[0].first)), CTopicWnd::kNotifySetFocus);
    EXPECT_EQ(m_pTopic->SendMessage(WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

}  // namespace

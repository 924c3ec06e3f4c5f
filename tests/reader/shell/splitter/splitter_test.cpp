// The splitter in a frame on the headless screen with a compiled book:
// creation, view modes, the active pane and Tab, dragging the bar, choosing
// entries, next and previous topic, and the history entries written.
#include "splitter_fixture.h"

#include "shell/profile.h"
#include "shell/tavrin_view.h"

#include <platform/headless/headless_backend.h>
#include <platform/kernel/memory.h>

#include <cstring>
#include <string>

namespace splitter_test {
namespace {

std::string BarText(CWnd& bar) {
    CString text;
    bar.GetWindowText(text);
    return static_cast<LPCSTR>(text);
}

std::string RowText(CTopicWnd& topic, int row) {
    char buffer[256] = {};
    if (!topic.RowText(row, buffer, sizeof buffer)) return "<none>";
    return buffer;
}

CRect RectInParent(CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    w.GetParent()->ScreenToClient(&r);
    return r;
}

TEST_F(SplitterTest, CreationBuildsBothPanesAndMakesTheTopicPaneActive) {
    EXPECT_EQ(ColumnWidth(0), 200);
    ASSERT_NE(Splitter().m_pContentView, nullptr);
    ASSERT_NE(Splitter().m_pTopicView, nullptr);
    EXPECT_EQ(static_cast<CWnd*>(Splitter().m_pContentView), Splitter().GetPane(0, 0));
    EXPECT_EQ(static_cast<CWnd*>(Splitter().m_pTopicView), Splitter().GetPane(0, 1));
    EXPECT_EQ(BarText(Splitter().m_wndBookBar), "BookName");
    EXPECT_EQ(BarText(Splitter().m_wndTopicBar), "");
    EXPECT_EQ(Content().GetDlgCtrlID(), 4096);
    EXPECT_EQ(Topic().GetDlgCtrlID(), 4097);
    EXPECT_EQ(Splitter().m_wndBookBar.GetDlgCtrlID(), 4098);
    EXPECT_EQ(Splitter().m_wndTopicBar.GetDlgCtrlID(), 4099);
    EXPECT_EQ(RectInParent(Content()).top, 20);
    EXPECT_EQ(RectInParent(Topic()).top, 20);
    EXPECT_EQ(RectInParent(Splitter().m_wndBookBar).Height(), 20);
    EXPECT_TRUE(Splitter().m_bTopicActive);
    EXPECT_EQ(CWnd::GetFocus(), &Topic());
    EXPECT_EQ(Splitter().m_nLastShownRow, -1);
}

TEST_F(SplitterTest, TheFirstWidthComesFromTheProfileElseAThirdOfTheClient) {
    ASSERT_TRUE(WriteIniString("Settings", "ContentWidth", "150"));
    MakeFrame(0);
    EXPECT_EQ(ColumnWidth(0), 150);
    EXPECT_EQ(Splitter().m_nContentWidth, 150);
    for (const char* value : {"0", "-5"}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(WriteIniString("Settings", "ContentWidth", value));
        MakeFrame(0);
        CRect client;
        m_pFrame->GetClientRect(&client);
        EXPECT_EQ(ColumnWidth(0), client.Width() / 3);
    }
}

TEST_F(SplitterTest, ViewModesSetTheWidthsAndTheActivePane) {
    const int full = SplitterWidth();
    Splitter().ShowTopicOnly();
    EXPECT_EQ(ColumnWidth(0), 0);
    EXPECT_TRUE(Splitter().m_bTopicActive);
    EXPECT_TRUE(Splitter().OneColumnHidden());
    EXPECT_EQ(Splitter().m_nContentWidth, 200);

    Splitter().ShowContentOnly();
    EXPECT_EQ(ColumnWidth(0), full);
    EXPECT_FALSE(Splitter().m_bTopicActive);
    EXPECT_EQ(CWnd::GetFocus(), &Content());
    EXPECT_EQ(Splitter().m_nContentWidth, 200) << "neither 0 nor the full width is remembered";

    Splitter().ShowContentAndTopic();
    EXPECT_EQ(ColumnWidth(0), 200);
    EXPECT_FALSE(Splitter().OneColumnHidden());

    // Topic only from the content pane hands the focus to the topic window.
    Splitter().ShowTopicOnly();
    EXPECT_TRUE(Splitter().m_bTopicActive);
    EXPECT_EQ(CWnd::GetFocus(), &Topic());
}

TEST_F(SplitterTest, OneColumnIsHiddenAtNinePixelsButNotAtTen) {
    const int full = SplitterWidth();
    const struct {
        int width0;
        bool hidden;
    } cases[] = {{9, true}, {10, false}, {full - 10, false}, {full - 9, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width0);
        Splitter().SetColumnInfo(0, c.width0, 0);
        Splitter().RecalcLayout();
        ASSERT_EQ(ColumnWidth(0), c.width0);
        EXPECT_EQ(Splitter().OneColumnHidden() != 0, c.hidden);
    }
}

TEST_F(SplitterTest, TabTogglesThePanesOrSwitchesBetweenTheSinglePanes) {
    Key(VK_TAB);
    EXPECT_FALSE(Splitter().m_bTopicActive);
    EXPECT_EQ(CWnd::GetFocus(), &Content());
    Key(VK_TAB);
    EXPECT_TRUE(Splitter().m_bTopicActive);
    EXPECT_EQ(CWnd::GetFocus(), &Topic());

    Splitter().ShowTopicOnly();
    Key(VK_TAB);  // topic pane alone: content only
    EXPECT_EQ(ColumnWidth(0), SplitterWidth());
    EXPECT_FALSE(Splitter().m_bTopicActive);
    Key(VK_TAB);  // content pane alone: topic only
    EXPECT_EQ(ColumnWidth(0), 0);
    EXPECT_TRUE(Splitter().m_bTopicActive);
}

TEST_F(SplitterTest, TheFocusOfTheFrameGoesToTheActivePane) {
    Key(VK_TAB);
    m_pFrame->SetFocus();
    m_pBackend->PumpUntilIdle();
    EXPECT_EQ(CWnd::GetFocus(), &Content());
    Topic().SetFocus();  // a click in the topic window, say
    EXPECT_TRUE(Splitter().m_bTopicActive);
}

TEST_F(SplitterTest, DraggingTheBarRemembersOnlyWidthsAwayFromTheEdges) {
    const int full = SplitterWidth();
    auto dragTo = [&](int x) {
        const CRect bar = Splitter().GetColumnBarRect(0);
        ASSERT_FALSE(bar.IsRectEmpty());
        // The bar's left edge goes to x, so the content pane becomes x wide.
        const POINT grip = bar.CenterPoint();
        const POINT from = OnScreen(Splitter(), grip);
        const POINT to = OnScreen(Splitter(), POINT{x + (grip.x - bar.left), grip.y});
        m_pBackend->Drag(from, to);
        m_pBackend->PumpUntilIdle();
    };
    const struct {
        int x;
        int remembered;
    } cases[] = {{150, 150}, {10, 150}, {120, 120}, {full - 8, 120}, {full - 20, full - 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        Splitter().ShowContentAndTopic();  // bring the bar back after an edge
        m_pBackend->PumpUntilIdle();
        dragTo(c.x);
        EXPECT_EQ(Splitter().m_nContentWidth, c.remembered);
    }
}

class BookSplitterTest : public SplitterTest {
protected:
    void SetUp() override {
        SplitterTest::SetUp();
        OpenBook(PoemBookSources());
    }
    void Choose(int row) {
        Content().SetCurSel(row);
        Splitter().ChooseSelectedEntry();
        m_pBackend->PumpUntilIdle();
    }
};

TEST_F(BookSplitterTest, ChoosingAnEntryShowsItsTopicUnderItsPathTitle) {
    ASSERT_EQ(Content().GetCount(), 3);  // Poems, Essays, Appendix
    Choose(1);
    EXPECT_EQ(RowText(Topic(), 0), "Essays");
    EXPECT_EQ(BarText(Splitter().m_wndTopicBar), "Essays");
    EXPECT_EQ(std::string(m_pDoc->m_strTopicKey), "201");
    EXPECT_EQ(m_pFrame->m_strLastNotified, "201");
    EXPECT_EQ(Content().m_nCurrentRow, 1);
    EXPECT_EQ(std::string(Content().m_strCurrentKey), "201");
    EXPECT_EQ(Splitter().m_nLastShownRow, 1);
    EXPECT_EQ(m_pFrame->HistoryText(), "") << "nothing was left yet";

    // Markup commands are not shown as text in the plain rows.
    Content().ToggleNode(Content().NodeOfRow(0), 0);
    Choose(2);  // River
    EXPECT_EQ(RowText(Topic(), 0), "The river flows east");
    EXPECT_EQ(BarText(Splitter().m_wndTopicBar), "Poems | River");

    // A heading shows an empty topic and is no current row.
    Choose(0);
    EXPECT_EQ(Topic().TotalRows(), 1);
    EXPECT_EQ(RowText(Topic(), 0), "");
    EXPECT_EQ(Content().m_nCurrentRow, -1);
}

TEST_F(BookSplitterTest, HistoryEntriesRecordTheTopicLeftAndItsReadingPosition) {
    Content().ToggleNode(Content().NodeOfRow(0), 0);  // Poems, Moon, River, Essays, Appendix
    Choose(3);                                       // Essays
    Choose(4);                                       // Appendix: Essays is left
    EXPECT_EQ(m_pFrame->HistoryText(), "\tpoems.dat\tEssays\t(ID=201) Pos=0; ");

    Choose(1);  // Moon: 60 rows, scrolls
    int minPos = 0;
    int maxPos = 0;
    Topic().GetScrollRange(SB_VERT, &minPos, &maxPos);
    ASSERT_GT(maxPos, 60);
    for (int i = 0; i < 3; ++i) Topic().SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    Choose(2);  // River: Moon is left three rows (of 20 pixels) down
    const std::string expected = "\tpoems.dat\tEssays\t(ID=201) Pos=0; \tpoems.dat\tAppendix\t(ID=301) Pos=0; "
                                 "\tpoems.dat\tPoems | Moon\t(ID=101) Pos=60/" +
                                 std::to_string(maxPos) + "; ";
    EXPECT_EQ(m_pFrame->HistoryText(), expected);
}

TEST_F(BookSplitterTest, ChoosingTheSameEntryTwiceWritesOneEntryForTheFirstViewing) {
    Choose(1);
    Choose(1);
    EXPECT_EQ(m_pFrame->HistoryText(), "\tpoems.dat\tEssays\t(ID=201) Pos=0; ");
}

TEST_F(BookSplitterTest, AFullHistoryBlockDropsTheNewEntry) {
    const std::string entry = "\tpoems.dat\tEssays\t(ID=201) Pos=0; ";
    // The block keeps its terminating NUL, so the text stays below 61440.
    const struct {
        size_t filler;
        bool appended;
    } cases[] = {{kHistoryBlockSize - entry.size() - 1, true}, {kHistoryBlockSize - entry.size(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filler);
        auto* block = static_cast<char*>(GlobalLock(m_pFrame->m_hHistory));
        std::memset(block, 0, kHistoryBlockSize);
        std::memset(block, 'x', c.filler);
        GlobalUnlock(m_pFrame->m_hHistory);
        Splitter().m_nLastShownRow = -1;
        Choose(1);
        Choose(2);  // Essays is left
        EXPECT_EQ(m_pFrame->HistoryText(), std::string(c.filler, 'x') + (c.appended ? entry : ""));
    }
}

TEST_F(BookSplitterTest, ShowTopicFindsAnEntryByKeyEvenInAClosedBranch) {
    ASSERT_TRUE(Splitter().ShowTopic("202", -1));
    EXPECT_EQ(RowText(Topic(), 0), "Reading");
    EXPECT_EQ(BarText(Splitter().m_wndTopicBar), "Essays | On Reading");
    EXPECT_EQ(std::string(Content().m_strCurrentKey), "202");
    EXPECT_EQ(Content().m_nCurrentRow, 1) << "the row of its visible ancestor";

    // No entry has the key: nothing changes.
    EXPECT_FALSE(Splitter().ShowTopic("999", -1));
    EXPECT_EQ(RowText(Topic(), 0), "Reading");
    EXPECT_EQ(BarText(Splitter().m_wndTopicBar), "Essays | On Reading");
    EXPECT_EQ(std::string(Content().m_strCurrentKey), "202");
}

TEST_F(BookSplitterTest, AKeyMissingFromTheIndexShowsAnEmptyTopic) {
    // Row 2 is Appendix; the key given is not in the book's index.
    ASSERT_TRUE(Splitter().ShowTopic("777", 2));
    EXPECT_EQ(Topic().TotalRows(), 1);
    EXPECT_EQ(RowText(Topic(), 0), "");
    EXPECT_EQ(BarText(Splitter().m_wndTopicBar), "Appendix");
}

TEST_F(BookSplitterTest, NextAndPreviousTopicStopAtTheEndsAndOpenClosedBranches) {
    // No selection: previous takes the last row.
    Splitter().PreviousTopic();
    m_pBackend->PumpUntilIdle();
    EXPECT_EQ(Content().GetCurSel(), 2);
    EXPECT_EQ(RowText(Topic(), 0), "Appendix");
    // Next on the last row does nothing.
    Splitter().NextTopic();
    EXPECT_EQ(Content().GetCurSel(), 2);
    EXPECT_EQ(m_pFrame->HistoryText(), "");
    // Previous into a closed branch opens it and lands on its last child.
    Splitter().PreviousTopic();
    m_pBackend->PumpUntilIdle();
    EXPECT_EQ(Content().GetCount(), 4);
    EXPECT_EQ(Content().GetCurSel(), 2);
    EXPECT_EQ(RowText(Topic(), 0), "Reading");
    // Previous into the closed heading above lands on its last child.
    Content().SetCurSel(1);
    Splitter().PreviousTopic();
    m_pBackend->PumpUntilIdle();
    EXPECT_EQ(Content().GetCount(), 6) << "Poems opened";
    EXPECT_EQ(Content().GetCurSel(), 2);
    EXPECT_EQ(RowText(Topic(), 0), "The river flows east");
    // Previous on row 0 does nothing.
    Content().SetCurSel(0);
    const std::string history = m_pFrame->HistoryText();
    Splitter().PreviousTopic();
    EXPECT_EQ(Content().GetCurSel(), 0);
    EXPECT_EQ(m_pFrame->HistoryText(), history);
    // Next opens nothing that is open and shows the next row.
    Splitter().NextTopic();
    m_pBackend->PumpUntilIdle();
    EXPECT_EQ(Content().GetCurSel(), 1);
    EXPECT_EQ(RowText(Topic(), 0), "Moon line 1");
}

TEST_F(BookSplitterTest, InContentOnlyModeChoosingSwitchesToTopicOnly) {
    Splitter().ShowContentOnly();
    Content().SetCurSel(1);
    Key(VK_RETURN);  // the posted Tab is handled by the pump
    EXPECT_EQ(RowText(Topic(), 0), "Essays");
    EXPECT_EQ(ColumnWidth(0), 0);
    EXPECT_TRUE(Splitter().m_bTopicActive);
    Key(VK_TAB);
    EXPECT_EQ(ColumnWidth(0), SplitterWidth());
    EXPECT_FALSE(Splitter().m_bTopicActive);
}

TEST_F(BookSplitterTest, KeysOfTheActiveTopicPaneScrollIt) {
    Content().ToggleNode(Content().NodeOfRow(0), 0);
    Choose(1);  // Moon
    if (!Splitter().m_bTopicActive) Key(VK_TAB);
    ASSERT_TRUE(Splitter().m_bTopicActive);
    int minPos = 0;
    int maxPos = 0;
    Topic().GetScrollRange(SB_VERT, &minPos, &maxPos);
    // Positions are document pixels: a line is a 20-pixel row.
    const int page = Topic().RowsPerPage() * CTopicWnd::kRowUnit;
    ASSERT_GT(page, CTopicWnd::kRowUnit);
    const struct {
        UINT key;
        int position;
    } steps[] = {{VK_DOWN, 20}, {VK_DOWN, 40}, {VK_UP, 20},         {VK_NEXT, 20 + page},
                 {VK_END, maxPos}, {VK_PRIOR, maxPos - page}, {VK_HOME, 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.key);
        Key(s.key);
        EXPECT_EQ(Topic().GetScrollPos(SB_VERT), s.position);
    }
    // The same keys do not scroll it while the content pane is active.
    Key(VK_TAB);
    ASSERT_FALSE(Splitter().m_bTopicActive);
    Key(VK_END);
    EXPECT_EQ(Topic().GetScrollPos(SB_VERT), 0);
}

TEST_F(BookSplitterTest, EnterAndSpaceInTheContentPane) {
    // Filling the tree gave the content list the focus.
    ASSERT_FALSE(Splitter().m_bTopicActive);
    Content().SetCurSel(0);
    Key(VK_SPACE);
    EXPECT_EQ(Content().GetCount(), 5) << "Poems opened";
    Content().SetCurSel(1);
    Key(VK_RETURN);
    EXPECT_EQ(RowText(Topic(), 0), "Moon line 1");
    EXPECT_EQ(BarText(Splitter().m_wndTopicBar), "Poems | Moon");
}

TEST_F(BookSplitterTest, ClearingTheTopicTitleEmptiesTheBar) {
    Choose(1);
    Splitter().ClearTopicTitle();
    m_pBackend->PumpUntilIdle();
    EXPECT_EQ(BarText(Splitter().m_wndTopicBar), "");
    EXPECT_EQ(RectInParent(Splitter().m_wndTopicBar).Height(), 20);
}

TEST_F(BookSplitterTest, ABookmarkEntryIsTheCommentAndTheCurrentTopicsTail) {
    EXPECT_FALSE(Splitter().AddBookmarkEntry("none yet"));
    Choose(1);
    ASSERT_TRUE(Splitter().AddBookmarkEntry("read again"));
    const auto* text = static_cast<const char*>(GlobalLock(m_pFrame->m_hBookmarks));
    EXPECT_STREQ(text, "read again\tpoems.dat\tEssays\t(ID=201) Pos=0; ");
    GlobalUnlock(m_pFrame->m_hBookmarks);
}

}  // namespace
}  // namespace splitter_test

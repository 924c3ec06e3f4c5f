// Reading goes on where it stopped: the next start shows the last book's
// topic at its scroll position with the contents opened down to it; a book
// whose contents lost the topic, or another book named at start, starts
// without one.  Also where the open dialog starts, and the stored value's
// format on its own.
#include "frame_fixture.h"

#include <shell/reading_position.h>
#include <shell/tavrin_doc.h>

#include <platform/framework/file_dialog.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace frame_test;
namespace fs = std::filesystem;

namespace {

// "Poems" > "Songs" > "Long Song" (key 301, long enough to scroll), then
// "About" (201) at the top level.  With lostKey the long song's key is
// another one, as in a later edition of the book.
std::string NestedBook(const fs::path& dir, const std::string& name, bool lostKey = false) {
    const fs::path source = dir / (name + "-src");
    fs::create_directories(source / "topics");
    const std::string key = lostKey ? "302" : "301";
    std::ofstream(source / "book.toml")
        << "name = \"Nested\"\n"
           "[[contents]]\nlevel = 1\ntitle = \"Poems\"\nkey = \"0\"\n"
           "[[contents]]\nlevel = 2\ntitle = \"Songs\"\nkey = \"0\"\n"
           "[[contents]]\nlevel = 3\ntitle = \"Long Song\"\nkey = \""
        << key
        << "\"\n"
           "[[contents]]\nlevel = 1\ntitle = \"About\"\nkey = \"201\"\n";
    std::ofstream song(source / "topics" / (key + ".txt"));
    for (int line = 1; line <= 200; ++line) song << "Verse " << line << "\n";
    song.close();
    std::ofstream(source / "topics" / "201.txt") << "About the book.";
    const std::string base = (dir / name).string();
    EXPECT_EQ(RunTool({MKBOOK_TOOL, source.string(), base}), 0);
    return base + ".dat";
}

class ResumeReading : public ReaderTest {
protected:
    // Scripts the reading: opens the two branches, shows the long song and
    // scrolls it down two pages; m_nRead is the position reached.
    void ReadLongSong() {
        hb->Run([&] { ClickNow(RowPoint(0)); });
        hb->Key(VK_SPACE);
        hb->Run([&] { ClickNow(RowPoint(1)); });
        hb->Key(VK_SPACE);
        hb->Run([&] {
            EXPECT_EQ(RowCount(), 4);
            DoubleClickNow(RowPoint(2));
        });
        hb->Run([&] {
            EXPECT_EQ(TopicBarText(), "Poems | Songs | Long Song");
            CTopicWnd& topic = frame->m_wndSplitter.m_wndTopic;
            topic.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
            topic.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
            m_nRead = topic.GetScrollPos(SB_VERT);
            EXPECT_GT(m_nRead, 0);
        });
    }

    int ScrollPosition() { return frame->m_wndSplitter.m_wndTopic.GetScrollPos(SB_VERT); }
    const CContentNode* CurrentNode() { return frame->m_wndSplitter.m_wndContent.m_pCurrentNode; }

    int m_nRead = 0;

    // What a start without a stored topic shows: the top level, no topic.
    void ExpectNoTopic(const char* what) {
        EXPECT_EQ(TopicBarText(), "") << what;
        EXPECT_EQ(CurrentNode(), nullptr) << what;
        EXPECT_EQ(RowCount(), 2) << what << ": the branches stay closed";
        EXPECT_EQ(ScrollPosition(), 0) << what;
    }
};

TEST_F(ResumeReading, NextStartShowsTheSameTopicAtTheSamePlaceWithTheTreeOpenedToIt) {
    WriteSetting("LastBookName", NestedBook(dir, "nested"));
    Start();
    ReadLongSong();
    RunScript();
    const int position = m_nRead;

    app.reset();
    Start();
    hb->Run([&] {
        EXPECT_EQ(TopicBarText(), "Poems | Songs | Long Song");
        EXPECT_EQ(ScrollPosition(), position);
        CContentList& list = frame->m_wndSplitter.m_wndContent;
        ASSERT_EQ(RowCount(), 4) << "both branches above the topic are open";
        EXPECT_EQ(std::string(CContentList::Title(list.NodeOfRow(2))), "Long Song");
        EXPECT_EQ(SelectedRow(), 2);
        EXPECT_EQ(list.m_nCurrentRow, 2);
        EXPECT_EQ(CurrentNode(), list.NodeOfRow(2));
        char row[64] = {};
        ASSERT_TRUE(frame->m_wndSplitter.m_wndTopic.RowText(0, row, static_cast<int>(sizeof row)));
        EXPECT_STREQ(row, "Verse 1");
        EXPECT_EQ(std::string(frame->m_wndSplitter.GetTavrinDoc()->m_strTopicKey), "301");
    });
    // The topic counts as shown: choosing another entry records it in the
    // history, with its position.
    hb->Run([&] { DoubleClickNow(RowPoint(3)); });
    hb->Run([&] {
        EXPECT_EQ(TopicBarText(), "About");
        EXPECT_EQ(HistoryText().find("\tnested.dat\tPoems | Songs | Long Song\t(ID=301) Pos=" + std::to_string(position)),
                  0u)
            << HistoryText();
    });
    RunScript();
}

TEST_F(ResumeReading, BookWhoseContentsLostTheTopicStartsWithoutOne) {
    const std::string book = NestedBook(dir, "nested");
    WriteSetting("LastBookName", book);
    Start();
    ReadLongSong();
    RunScript();

    app.reset();
    NestedBook(dir, "nested", true);
    Start();
    hb->Run([&] { ExpectNoTopic("the key is gone"); });
    RunScript();
}

TEST_F(ResumeReading, OnlyTheLastBookResumes) {
    const std::string last = NestedBook(dir, "nested");
    const std::string other = NestedBook(dir, "other");  // has the same topic key
    WriteSetting("LastBookName", last);
    Start();
    ReadLongSong();
    RunScript();

    // Named on the command line: the last book itself resumes, another does not.
    app.reset();
    CTavrinDoc::SetStartupBook(last.c_str());
    Start();
    hb->Run([&] { EXPECT_EQ(TopicBarText(), "Poems | Songs | Long Song"); });
    RunScript();

    app.reset();
    CTavrinDoc::SetStartupBook(other.c_str());
    Start();
    hb->Run([&] { ExpectNoTopic("another book named at start"); });
    RunScript();

    // That book was closed without a topic, so the next start shows none.
    app.reset();
    Start();
    EXPECT_EQ(frame->BookPath(), other);
    hb->Run([&] { ExpectNoTopic("the last book was left without a topic"); });
    RunScript();
}

TEST_F(ResumeReading, OpeningAnotherBookStoresWhereTheFirstWasRead) {
    const std::string first = NestedBook(dir, "nested");
    const std::string second = NestedBook(dir, "other");
    WriteSetting("LastBookName", first);
    Start();
    ReadLongSong();
    hb->Run([&] { ASSERT_NE(app->OpenDocumentFile(second.c_str()), nullptr); });
    hb->Run([&] {
        shell::ReadingPosition stored;
        ASSERT_TRUE(shell::LoadReadingPosition(&stored));
        EXPECT_EQ(stored.book, first);
        EXPECT_EQ(stored.key, "301");
        EXPECT_EQ(stored.pathTitle, "Poems | Songs | Long Song");
        EXPECT_EQ(stored.scroll, m_nRead);
        EXPECT_GE(stored.range, m_nRead);
        // The run ends without closing its window, as if it were killed.
        PostQuitMessage(0);
    });
    app->Run();

    // The first book is no longer the last one, so even named at start it
    // shows no topic, though the stored one is its own.
    app.reset();
    CTavrinDoc::SetStartupBook(first.c_str());
    Start();
    hb->Run([&] { ExpectNoTopic("the first book is no longer the last"); });
    RunScript();
}

// The open command starts in the folder of the last book, not in the folder
// the program was started from.
TEST_F(ResumeReading, OpenDialogStartsInTheLastBooksFolder) {
    fs::create_directories(dir / "shelf");
    WriteSetting("LastBookName", NestedBook(dir / "shelf", "nested"));
    Start();
    std::string shown;
    hb->Key('O', false, true);
    hb->Run([&] {
        HWND dialog = GetActiveWindow();
        ASSERT_NE(GetDlgItem(dialog, kFileDlgNameEdit), nullptr);
        shown = WindowText(GetDlgItem(dialog, kFileDlgFolderText));
    });
    hb->Key(VK_ESCAPE);
    RunScript();
    // A long folder shows as "..." and its end.
    const std::string wanted = (dir / "shelf").string();
    const std::string tail = shown.rfind("...", 0) == 0 ? shown.substr(3) : shown;
    EXPECT_FALSE(tail.empty());
    EXPECT_TRUE(wanted.size() >= tail.size() && wanted.compare(wanted.size() - tail.size(), tail.size(), tail) == 0)
        << "shows " << shown;
}

TEST(ReadingPositionValue, WrittenValuesReadBackAndOthersAreRefused) {
    struct Case {
        const char* what;
        std::string value;
        bool valid;
        int scroll, range;
        const char* key;
        const char* title;
    };
    const Case cases[] = {
        {"whole", "40/900\t301\tPoems | Long Song", true, 40, 900, "301", "Poems | Long Song"},
        {"empty title, its TAB dropped", "0/0\t7", true, 0, 0, "7", ""},
        {"Chinese title", "1/2\tk\t\xCC\xC6\xCA\xAB", true, 1, 2, "k", "\xCC\xC6\xCA\xAB"},
        {"empty", "", false, 0, 0, "", ""},
        {"no key", "1/2\t\tTitle", false, 0, 0, "", ""},
        {"no range", "12\t301\tT", false, 0, 0, "", ""},
        {"negative scroll", "-1/5\t301\tT", false, 0, 0, "", ""},
        {"number with junk", "1x/5\t301\tT", false, 0, 0, "", ""},
        {"number too long", "99999999999/5\t301\tT", false, 0, 0, "", ""},
        {"key too long", "1/2\t" + std::string(29, 'k') + "\tT", false, 0, 0, "", ""},
        {"control byte in the title", "1/2\t301\tA\rB", false, 0, 0, "", ""},
        {"title too long", "1/2\t301\t" + std::string(1024, 't'), false, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        shell::ReadingPosition where;
        EXPECT_EQ(shell::ParseTopicValue(c.value, &where), c.valid) << c.what;
        if (!c.valid) continue;
        EXPECT_EQ(where.scroll, c.scroll) << c.what;
        EXPECT_EQ(where.range, c.range) << c.what;
        EXPECT_EQ(where.key, c.key) << c.what;
        EXPECT_EQ(where.pathTitle, c.title) << c.what;
        shell::ReadingPosition again;
        EXPECT_TRUE(shell::ParseTopicValue(shell::FormatTopicValue(where), &again)) << c.what;
        EXPECT_EQ(again.key, where.key) << c.what;
    }
}

TEST(ReadingPositionValue, ScrollIsRescaledToTheCurrentRange) {
    struct Case {
        int scroll, range, currentMax, expected;
    };
    for (const Case& c : {Case{100, 400, 400, 100}, Case{100, 400, 800, 200}, Case{500, 400, 400, 400},
                          Case{100, 0, 300, 100}, Case{100, 400, 0, 0}, Case{2000000000, 2000000000, 7, 7}}) {
        shell::ReadingPosition where;
        where.scroll = c.scroll;
        where.range = c.range;
        EXPECT_EQ(shell::RescaledScroll(where, c.currentMax), c.expected)
            << c.scroll << "/" << c.range << " in " << c.currentMax;
    }
}

}  // namespace

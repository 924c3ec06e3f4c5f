// The reader as a desktop program on the headless screen: the wheel turns
// the pane under the pointer, a book's caption is the same however it was
// opened, a book that cannot be opened is told in one box, a window closed
// maximised comes back maximised over its normal place.
#include "frame_fixture.h"

#include <platform/framework/file_dialog.h>

#include <filesystem>
#include <iterator>
#include <string>

using namespace frame_test;

namespace {

bool FileDialogIsUp() {
    HWND active = GetActiveWindow();
    return active != nullptr && GetDlgItem(active, kFileDlgNameEdit) != nullptr;
}

// A topic of many lines, so that its pane has something to scroll.
std::string LongText() {
    std::string text;
    for (int line = 1; line <= 120; ++line) text += "Line " + std::to_string(line) + " of a long topic.\n";
    return text;
}

}  // namespace

// Two panes that can both scroll; the pointer over one, the keyboard in
// the other: the wheel turns the one under the pointer only.
TEST_F(ReaderTest, WheelTurnsThePaneUnderThePointer) {
    std::vector<BookTopic> topics;
    for (int i = 10; i < 90; ++i) topics.push_back({std::to_string(i), LongText()});
    const std::string book = BuildTopicBook("long", topics);
    WriteSetting("LastBookName", book);
    Start();
    CContentList& content = frame->m_wndSplitter.m_wndContent;
    CTopicWnd& topic = frame->m_wndSplitter.m_wndTopic;
    hb->Run([&] { DoubleClickNow(RowPoint(0)); });
    struct Case {
        const char* name;
        CWnd* focus;
        CWnd* under;
    };
    const Case cases[] = {
        {"keyboard in the contents, pointer over the topic", &content, &topic},
        {"keyboard in the topic, pointer over the contents", &topic, &content},
    };
    // The steps run after this loop: what they share lives as long as the
    // script.
    int topBefore[std::size(cases)] = {};
    int scrollBefore[std::size(cases)] = {};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case c = cases[i];
        hb->Run([&, c, i] {
            content.SetTopIndex(0);
            topic.SendMessage(WM_VSCROLL, SB_TOP, 0);
            c.focus->SetFocus();
            topBefore[i] = content.GetTopIndex();
            scrollBefore[i] = topic.GetScrollPos(SB_VERT);
        });
        hb->Wheel(Centre(c.under->m_hWnd), -3);
        hb->Run([&, c, i] {
            SCOPED_TRACE(c.name);
            ASSERT_EQ(GetFocus(), c.focus->m_hWnd);
            const bool contentMoved = content.GetTopIndex() != topBefore[i];
            const bool topicMoved = topic.GetScrollPos(SB_VERT) != scrollBefore[i];
            EXPECT_EQ(contentMoved, c.under == &content);
            EXPECT_EQ(topicMoved, c.under == &topic);
        });
    }
    RunScript();
}

// At start-up (the last book) and from the file-open dialog the caption
// names the book's file in capitals, the same both ways.
TEST_F(ReaderTest, CaptionIsTheSameFromStartAndFromTheDialog) {
    const std::string book = BuildBook("poems");
    WriteSetting("LastBookName", book);
    Start();
    std::string atStart;
    std::string fromDialog;
    hb->Run([&] { atStart = WindowText(frame->m_hWnd); });
    hb->Key('O', false, true);
    hb->Run([&] { EXPECT_TRUE(FileDialogIsUp()); });
    hb->Type(book);
    hb->Key(VK_RETURN);
    hb->Run([&] { fromDialog = WindowText(frame->m_hWnd); });
    RunScript();
    EXPECT_EQ(atStart, "TAVRIN Version 2.00 - POEMS.DAT");
    EXPECT_EQ(fromDialog, atStart);
    EXPECT_TRUE(Reports().empty());
}

// A book refused from the file-open dialog is told once, by the reader's
// box that names it; the main window has the keyboard again after it.
TEST_F(ReaderTest, RefusedBookFromTheDialogIsToldInOneBox) {
    const std::string good = BuildBook("poems");
    const std::string bad = BuildBook("broken");
    std::filesystem::remove(std::filesystem::path(bad).replace_extension(".ref"));
    WriteSetting("LastBookName", good);
    Start();
    const HWND main = frame->m_hWnd;
    HWND firstBox = nullptr;
    HWND afterBox = nullptr;
    hb->Key('O', false, true);
    hb->Type(bad);
    hb->Key(VK_RETURN);
    hb->Run([&] { firstBox = GetActiveWindow(); });
    hb->Key(VK_RETURN);
    hb->Run([&] { afterBox = GetActiveWindow(); });
    RunScript();
    EXPECT_NE(firstBox, main);
    EXPECT_EQ(afterBox, main);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("\"" + bad + "\""), std::string::npos) << Reports()[0];
}

// Closed maximised, the window stores its normal rectangle and that it was
// maximised; the next start shows it maximised, and restoring it gives the
// normal rectangle back.  Closed restored, it says so.
TEST_F(ReaderTest, MaximisedWindowComesBackMaximised) {
    WriteSetting("LastBookName", BuildBook());
    WriteSetting("WindowSize", "40,30,840,630");
    Start();
    hb->Run([&] { frame->ShowWindow(SW_SHOWMAXIMIZED); });
    RunScript();
    EXPECT_EQ(ReadSetting("WindowSize"), "40,30,840,630");
    EXPECT_EQ(ReadSetting("WindowMaximized"), "1");

    app.reset();
    Start();
    bool zoomed = false;
    RECT restored{};
    hb->Run([&] {
        zoomed = frame->IsZoomed() != FALSE;
        frame->ShowWindow(SW_RESTORE);
        frame->GetWindowRect(&restored);
    });
    RunScript();
    EXPECT_TRUE(zoomed);
    EXPECT_EQ(restored.left, 40);
    EXPECT_EQ(restored.top, 30);
    EXPECT_EQ(restored.right, 840);
    EXPECT_EQ(restored.bottom, 630);
    EXPECT_EQ(ReadSetting("WindowMaximized"), "0");

    app.reset();
    Start();
    hb->Run([&] { EXPECT_FALSE(frame->IsZoomed()); });
    RunScript();
}

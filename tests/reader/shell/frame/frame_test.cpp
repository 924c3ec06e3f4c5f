// The reader end to end: start-up with and without a profile, the command
// table's menus, view modes and Tab, previous and next topic at the ends,
// choosing entries (the topic shown, the history written), the settings
// saved on close and read on the next start, a damaged book, the About box.
#include "frame_fixture.h"

#include <open_files.h>
#include <shell/about_dialog.h>
#include <shell/profile.h>
#include <shell/tavrin_doc.h>

#include <db/binding.h>

#include <platform/framework/file_dialog.h>
#include <platform/kernel/text_encoding.h>

#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace frame_test;
namespace fs = std::filesystem;

namespace {

// The framework's file dialog is the active window with the name box.
bool FileDialogIsUp() {
    HWND active = GetActiveWindow();
    return active != nullptr && GetDlgItem(active, kFileDlgNameEdit) != nullptr;
}

// A message box of the reader: the application's title as caption and a
// single OK button (its text is painted, not a child).
bool IsMessageBox(HWND window) {
    return window != nullptr && WindowText(window) == "Tavrin Windows Application" &&
           ChildContaining(window, "OK") != nullptr && ChildContaining(window, "Cancel") == nullptr &&
           GetDlgItem(window, kFileDlgNameEdit) == nullptr;
}

}  // namespace

TEST_F(ReaderTest, FirstStartWithoutProfileShowsTheFileOpenDialog) {
    bool dialogShown = false;
    bool frameVisible = false;
    hb->Run([&] {
        dialogShown = FileDialogIsUp();
        frameVisible = AfxGetMainWnd() != nullptr && AfxGetMainWnd()->IsWindowVisible();
    });
    hb->Key(VK_ESCAPE);
    Start();
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(frameVisible);
    EXPECT_FALSE(app->m_bBookOpened);
    // Cancelling leaves the reader running without a book, and its caption
    // claims none.
    hb->Run([&] {
        EXPECT_EQ(GetActiveWindow(), frame->m_hWnd);
        EXPECT_EQ(RowCount(), 0);
        EXPECT_EQ(WindowText(frame->m_hWnd).find("Untitled"), std::string::npos) << WindowText(frame->m_hWnd);
    });
    RunScript();
}

TEST_F(ReaderTest, LastBookReopensWithoutTheDialog) {
    WriteSetting("LastBookName", BuildBook());
    bool dialogShown = false;
    hb->Run([&] { dialogShown = FileDialogIsUp(); });
    Start();
    EXPECT_TRUE(app->m_bBookOpened);
    hb->Run([&] {
        EXPECT_FALSE(dialogShown);
        EXPECT_GT(RowCount(), 0);
        EXPECT_EQ(TopicBarText(), "");
        EXPECT_EQ(WindowText(frame->m_hWnd).find("TAVRIN Version 2.00"), 0u);
    });
    RunScript();
}

namespace {

// How this process holds each open file among `files`: its O_ACCMODE per
// descriptor, read off /proc.
std::vector<int> AccessModesOf(const std::vector<fs::path>& files) {
    std::vector<int> modes;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (error || std::find(files.begin(), files.end(), target) == files.end()) continue;
        modes.push_back(tavrin_test::AccessModeOf(std::stoi(entry.path().filename().string())));
    }
    return modes;
}

}  // namespace

// The reader never changes a book: its files are held for reading only,
// so books the user may not write open like any other and stay byte for
// byte as they were (root may write a 0444 file all the same, hence the
// look at how the files are held).
TEST_F(ReaderTest, BooksAreReadWithoutEverBeingWritten) {
    const fs::path book = fs::canonical(BuildBook());
    std::vector<fs::path> files;
    std::vector<std::string> before;
    for (const char* extension : {".dat", ".ref", ".idx"}) {
        files.push_back(fs::path(book).replace_extension(extension));
        fs::permissions(files.back(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        before.push_back(tavrin_test::FileContents(files.back()));
    }
    WriteSetting("LastBookName", book.string());
    Start();
    EXPECT_TRUE(app->m_bBookOpened);
    hb->Run([&] {
        ClickNow(RowPoint(0));
    });
    hb->Key(VK_SPACE);
    hb->Run([&] {
        DoubleClickNow(RowPoint(1));
    });
    hb->Run([&] {
        EXPECT_EQ(TopicBarText(), "Poems | Quiet Night");
        const std::vector<int> modes = AccessModesOf(files);
        EXPECT_EQ(modes.size(), 3u);
        for (int mode : modes) EXPECT_EQ(mode, O_RDONLY);
    });
    RunScript();
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(tavrin_test::FileContents(files[i]), before[i]) << files[i];
}

// A book in a folder with a Chinese name: chosen in the open dialog by
// typing its path (the desktop gives UTF-8), it opens, the caption and the
// recent list show its name in the program's own text, and the next start
// reopens it from the profile.
TEST_F(ReaderTest, BookAtAChinesePathOpensFromTheDialogTheRecentListAndTheNextStart) {
    const fs::path built = BuildBook();
    const fs::path folder = dir / "图书";
    fs::create_directory(folder);
    for (const char* extension : {".dat", ".ref", ".idx"}) {
        const fs::path from = fs::path(built).replace_extension(extension);
        if (fs::exists(from)) fs::rename(from, folder / (std::string("唐诗") + extension));
    }
    const std::string osPath = (folder / "唐诗.dat").string();
    const std::string textPath = platform::kernel::TextFromOsPath(osPath);
    ASSERT_EQ(textPath.find("图书"), std::string::npos) << "no UTF-8 left inside the program";

    hb->Run([&] { EXPECT_TRUE(FileDialogIsUp()); });
    hb->Type(osPath);
    hb->Key(VK_RETURN);
    Start();
    EXPECT_TRUE(app->m_bBookOpened);
    const std::string title = platform::kernel::TextFromOsPath("唐诗.");
    hb->Run([&] {
        EXPECT_GT(RowCount(), 0);
        const std::string caption = WindowText(frame->m_hWnd);
        EXPECT_NE(caption.find(" - " + title), std::string::npos) << caption;
        EXPECT_EQ(std::string(app->GetRecentFile(0)), textPath);
    });
    RunScript();
    EXPECT_EQ(ReadSetting("LastBookName"), textPath);
    EXPECT_TRUE(Reports().empty()) << Reports().front();

    app.reset();
    Start();
    EXPECT_TRUE(app->m_bBookOpened);
    hb->Run([&] {
        EXPECT_GT(RowCount(), 0);
        EXPECT_EQ(std::string(app->GetRecentFile(0)), textPath);
    });
    RunScript();
}

TEST_F(ReaderTest, MenusCarryTheCommandTable) {
    WriteSetting("LastBookName", BuildBook());
    Start();
    struct Item {
        int menu;
        int position;
        const char* text;
        UINT id;
    };
    const Item items[] = {
        {0, 0, "&Open...\tCtrl+O", 2048},
        {0, 2, "&Search Global\tCtrl+S", 2067},
        {0, 3, "&Search Index\tCtrl+I", 2068},
        {0, 5, "&Set Bookmark\tCtrl+M", 2069},
        {0, 6, "&Bookmark List\tCtrl+B", 2070},
        {0, 8, "&Previous Topic\tF7", 2079},
        {0, 9, "&Next Topic\tF8", 2078},
        {0, 13, "E&xit", ID_APP_EXIT},
        {1, 0, "&Content Only\tF2", 2065},
        {1, 1, "&Topic Only\tF3", 2064},
        {1, 2, "&Content and Topic\tF9", 2066},
        {1, 4, "&Result of last Search\tCtrl+R", 2076},
        {1, 6, "&Toolbar", ID_VIEW_TOOLBAR},
        {1, 7, "&Status Bar", ID_VIEW_STATUS_BAR},
        {2, 0, "&History List\tCtrl+H", 2071},
        {2, 3, "Print To&pic", 2073},
        {2, 4, "Print Se&lected Text", 2080},
        {2, 6, "&Start MIRUF\tCtrl+D", 2077},
        {3, 0, "&Help\tF1", 2074},
        {3, 1, "&About Tavrin...\tCtrl+A", ID_APP_ABOUT},
    };
    HMENU bar = GetMenu(frame->m_hWnd);
    ASSERT_NE(bar, nullptr);
    const char* titles[] = {"&Database", "&View", "&Tools", "&Help"};
    for (int i = 0; i < 4; ++i) {
        char text[64] = {};
        GetMenuString(bar, static_cast<UINT>(i), text, static_cast<int>(sizeof text), MF_BYPOSITION);
        EXPECT_STREQ(text, titles[i]);
    }
    for (const Item& item : items) {
        HMENU popup = GetSubMenu(bar, item.menu);
        ASSERT_NE(popup, nullptr);
        char text[64] = {};
        GetMenuString(popup, static_cast<UINT>(item.position), text, static_cast<int>(sizeof text), MF_BYPOSITION);
        EXPECT_STREQ(text, item.text) << "menu " << item.menu << " item " << item.position;
        EXPECT_EQ(GetMenuItemID(popup, item.position), item.id) << item.text;
    }
    // No item of any menu, nor the prompt the status bar shows for it,
    // carries the old misspelling of "Next".
    for (int m = 0; m < 4; ++m) {
        HMENU popup = GetSubMenu(bar, m);
        for (int i = 0; i < GetMenuItemCount(popup); ++i) {
            char text[128] = {};
            GetMenuString(popup, static_cast<UINT>(i), text, static_cast<int>(sizeof text), MF_BYPOSITION);
            EXPECT_EQ(std::string(text).find("Netx"), std::string::npos) << text;
            char prompt[128] = {};
            LoadString(AfxGetInstanceHandle(), GetMenuItemID(popup, i), prompt, static_cast<int>(sizeof prompt));
            EXPECT_EQ(std::string(prompt).find("Netx"), std::string::npos) << prompt;
        }
    }
    // The Copy submenu of Tools.
    HMENU copy = GetSubMenu(GetSubMenu(bar, 2), 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(GetMenuItemID(copy, 0), 2072u);
    EXPECT_EQ(GetMenuItemID(copy, 1), 2075u);
    // Twenty toolbar slots with the command ids in order, and four panes.
    const UINT slots[] = {2048, 0,    2065, 2066, 2064, 0,    2067, 2068, 2069, 2070,
                          0,    2071, 2072, 2073, 0,    2079, 2078, 0,    ID_APP_ABOUT, 2074};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(frame->m_wndToolBar.GetItemID(i), slots[i]) << "slot " << i;
    EXPECT_EQ(frame->m_wndToolBar.GetItemID(20), ID_SEPARATOR);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(frame->m_wndStatusBar.GetItemID(i), static_cast<UINT>(499 + i));
    RunScript();
}

TEST_F(ReaderTest, ViewModeKeysAndTab) {
    WriteSetting("LastBookName", BuildBook());
    Start();
    CSplitView& split = frame->m_wndSplitter;
    auto contentWidth = [&] {
        int cur = 0;
        int min = 0;
        split.GetColumnInfo(0, cur, min);
        return cur;
    };
    // The reader starts in the content pane, with the keyboard there.
    hb->Run([&] {
        EXPECT_FALSE(split.m_bTopicActive);
        EXPECT_EQ(GetFocus(), split.m_wndContent.m_hWnd);
    });
    // Tab with both panes shown moves to the topic pane and back.
    hb->Key(VK_TAB);
    hb->Run([&] {
        EXPECT_TRUE(split.m_bTopicActive);
        EXPECT_EQ(GetFocus(), split.m_wndTopic.m_hWnd);
    });
    hb->Key(VK_TAB);
    hb->Run([&] { EXPECT_FALSE(split.m_bTopicActive); });
    // F3 keeps the topic pane alone, F2 the content pane alone, F9 both.
    hb->Key(VK_F3);
    hb->Run([&] {
        EXPECT_EQ(contentWidth(), 0);
        EXPECT_TRUE(split.m_bTopicActive);
    });
    // Tab in a one-pane mode switches to the other single pane.
    hb->Key(VK_TAB);
    hb->Run([&] {
        EXPECT_TRUE(split.OneColumnHidden());
        EXPECT_GT(contentWidth(), 100);
        EXPECT_FALSE(split.m_bTopicActive);
    });
    hb->Key(VK_F9);
    hb->Run([&] { EXPECT_FALSE(split.OneColumnHidden()); });
    hb->Key(VK_F2);
    hb->Run([&] {
        EXPECT_TRUE(split.OneColumnHidden());
        EXPECT_FALSE(split.m_bTopicActive);
    });
    RunScript();
}

// Each View-menu mode item, its key and its label agree: the key and the
// item (chosen from the keyboard) leave the same pane alone, the one the
// label names, and the open menu checks exactly the mode shown.
TEST_F(ReaderTest, ViewMenuItemsMatchTheirKeysAndCheckTheModeShown) {
    WriteSetting("LastBookName", BuildBook());
    Start();
    CSplitView& split = frame->m_wndSplitter;
    enum class Shown { ContentOnly, TopicOnly, Both };
    auto shown = [&] {
        int cur = 0;
        int min = 0;
        split.GetColumnInfo(0, cur, min);
        CRect client;
        split.GetClientRect(&client);
        if (cur <= 9) return Shown::TopicOnly;
        if (client.Width() - cur <= 9) return Shown::ContentOnly;
        return Shown::Both;
    };
    struct Case {
        int position;
        const char* label;
        UINT key;
        Shown result;
        UINT other;  // a key that leaves another mode before each try
    };
    const Case cases[] = {
        {0, "&Content Only\tF2", VK_F2, Shown::ContentOnly, VK_F9},
        {1, "&Topic Only\tF3", VK_F3, Shown::TopicOnly, VK_F2},
        {2, "&Content and Topic\tF9", VK_F9, Shown::Both, VK_F3},
    };
    HMENU view = GetSubMenu(GetMenu(frame->m_hWnd), 1);
    ASSERT_NE(view, nullptr);
    auto checkedItems = [&] {
        std::string marks;
        for (int i = 0; i < 3; ++i)
            marks += (GetMenuState(view, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0 ? 'x' : '-';
        return marks;
    };
    // The steps run when the script does: each takes its case by value.
    UINT keyModes[3] = {};
    for (const Case& c : cases) {
        char text[64] = {};
        GetMenuString(view, static_cast<UINT>(c.position), text, static_cast<int>(sizeof text), MF_BYPOSITION);
        EXPECT_STREQ(text, c.label);
        std::string expectedMarks = "---";
        expectedMarks[static_cast<size_t>(c.position)] = 'x';

        // The key, then the open menu's check marks.
        hb->Key(c.other);
        hb->Key(c.key);
        UINT* keyMode = &keyModes[c.position];
        hb->Run([&, c, keyMode] {
            EXPECT_EQ(shown(), c.result) << c.label;
            *keyMode = split.CurrentViewMode();
        });
        hb->Key('V', false, false, true);
        hb->Run([&, c, expectedMarks] { EXPECT_EQ(checkedItems(), expectedMarks) << c.label; });
        hb->Key(VK_ESCAPE);
        hb->Key(VK_ESCAPE);

        // The menu item from another mode: the same result, the key's command.
        hb->Key(c.other);
        hb->Key('V', false, false, true);
        for (int i = 0; i < c.position; ++i) hb->Key(VK_DOWN);
        hb->Key(VK_RETURN);
        hb->Run([&, c, keyMode] {
            EXPECT_EQ(shown(), c.result) << c.label;
            EXPECT_EQ(GetMenuItemID(view, c.position), *keyMode) << c.label;
        });
    }
    RunScript();
}

TEST_F(ReaderTest, ToolbarButtonsShowTheirPicturesAndRunTheirCommands) {
    WriteSetting("LastBookName", BuildBook());
    Start();
    CToolBar& bar = frame->m_wndToolBar;
    auto buttonCentre = [&](UINT id) {
        RECT r{};
        bar.GetItemRect(bar.CommandToIndex(id), &r);
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        bar.ClientToScreen(&p);
        return p;
    };
    hb->Run([&] {
        // The Open button's yellow folder and the Help button's blue mark.
        const POINT open = buttonCentre(2048);
        EXPECT_EQ(hb->ScreenPixel(open.x, open.y + 2), RGB(255, 255, 0));
        const POINT help = buttonCentre(2074);
        EXPECT_EQ(hb->ScreenPixel(help.x, help.y + 5), RGB(0, 0, 255));
        ClickNow(buttonCentre(2065));
    });
    hb->Run([&] {
        EXPECT_TRUE(frame->m_wndSplitter.OneColumnHidden());
        EXPECT_FALSE(frame->m_wndSplitter.m_bTopicActive);
        ClickNow(buttonCentre(2066));
    });
    hb->Run([&] { EXPECT_FALSE(frame->m_wndSplitter.OneColumnHidden()); });
    RunScript();
}

TEST_F(ReaderTest, ChoosingEntriesShowsTopicsAndWritesHistory) {
    WriteSetting("LastBookName", BuildBook());
    Start();
    CSplitView& split = frame->m_wndSplitter;
    // The heading starts closed: a click selects it (the content pane
    // becomes active) and Space opens it.
    hb->Run([&] {
        ASSERT_EQ(RowCount(), 2);
        ClickNow(RowPoint(0));
    });
    hb->Key(VK_SPACE);
    hb->Run([&] {
        EXPECT_FALSE(split.m_bTopicActive);
        ASSERT_EQ(RowCount(), 4);
        EXPECT_EQ(std::string(CContentList::Title(split.m_wndContent.NodeOfRow(1))), "Quiet Night");
        DoubleClickNow(RowPoint(1));
    });
    hb->Run([&] {
        EXPECT_EQ(TopicBarText(), "Poems | Quiet Night");
        char row[128] = {};
        ASSERT_TRUE(split.m_wndTopic.RowText(0, row, static_cast<int>(sizeof row)));
        EXPECT_STREQ(row, "Before my bed the moonlight");
        EXPECT_EQ(HistoryText(), "");  // nothing was left yet
        DoubleClickNow(RowPoint(2));
    });
    // Leaving a topic writes its entry; Enter on the same row writes the
    // entry of the topic shown so far, which is that row's own.
    hb->Run([&] {
        EXPECT_EQ(TopicBarText(), "Poems | Spring Dawn");
        EXPECT_EQ(HistoryText(), "\tpoems.dat\tPoems | Quiet Night\t(ID=101) Pos=0; ");
    });
    hb->Key(VK_RETURN);
    hb->Run([&] {
        EXPECT_EQ(HistoryText(),
                  "\tpoems.dat\tPoems | Quiet Night\t(ID=101) Pos=0; \tpoems.dat\tPoems | Spring Dawn\t(ID=102) Pos=0; ");
    });
    RunScript();
}

TEST_F(ReaderTest, NextAndPreviousTopicStopAtTheEnds) {
    WriteSetting("LastBookName", BuildBook());
    Start();
    // F8 without a selection takes the first row and opens the closed
    // heading; F8 again goes into it.
    hb->Key(VK_F8);
    hb->Run([&] {
        EXPECT_EQ(SelectedRow(), 0);
        EXPECT_EQ(RowCount(), 4);
        EXPECT_EQ(TopicBarText(), "Poems");
    });
    hb->Key(VK_F8);
    hb->Run([&] { EXPECT_EQ(TopicBarText(), "Poems | Quiet Night"); });
    hb->Key(VK_F7);
    hb->Key(VK_F7);  // on the first row: nothing
    hb->Run([&] {
        EXPECT_EQ(SelectedRow(), 0);
        EXPECT_EQ(TopicBarText(), "Poems");
        frame->m_wndSplitter.m_wndContent.SetCurSel(-1);
    });
    // F7 without a selection takes the last row; F8 there does nothing.
    hb->Key(VK_F7);
    hb->Key(VK_F8);
    hb->Run([&] {
        EXPECT_EQ(SelectedRow(), 3);
        EXPECT_EQ(TopicBarText(), "About");
    });
    RunScript();
}

TEST_F(ReaderTest, CloseSavesThePlacementAndTheNextStartReadsIt) {
    WriteSetting("LastBookName", BuildBook());
    WriteSetting("WindowSize", "40,30,840,630");
    WriteSetting("ContentWidth", "222");
    Start();
    hb->Run([&] {
        RECT r{};
        frame->GetWindowRect(&r);
        EXPECT_EQ(r.left, 40);
        EXPECT_EQ(r.top, 30);
        EXPECT_EQ(r.right, 840);
        EXPECT_EQ(r.bottom, 630);
        EXPECT_EQ(frame->m_wndSplitter.m_nContentWidth, 222);
        frame->ShowWindow(SW_MAXIMIZE);
    });
    hb->Run([&] { EXPECT_TRUE(frame->IsZoomed()); });
    RunScript();
    // A maximised window stores its normal rectangle.
    EXPECT_EQ(ReadSetting("WindowSize"), "40,30,840,630");
    EXPECT_EQ(ReadSetting("ContentWidth"), "222");

    app.reset();
    WriteSetting("WindowSize", "10,20,610,520");
    Start();
    hb->Run([&] {
        // Closed maximised, it comes back maximised over the stored place.
        WINDOWPLACEMENT placement{};
        ASSERT_TRUE(::GetWindowPlacement(frame->m_hWnd, &placement));
        const RECT& r = placement.rcNormalPosition;
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.bottom, 520);
    });
    RunScript();
}

TEST_F(ReaderTest, WithoutPlacementTheWindowTakesFourFifthsOfTheScreen) {
    WriteSetting("LastBookName", BuildBook());
    Start();
    hb->Run([&] {
        RECT r{};
        frame->GetWindowRect(&r);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.right, 1024);
        EXPECT_EQ(r.bottom, 768 * 4 / 5);
    });
    RunScript();
}

TEST_F(ReaderTest, BookWithoutItsRefFileDoesNotOpen) {
    const std::string book = BuildBook();
    const std::string ref = fs::path(book).replace_extension(".ref").string();
    fs::remove(ref);
    WriteSetting("LastBookName", book);
    // The last book is refused with a box that names the missing file
    // before the file-open dialog; the same book chosen there is refused
    // again, by the reader's box alone.
    bool firstBox = false;
    bool dialogShown = false;
    bool secondBox = false;
    hb->Run([&] { firstBox = IsMessageBox(GetActiveWindow()); });
    hb->Key(VK_RETURN);
    hb->Run([&] { dialogShown = FileDialogIsUp(); });
    hb->Type(book);
    hb->Key(VK_RETURN);
    hb->Run([&] { secondBox = IsMessageBox(GetActiveWindow()); });
    hb->Key(VK_RETURN);
    hb->Run([&] { EXPECT_FALSE(IsMessageBox(GetActiveWindow())); });
    Start();
    EXPECT_TRUE(firstBox);
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(secondBox);
    EXPECT_FALSE(app->m_bBookOpened);
    ASSERT_GE(Reports().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NE(Reports()[i].find("\"" + ref + "\" does not exist"), std::string::npos) << Reports()[i];
        EXPECT_NE(Reports()[i].find("\"" + book + "\""), std::string::npos) << Reports()[i];
    }
    hb->Run([&] {
        EXPECT_EQ(RowCount(), 0);
        EXPECT_EQ(WindowText(frame->m_hWnd).find(" - "), std::string::npos) << WindowText(frame->m_hWnd);
    });
    RunScript();
}

TEST_F(ReaderTest, LastBookThatIsGoneIsNamedBeforeTheDialog) {
    const std::string gone = (dir / "gone.dat").string();
    WriteSetting("LastBookName", gone);
    bool boxFirst = false;
    bool dialogNext = false;
    hb->Run([&] { boxFirst = IsMessageBox(GetActiveWindow()) && !FileDialogIsUp(); });
    hb->Key(VK_RETURN);
    hb->Run([&] { dialogNext = FileDialogIsUp(); });
    hb->Key(VK_ESCAPE);
    Start();
    EXPECT_TRUE(boxFirst);
    EXPECT_TRUE(dialogNext);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("\"" + gone + "\""), std::string::npos) << Reports()[0];
    EXPECT_NE(Reports()[0].find("does not exist"), std::string::npos) << Reports()[0];
    // Cancelling leaves an empty window that claims no document.
    hb->Run([&] {
        EXPECT_EQ(RowCount(), 0);
        EXPECT_EQ(WindowText(frame->m_hWnd).find("Untitled"), std::string::npos) << WindowText(frame->m_hWnd);
        EXPECT_EQ(WindowText(frame->m_hWnd).find(" - "), std::string::npos) << WindowText(frame->m_hWnd);
    });
    RunScript();
}

TEST_F(ReaderTest, BookNamedAtStartOpensInsteadOfTheLastBook) {
    WriteSetting("LastBookName", BuildBook("first"));
    const std::string named = BuildBook("named");
    CTavrinDoc::SetStartupBook(named.c_str());
    bool dialogShown = false;
    hb->Run([&] { dialogShown = FileDialogIsUp(); });
    Start();
    EXPECT_FALSE(dialogShown);
    EXPECT_TRUE(app->m_bBookOpened);
    EXPECT_EQ(frame->BookPath(), named);
    EXPECT_EQ(ReadSetting("LastBookName"), named);
    hb->Run([&] { EXPECT_NE(WindowText(frame->m_hWnd).find("NAMED.DAT"), std::string::npos); });
    RunScript();
}

// A content width no screen can show comes back as the default third.
TEST_F(ReaderTest, HugeContentWidthFromTheProfileIsBounded) {
    WriteSetting("LastBookName", BuildBook());
    WriteSetting("ContentWidth", "2147483647");
    WriteSetting("WindowSize", "2147483000,2147483000,2147483600,2147483500");
    Start();
    hb->Run([&] {
        int current = 0;
        int minimum = 0;
        frame->m_wndSplitter.GetColumnInfo(0, current, minimum);
        CRect client;
        frame->m_wndSplitter.GetClientRect(&client);
        EXPECT_GT(current, 0);
        EXPECT_LT(current, client.Width());
        RECT r{};
        frame->GetWindowRect(&r);
        EXPECT_EQ(r.right, 1024);
        EXPECT_EQ(r.bottom, 768);
        EXPECT_EQ(r.right - r.left, 600);
    });
    RunScript();
}

// The topic's record cannot be read: the pane says so and names the file;
// the engine's own alarm, if it raised one, comes once in a box.
TEST_F(ReaderTest, UnreadableTopicSaysSoInThePane) {
    const std::string book = BuildBook();
    ASSERT_TRUE(DbInit());
    ASSERT_TRUE(DbOpenBookForUpdate(book.c_str(), fs::path(book).replace_extension(".ref").c_str(),
                           fs::path(book).replace_extension(".idx").c_str()));
    const LONG position = DbFindKey(DB_HANDLE_IDX, "201", nullptr);
    ASSERT_NE(position, 0);
    ASSERT_TRUE(DbDeleteKey(DB_HANDLE_IDX, "201", position));
    ASSERT_TRUE(DbInsertKey(DB_HANDLE_IDX, "201", 0x00FFFF00));
    DbCloseBook();
    WriteSetting("LastBookName", book);
    Start();
    hb->Run([&] { DoubleClickNow(RowPoint(1)); });
    hb->Run([&] {
        // A box of the engine's, if any, is answered.
        if (GetActiveWindow() != frame->m_hWnd) PostMessage(GetActiveWindow(), WM_KEYDOWN, VK_RETURN, 0);
    });
    hb->Run([&] {
        EXPECT_EQ(GetActiveWindow(), frame->m_hWnd);
        // The line may wrap: its rows read together.
        std::string shown;
        char row[512] = {};
        for (int i = 0; frame->m_wndSplitter.m_wndTopic.RowText(i, row, static_cast<int>(sizeof row)); ++i)
            shown += row;
        EXPECT_NE(shown.find("could not be read"), std::string::npos) << shown;
        EXPECT_NE(shown.find(book), std::string::npos) << shown;
    });
    RunScript();
    EXPECT_LE(Reports().size(), 1u);
}

// Failed record writes reach the user in a box once the command is done,
// one box however many writes failed.
TEST_F(ReaderTest, FailedWritesComeAsOneBox) {
    const std::string book = BuildBook();
    WriteSetting("LastBookName", book);
    Start();
    const std::string record(50000, 'x');
    hb->Run([&] {
        // The reader holds its book read-only, where every write is refused
        // before it starts; opened for changing, records this long fail in
        // the write itself.
        DbCloseBook();
        ASSERT_TRUE(DbOpenBookForUpdate(book.c_str(), fs::path(book).replace_extension(".ref").c_str(),
                                        fs::path(book).replace_extension(".idx").c_str()));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(DbNewRecord(DB_HANDLE_DAT, record.data(), static_cast<UINT>(record.size())), 0);
        // A message to handle, after which the loop goes idle again.
        frame->PostMessage(WM_NULL);
    });
    std::string caption;
    hb->Run([&] { caption = WindowText(GetActiveWindow()); });
    hb->Key(VK_RETURN);
    hb->Run([&] { EXPECT_EQ(GetActiveWindow(), frame->m_hWnd); });
    RunScript();
    EXPECT_EQ(caption, "dbSetRecord");
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("2 more"), std::string::npos) << Reports()[0];
}

TEST_F(ReaderTest, AboutBoxClosesOnAClickAndSearchResultTellsThereIsNone) {
    WriteSetting("LastBookName", BuildBook());
    Start();
    hb->Key('A', false, true);
    HWND about = nullptr;
    hb->Run([&] {
        about = GetActiveWindow();
        EXPECT_NE(about, frame->m_hWnd);
        EXPECT_NE(ChildContaining(about, "TAVRIN Version 2.00"), nullptr);
        // The icon control: a dark-grey shadow along its right and bottom
        // edges, a black frame 4 pixels inside them, the icon within.
        RECT icon{};
        GetWindowRect(GetDlgItem(about, CAboutDialog::kIconControlId), &icon);
        EXPECT_EQ(hb->ScreenPixel(icon.right - 2, icon.bottom - 10), RGB(128, 128, 128));
        EXPECT_EQ(hb->ScreenPixel(icon.right - 5, icon.bottom - 12), RGB(0, 0, 0));
        EXPECT_EQ(hb->ScreenPixel(icon.left + 10, icon.bottom - 5), RGB(0, 0, 0));
        // The book's red cover runs down the icon's second and third columns.
        const int coverX = icon.left + 2 + (icon.right - icon.left - 8) * 3 / 64;
        EXPECT_EQ(hb->ScreenPixel(coverX, (icon.top + icon.bottom) / 2), RGB(192, 0, 0));
        RECT r{};
        GetWindowRect(about, &r);
        ClickNow(POINT{r.left + 12, r.bottom - 8});
    });
    hb->Run([&] {
        EXPECT_FALSE(IsWindow(about));
        EXPECT_EQ(GetActiveWindow(), frame->m_hWnd);
    });
    hb->Key('R', false, true);
    hb->Run([&] { EXPECT_TRUE(IsMessageBox(GetActiveWindow())); });
    hb->Key(VK_RETURN);
    hb->Run([&] { EXPECT_EQ(GetActiveWindow(), frame->m_hWnd); });
    RunScript();
    EXPECT_EQ(fs::path(app->m_pszHelpFilePath).filename(), "user-guide.html");
}

// Another book opened, from the open dialog (Ctrl+O) or from the recent
// list, leaves the topic bar empty: the title shown belonged to a topic of
// the book just closed.
TEST_F(ReaderTest, OpeningAnotherBookEmptiesTheTopicBar) {
    const std::string first = BuildBook("first");
    const std::string second = BuildBook("second");
    WriteSetting("LastBookName", first);
    Start();
    auto showFirstPoem = [&] {
        hb->Run([&] { ClickNow(RowPoint(0)); });
        hb->Key(VK_SPACE);
        hb->Run([&] { DoubleClickNow(RowPoint(1)); });
        hb->Run([&] { EXPECT_EQ(TopicBarText(), "Poems | Quiet Night"); });
    };
    showFirstPoem();
    hb->Key('O', false, true);
    hb->Run([&] { EXPECT_TRUE(FileDialogIsUp()); });
    hb->Type(second);
    hb->Key(VK_RETURN);
    hb->Run([&] {
        EXPECT_EQ(std::string(app->GetRecentFile(0)), second);
        EXPECT_EQ(TopicBarText(), "");
    });
    showFirstPoem();
    // The first book is second in the recent list now.
    hb->Run([&] { frame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE2, 0); });
    hb->Run([&] {
        EXPECT_EQ(std::string(app->GetRecentFile(0)), first);
        EXPECT_EQ(TopicBarText(), "");
    });
    RunScript();
}

// Every line of the About box is drawn whole: each child lies inside the
// box's client area and each text fits its control on one line (a static
// wraps what is wider, and the wrapped line falls outside its height).
// Enter and Escape close it as a click does.
TEST_F(ReaderTest, AboutBoxShowsAllItsLinesAndClosesFromTheKeyboard) {
    WriteSetting("LastBookName", BuildBook());
    Start();
    for (const UINT key : {VK_RETURN, VK_ESCAPE}) {
        hb->Key('A', false, true);
        auto about = std::make_shared<HWND>(nullptr);
        hb->Run([&, about] {
            *about = GetActiveWindow();
            ASSERT_NE(*about, frame->m_hWnd);
            RECT client{};
            GetClientRect(*about, &client);
            int lines = 0;
            for (HWND child = GetWindow(*about, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
                RECT r{};
                GetWindowRect(child, &r);
                ScreenToClient(*about, reinterpret_cast<POINT*>(&r.left));
                ScreenToClient(*about, reinterpret_cast<POINT*>(&r.right));
                const std::string text = WindowText(child);
                EXPECT_GE(r.left, client.left) << text;
                EXPECT_GE(r.top, client.top) << text;
                EXPECT_LE(r.right, client.right) << text;
                EXPECT_LE(r.bottom, client.bottom) << text;
                if (text.empty()) continue;
                ++lines;
                HDC dc = GetDC(child);
                HFONT font = reinterpret_cast<HFONT>(SendMessage(child, WM_GETFONT, 0, 0));
                HFONT old = SelectObject(dc, font != nullptr ? font : GetStockFont(SYSTEM_FONT));
                SIZE extent{};
                GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &extent);
                SelectObject(dc, old);
                ReleaseDC(child, dc);
                EXPECT_LE(extent.cx, r.right - r.left) << text;
                EXPECT_LE(extent.cy, r.bottom - r.top) << text;
            }
            EXPECT_GE(lines, 5);
        });
        hb->Key(key);
        hb->Run([&, about, key] {
            EXPECT_FALSE(IsWindow(*about)) << "key " << key;
            EXPECT_EQ(GetActiveWindow(), frame->m_hWnd);
        });
    }
    RunScript();
}

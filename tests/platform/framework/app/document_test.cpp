// Documents through the template: opening, failing to open, the
// recent-file list in the menu and in the profile.
#include "app_fixture.h"

#include <platform/kernel/profile.h>

#include <filesystem>

namespace app_test {
namespace {

using DocumentTest = AppTest;

// A missing key gives an empty string, which is how a test sees that no fifth file was saved.
std::string ProfileValue(const std::string& profile, const char* key) {
    char buffer[512] = {};
    ::GetPrivateProfileString("Recent File List", key, "", buffer, sizeof buffer, profile.c_str());
    return buffer;
}

TEST_F(DocumentTest, FileNewMadeDocumentFrameAndView) {
    ASSERT_NE(Doc(), nullptr);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->GetDocument(), Doc());
    // The file-new command in SetUp must have initialised the view exactly once.
    EXPECT_EQ(View()->m_nInitialUpdates, 1);
    EXPECT_TRUE(Frame()->IsWindowVisible());
    EXPECT_STREQ(Doc()->GetTitle(), "Untitled");
    CString caption;
    Frame()->GetWindowText(caption);
    // The first part comes from the window title field of the kDocResource string, the second from
    // the document's title.
    EXPECT_STREQ(caption, "Test Frame - Untitled");
}

TEST_F(DocumentTest, OpeningSetsPathTitleAndRecentList) {
    m_app->LoadStdProfileSettings();
    // The single-document template reuses its one document object, so opening a file returns the
    // same pointer that file-new made.
    ASSERT_EQ(m_app->OpenDocumentFile("/books/good.tst"), Doc());
    EXPECT_STREQ(Doc()->GetPathName(), "/books/good.tst");
    CString caption;
    Frame()->GetWindowText(caption);
    EXPECT_STREQ(caption, "Test Frame - good.tst");
    ASSERT_EQ(m_app->GetRecentFileCount(), 1);
    EXPECT_STREQ(m_app->GetRecentFile(0), "/books/good.tst");
}

TEST_F(DocumentTest, FailedOpenTellsUserAndKeepsDocument) {
    m_app->LoadStdProfileSettings();
    ASSERT_NE(m_app->OpenDocumentFile("/books/good.tst"), nullptr);
    std::string shown;
    // Steps have to be queued before the call that shows the message box. That call does not
    // return until the box closes, and the box's own message loop plays the steps: first the texts
    // are read, then Return dismisses it.
    m_hb->Run([&] { shown = ActiveDialogTexts(); });
    m_hb->Key(VK_RETURN);
    EXPECT_EQ(m_app->OpenDocumentFile("/books/bad.tst"), nullptr);
    // The message box's own text is painted, not a child window: its caption
    // (the application's title) and its button show it was the framework's.
    EXPECT_EQ(shown, "Test Application\nOK");
    EXPECT_STREQ(Doc()->GetPathName(), "/books/good.tst");
    // Only the good file counts, as the bad path is refused before the counter goes up. The recent
    // list likewise keeps its one entry.
    EXPECT_EQ(Doc()->m_nOpened, 1);
    EXPECT_EQ(m_app->GetRecentFileCount(), 1);
    EXPECT_TRUE(::IsWindow(Frame()->m_hWnd));
}

TEST_F(DocumentTest, RecentFilesRoundTripThroughProfile) {
    ::WritePrivateProfileString("Recent File List", "File1", "/d/a.tst", m_strProfile.c_str());
    ::WritePrivateProfileString("Recent File List", "File2", "/d/b.tst", m_strProfile.c_str());
    m_app->LoadStdProfileSettings();
    ASSERT_EQ(m_app->GetRecentFileCount(), 2);
    // Most recent first, a case-insensitive duplicate moves up, four at most.
    for (const char* path : {"/D/B.TST", "/d/c.tst", "/d/e.tst", "/d/f.tst"}) m_app->AddToRecentFileList(path);
    // The list starts as a, b. Adding B replaces b and gives B, a; then come c, B, a and e, c, B,
    // a; finally f pushes a out and leaves f, e, c, B. The duplicate takes the newer spelling, so
    // File4 is in capitals.
    m_app->SaveStdProfileSettings();
    EXPECT_EQ(ProfileValue(m_strProfile, "File1"), "/d/f.tst");
    EXPECT_EQ(ProfileValue(m_strProfile, "File2"), "/d/e.tst");
    EXPECT_EQ(ProfileValue(m_strProfile, "File3"), "/d/c.tst");
    EXPECT_EQ(ProfileValue(m_strProfile, "File4"), "/D/B.TST");
    EXPECT_EQ(ProfileValue(m_strProfile, "File5"), "");
}

TEST_F(DocumentTest, ExitFromMenuClosesAndSavesRecentFiles) {
    m_app->LoadStdProfileSettings();
    ASSERT_NE(m_app->OpenDocumentFile("/d/x.tst"), nullptr);
    // Alt+F and X are only queued here and are played once Run starts its loop. The test never
    // saves the list itself, so the value in the profile shows that exiting does.
    m_hb->Key('F', false, false, true);
    m_hb->Key('X');  // E&xit
    EXPECT_EQ(m_app->Run(), 0);
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    EXPECT_EQ(ProfileValue(m_strProfile, "File1"), "/d/x.tst");
}

TEST_F(DocumentTest, RecentFilesShowInFileMenuAndFailingEntryGoes) {
    m_app->LoadStdProfileSettings();
    // Added first, so the newer entry pushes it to second place, where the key 2 picks it.
    m_app->AddToRecentFileList("/d/bad.tst");
    m_app->AddToRecentFileList("/d/R&D.tst");
    HMENU file = Popup(0);
    std::vector<std::string> items;
    m_hb->Key('F', false, false, true);
    m_hb->Run([&] {
        // Read by position, because separators have no id to ask for and the order of the items is
        // part of what is checked.
        for (int i = 0; i < ::GetMenuItemCount(file); ++i) {
            char text[128] = {};
            ::GetMenuString(file, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            items.push_back(text);
        }
    });
    m_hb->Key('2');  // "&2 /d/bad.tst": fails to open
    // The box opens while the key 2 is being handled. This empty step is taken before Return
    // closes the box.
    m_hb->Run([] {});  // the failure's message box
    m_hb->Key(VK_RETURN);
    m_hb->PumpUntilIdle();
    // The placeholder between the separators has given way to two numbered entries. The ampersand
    // in R&D is doubled so that the menu shows it instead of taking it for a mnemonic.
    EXPECT_EQ(items, (std::vector<std::string>{"&Open...", "", "&1 /d/R&&D.tst", "&2 /d/bad.tst", "", "E&xit"}));
    // A file that fails to open is removed from the list, not merely left unopened.
    ASSERT_EQ(m_app->GetRecentFileCount(), 1);
    EXPECT_STREQ(m_app->GetRecentFile(0), "/d/R&D.tst");
}

TEST_F(DocumentTest, EmptyRecentListShowsGreyedPlaceholder) {
    m_app->LoadStdProfileSettings();
    UINT state = 0;
    char text[64] = {};
    m_hb->Key('F', false, false, true);
    m_hb->Run([&] {
        state = ::GetMenuState(Popup(0), ID_FILE_MRU_FILE1, MF_BYCOMMAND);
        ::GetMenuString(Popup(0), ID_FILE_MRU_FILE1, text, sizeof text, MF_BYCOMMAND);
    });
    // The first Escape closes the popup, the second leaves the menu bar; otherwise the menu would
    // still be active.
    m_hb->Key(VK_ESCAPE);
    m_hb->Key(VK_ESCAPE);
    m_hb->PumpUntilIdle();
    EXPECT_NE(state & MF_GRAYED, 0u);
    EXPECT_STREQ(text, "Recent File");
}

TEST_F(DocumentTest, FileOpenCommandAsksForFileAndCancelOpensNothing) {
    std::string caption;
    // The file dialog is modal and runs inside the SendMessage below, so the step that reads its
    // caption and the Escape that cancels it must be queued beforehand.
    m_hb->Run([&] {
        char text[128] = {};
        ::GetWindowText(::GetActiveWindow(), text, sizeof text);
        caption = text;
    });
    m_hb->Key(VK_ESCAPE);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    EXPECT_EQ(caption, "Open");
    EXPECT_STREQ(Doc()->GetPathName(), "");
    EXPECT_EQ(Doc()->m_nOpened, 0);
}

TEST_F(DocumentTest, MissingHelpFileIsToldInMessageBox) {
    // The path points into this test's fresh directory, where no such file has been created, so
    // the lookup is bound to fail.
    m_app->SetHelpFilePath((std::filesystem::path(m_strProfile).parent_path() / "missing.HLP").c_str());
    std::string shown;
    m_hb->Run([&] { shown = ActiveDialogTexts(); });
    m_hb->Key(VK_RETURN);
    m_app->WinHelp(0, HELP_INDEX);
    EXPECT_EQ(shown, "Test Application\nOK");
}

}  // namespace
}  // namespace app_test

// The file dialog driven like a user on the headless screen: typing in the
// name box, Enter, the folders list, the file-type list, double clicks and
// the message boxes of its checks.
#include <platform/framework/file_dialog.h>
#include <platform/headless/headless_backend.h>
#include <platform/user/user.h>

#include "test_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Items come back in display order. The buffer is cleared on each pass, so a fetch that writes
// nothing gives an empty string and not the previous item's text.
std::vector<std::string> ListItems(HWND dialog, int id) {
    std::vector<std::string> items;
    const LRESULT count = SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[512] = {};
        SendDlgItemMessage(dialog, id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
    }
    return items;
}

std::string ItemText(HWND dialog, int id) {
    char text[512] = {};
    GetDlgItemText(dialog, id, text, static_cast<int>(sizeof text));
    return text;
}

// The folder label shows the folder, or for a long one "..." and its end.
bool ShowsFolder(HWND dialog, const fs::path& folder) {
    const std::string text = ItemText(dialog, kFileDlgFolderText);
    const std::string full = folder.string();
    if (text == full) return true;
    if (text.rfind("...", 0) != 0) return false;
    const std::string tail = text.substr(3);
    return !tail.empty() && tail[0] == '/' && full.size() > tail.size() &&
           full.compare(full.size() - tail.size(), tail.size(), tail) == 0;
}

// Carries the wanted text in and the window out through the single LPARAM that EnumChildWindows
// passes to its callback; found stays null when no child matches.
struct TextSearch {
    const char* wanted;
    HWND found;
};

// A child of window whose text is exactly `text` (buttons, message text).
HWND ChildWithText(HWND window, const char* text) {
    TextSearch search{text, nullptr};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<TextSearch*>(param);
            char buffer[512] = {};
            GetWindowText(child, buffer, static_cast<int>(sizeof buffer));
            // TRUE goes on to the next child and FALSE ends the enumeration, so the first match is
            // the one returned.
            if (std::strcmp(buffer, s->wanted) != 0) return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Clicks at once from inside a scripted step (the backend's Click would
// queue behind the steps still waiting).
void ClickNow(POINT screen, int times = 1) {
    // The pointer moves first so that the presses land where it already rests. Two press and
    // release pairs in a row serve as a double click.
    InjectMouseMove(screen);
    for (int i = 0; i < times; ++i) {
        InjectMouseButton(MouseButton::Left, true, screen);
        InjectMouseButton(MouseButton::Left, false, screen);
    }
}

POINT CentreOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Every test queues its keys and Run steps on hb first and calls the modal dialog afterwards; the
// script then plays while that call is waiting. The steps capture by reference, so the locals they
// use must live until the modal call returns.
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        hb = &CHeadlessBackend::Install();
        root = tavrin_test::FreshTestDirectory();
        // The upper-case extension of b.DAT shows that patterns ignore case, and c.srt is there
        // for the second file type.
        for (const char* name : {"a.dat", "b.DAT", "c.srt"}) std::ofstream(root / name) << "x";
        fs::create_directories(root / "sub");
        std::ofstream(root / "sub" / "inner.dat") << "x";
        // The filter is a run of label and pattern pairs, each closed by a NUL; the literal's own
        // terminator adds the second NUL that ends the list.
        ofn.lpstrFilter = "Books\0*.dat\0Results\0*.srt\0";
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
        ofn.lpstrInitialDir = initialDir.c_str();
        ofn.lpstrDefExt = "dat";
        initialDir = root.string();
        // The pointer is taken after the assignment, since filling the string may move its buffer.
        // The string is a member, so it outlives the dialog call.
        ofn.lpstrInitialDir = initialDir.c_str();
    }
    void TearDown() override { CHeadlessBackend::Uninstall(); }

    // The dialog (or message box) that has the input now.
    static HWND Active() { return GetActiveWindow(); }

    CHeadlessBackend* hb = nullptr;
    fs::path root;
    std::string initialDir;
    char file[260] = {};
    char title[64] = {};
    OPENFILENAME ofn;
};

// One long script: filter by a typed pattern, enter a folder by keyboard, filter again, then
// double-click a file. Each Run step checks the state that the keys queued before it have left, so
// the order of the steps matters.
TEST_F(FileDialogTest, BrowsesFiltersAndChoosesByDoubleClick) {
    ofn.Flags = OFN_FILEMUSTEXIST;
    hb->Run([&] {
        HWND dialog = Active();
        EXPECT_EQ(ListItems(dialog, kFileDlgFileList), (std::vector<std::string>{"a.dat", "b.DAT"}));
        EXPECT_EQ(ListItems(dialog, kFileDlgFolderList), (std::vector<std::string>{"[..]", "[sub]"}));
        EXPECT_TRUE(ShowsFolder(dialog, root));
        EXPECT_EQ(ItemText(dialog, kFileDlgNameEdit), "*.dat");
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kFileDlgHelp)));
    });
    // Nothing is selected by hand here: the test relies on the opening pattern being replaced by
    // the first typing. Enter on a name with a wildcard filters the list and keeps the dialog
    // open.
    hb->Type("*.srt");
    hb->Key(VK_RETURN);
    hb->Run([&] {
        HWND dialog = Active();
        EXPECT_EQ(ListItems(dialog, kFileDlgFileList), (std::vector<std::string>{"c.srt"}));
        // Into the folder by keyboard: select "[sub]" in the folders list and press Enter.
        HWND folders = GetDlgItem(dialog, kFileDlgFolderList);
        SetFocus(folders);
        // "[..]" holds index 0, so index 1 is "[sub]".
        SendMessage(folders, LB_SETCURSEL, 1, 0);
    });
    hb->Key(VK_RETURN);
    hb->Run([&] {
        HWND dialog = Active();
        EXPECT_TRUE(ShowsFolder(dialog, root / "sub"));
        // The *.srt pattern stays in force in the new folder, which holds only inner.dat, so the
        // list is empty.
        EXPECT_TRUE(ListItems(dialog, kFileDlgFileList).empty());
        SetFocus(GetDlgItem(dialog, kFileDlgNameEdit));
        // The range 0 to -1 selects the whole text, so that the typing that follows replaces it
        // instead of adding to it.
        SendDlgItemMessage(dialog, kFileDlgNameEdit, EM_SETSEL, 0, -1);
    });
    hb->Type("*.dat");
    hb->Key(VK_RETURN);
    POINT item{};
    hb->Run([&] {
        HWND dialog = Active();
        // A failed ASSERT inside a step leaves only the lambda; the rest of the script still runs.
        ASSERT_EQ(ListItems(dialog, kFileDlgFileList), (std::vector<std::string>{"inner.dat"}));
        HWND files = GetDlgItem(dialog, kFileDlgFileList);
        RECT r{};
        SendMessage(files, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
        // The item rectangle is in the list's client coordinates, while injected mouse input takes
        // screen ones, so the centre is converted before the click.
        item = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(files, &item);
        ClickNow(item, 2);
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    const std::string expected = (root / "sub" / "inner.dat").string();
    EXPECT_EQ(std::string(file), expected);
    EXPECT_STREQ(title, "inner.dat");
    // The offsets are indexes into the full path: the name starts 9 characters before the end, and
    // the extension, counted without its dot, 3 before the end.
    EXPECT_EQ(ofn.nFileOffset, expected.size() - std::strlen("inner.dat"));
    EXPECT_EQ(ofn.nFileExtension, expected.size() - 3);
}

// The first step stores the dialog's window. Later steps compare the active window with it to tell
// whether a message box is on top or the dialog has the input again.
TEST_F(FileDialogTest, RefusesMissingFileThenAddsDefaultExtension) {
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_SHOWHELP;
    HWND dialog = nullptr;
    hb->Run([&] {
        dialog = Active();
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kFileDlgHelp)));
    });
    hb->Type("missing");
    hb->Key(VK_RETURN);
    hb->Run([&] {
        // A message box over the dialog, under the dialog's caption.
        HWND box = Active();
        EXPECT_NE(box, dialog);
        char caption[64] = {};
        GetWindowText(box, caption, static_cast<int>(sizeof caption));
        EXPECT_STREQ(caption, "Open");
        EXPECT_NE(ChildWithText(box, "OK"), nullptr);
    });
    hb->Key(VK_RETURN);  // closes the message box; the name is selected again
    hb->Run([&] { EXPECT_EQ(Active(), dialog); });
    hb->Type("nofolder/book");  // a folder that is not there is refused too
    hb->Key(VK_RETURN);
    hb->Run([&] { EXPECT_NE(Active(), dialog); });
    hb->Key(VK_RETURN);
    hb->Run([&] { EXPECT_EQ(Active(), dialog); });
    // The default extension turns "A" into "A.dat", which matches a.dat on disk; the result
    // carries the spelling of the disk, not the typed one.
    hb->Type("A");
    hb->Key(VK_RETURN);
    ASSERT_TRUE(GetOpenFileName(&ofn));
    // Found whatever its case; the default extension was added.
    EXPECT_EQ(std::string(file), (root / "a.dat").string());
    // The chosen extension equals lpstrDefExt, so the flag stays clear.
    EXPECT_EQ(ofn.Flags & OFN_EXTENSIONDIFFERENT, 0u);
}

// Each answer gets its own script and its own dialog. "No" must return to the dialog with nothing
// chosen, and "Yes" must accept the existing file.
TEST_F(FileDialogTest, SaveAsksBeforeReplacing) {
    ofn.Flags = OFN_OVERWRITEPROMPT;
    for (const char* answer : {"&No", "&Yes"}) {
        SCOPED_TRACE(answer);
        // The buffer is input as well as output: a path left from the first round would become the
        // initial name of the second.
        std::memset(file, 0, sizeof file);
        hb->Type("c.srt");
        hb->Key(VK_RETURN);
        hb->Run([&] {
            // The question has Yes and No (its text is painted, not a control).
            HWND box = Active();
            EXPECT_NE(ChildWithText(box, "&Yes"), nullptr);
            HWND button = ChildWithText(box, answer);
            ASSERT_NE(button, nullptr);
            ClickNow(CentreOf(button));
        });
        // The character after the ampersand tells the answers apart: 'N' in "&No", 'Y' in "&Yes".
        if (answer[1] == 'N') {
            // Still in the dialog: a new name ends it.
            hb->Type("fresh");
            // No fresh.dat exists, so this name ends the dialog without another question.
            hb->Key(VK_RETURN);
            ASSERT_TRUE(GetSaveFileName(&ofn));
            EXPECT_EQ(std::string(file), (root / "fresh.dat").string());
        } else {
            ASSERT_TRUE(GetSaveFileName(&ofn));
            EXPECT_EQ(std::string(file), (root / "c.srt").string());
            // "srt" differs from the default "dat", which sets the flag.
            EXPECT_NE(ofn.Flags & OFN_EXTENSIONDIFFERENT, 0u);
        }
    }
}

// The down arrow moves the type list from its first pair to its second, and both the file list and
// the name box must follow.
TEST_F(FileDialogTest, FileTypeListChangesThePatternAndEscapeCancels) {
    hb->Run([&] { SetFocus(GetDlgItem(Active(), kFileDlgTypeCombo)); });
    hb->Key(VK_DOWN);
    hb->Run([&] {
        HWND dialog = Active();
        EXPECT_EQ(ListItems(dialog, kFileDlgFileList), (std::vector<std::string>{"c.srt"}));
        EXPECT_EQ(ItemText(dialog, kFileDlgNameEdit), "*.srt");
    });
    hb->Key(VK_ESCAPE);
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "");
}

// The class takes its filter with bars between the parts and two bars at the end. No folder is
// passed, so the starting folder has to come from the path of the initial name.
TEST_F(FileDialogTest, FrameworkClassStartsAtItsFileName) {
    CFileDialog dialog(TRUE, "dat", (root / "b.DAT").string().c_str(), OFN_HIDEREADONLY,
                       "TAVRIN Files (*.dat)|*.dat|All Files (*.*)|*.*||");
    hb->Run([&] {
        HWND window = Active();
        EXPECT_EQ(ItemText(window, kFileDlgNameEdit), "b.DAT");
        EXPECT_TRUE(ShowsFolder(window, root));
        char caption[64] = {};
        GetWindowText(window, caption, static_cast<int>(sizeof caption));
        EXPECT_STREQ(caption, "Open");
    });
    hb->Key(VK_RETURN);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::string(dialog.GetPathName()), (root / "b.DAT").string());
    EXPECT_EQ(std::string(dialog.GetFileName()), "b.DAT");
    EXPECT_EQ(std::string(dialog.GetFileExt()), "DAT");
    EXPECT_EQ(std::string(dialog.GetFileTitle()), "b");

    // A pattern as the initial name lists by it; Escape cancels.
    CFileDialog cancelled(FALSE, nullptr, (root / "*.srt").string().c_str());
    hb->Run([&] {
        EXPECT_EQ(ListItems(Active(), kFileDlgFileList), (std::vector<std::string>{"c.srt"}));
        EXPECT_EQ(ItemText(Active(), kFileDlgNameEdit), "*.srt");
    });
    hb->Key(VK_ESCAPE);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
}

}  // namespace

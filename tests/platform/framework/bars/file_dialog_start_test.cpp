// Where the file dialog starts when its caller names no folder: in the
// folder of the application's most recent file, else in the home folder;
// never simply wherever the program was started.
#include <platform/framework/file_dialog.h>
#include <platform/framework/win_app.h>
#include <platform/headless/headless_backend.h>
#include <platform/user/user.h>

#include "test_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string FolderShown(HWND dialog) {
    char text[512] = {};
    GetDlgItemText(dialog, kFileDlgFolderText, text, static_cast<int>(sizeof text));
    return text;
}

// The folder label shows the folder, or for a long one "..." and its end.
bool Shows(const std::string& text, const fs::path& folder) {
    const std::string full = folder.string();
    if (text == full) return true;
    if (text.rfind("...", 0) != 0) return false;
    const std::string tail = text.substr(3);
    return !tail.empty() && tail[0] == '/' && full.size() > tail.size() &&
           full.compare(full.size() - tail.size(), tail.size(), tail) == 0;
}

class FileDialogStart : public ::testing::Test {
protected:
    void SetUp() override {
        hb = &CHeadlessBackend::Install();
        root = tavrin_test::FreshTestDirectory();
        for (const char* dir : {"home", "books", "asked", "program"}) fs::create_directories(root / dir);
        std::ofstream(root / "books" / "last.dat") << "x";
        const char* home = std::getenv("HOME");
        if (home != nullptr) oldHome = home;
        setenv("HOME", (root / "home").c_str(), 1);
        // The current folder stands for the program's own.
        oldCwd = fs::current_path();
        fs::current_path(root / "program");
    }
    void TearDown() override {
        fs::current_path(oldCwd);
        if (oldHome)
            setenv("HOME", oldHome->c_str(), 1);
        else
            unsetenv("HOME");
        CHeadlessBackend::Uninstall();
    }

    // The folder the open dialog shows first; the dialog is then cancelled.
    std::string StartFolder(const char* initialDir) {
        OPENFILENAME ofn;
        char file[260] = {};
        ofn.lpstrFilter = "Books\0*.dat\0";
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrInitialDir = initialDir;
        std::string shown;
        hb->Run([&] {
            HWND dialog = GetActiveWindow();
            shown = FolderShown(dialog);
            PostMessage(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
        });
        EXPECT_FALSE(GetOpenFileName(&ofn));
        return shown;
    }

    CHeadlessBackend* hb = nullptr;
    fs::path root;
    fs::path oldCwd;
    std::optional<std::string> oldHome;
};

TEST_F(FileDialogStart, FollowsTheLastFileElseHome) {
    struct Case {
        const char* what;
        const char* recent;     // the application's most recent file, relative to root; null: no application
        const char* initialDir; // relative to root; null: none
        const char* shown;      // relative to root
    };
    const Case cases[] = {
        {"no application, no folder asked", nullptr, nullptr, "home"},
        {"an application without recent files", "", nullptr, "home"},
        {"the last file's folder", "books/last.dat", nullptr, "books"},
        {"the last file's folder is gone", "gone/last.dat", nullptr, "home"},
        {"the caller's folder wins", "books/last.dat", "asked", "asked"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CWinApp> app;
        if (c.recent != nullptr) {
            app = std::make_unique<CWinApp>("start-test");
            const std::string profile = (root / "none.ini").string();
            app->SetProfileName(profile.c_str());  // holds no recent files
            app->LoadStdProfileSettings(4);
            if (c.recent[0] != '\0') app->AddToRecentFileList((root / c.recent).c_str());
        }
        const std::string initialDir = c.initialDir != nullptr ? (root / c.initialDir).string() : std::string();
        const std::string shown = StartFolder(c.initialDir != nullptr ? initialDir.c_str() : nullptr);
        EXPECT_TRUE(Shows(shown, root / c.shown)) << c.what << ": shows " << shown;
    }
}

}  // namespace

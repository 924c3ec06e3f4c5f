// MIRUF as a program of its own, reached from this one as the reader
// reaches it: found by its title among the windows of other programs and
// sent 5200 and 5202 across, with a socket folder private to the test.
#include "gb_text.h"

#include <addons/dictionary_messages.h>
#include <app/miruf_frame.h>

#include <platform/headless/headless_backend.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

class MirufProgram : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-miruf-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        setenv("TAVRIN_RUNTIME_DIR", m_dir.c_str(), 1);
        ResetRemoteMessaging();
        SetRemoteSendTimeout(2000);
        CHeadlessBackend::Install();
        RegisterDictionaryMessages();
        // The message loop's first look opens this program's socket.
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
    void TearDown() override {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        ResetRemoteMessaging();
        CHeadlessBackend::Uninstall();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    // Starts miruf on the headless screen, serving until it is killed; its
    // fonts, tables and books are those beside it.
    void StartMiruf() {
        m_pid = fork();
        if (m_pid == 0) {
            // Only async-signal-safe calls between fork and exec.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            char backend[] = "TAVRIN_BACKEND=headless";
            char serve[] = "MIRUF_SERVE=1";
            putenv(backend);
            putenv(serve);
            execl(MIRUF_PROGRAM, MIRUF_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(m_pid, 0);
    }

    // The first top-level window whose title holds "MIRUF", as the reader
    // looks for the dictionary; null after ten seconds.
    HWND WaitForMiruf() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            HWND found = nullptr;
            EnumWindows(
                [](HWND hwnd, LPARAM param) -> BOOL {
                    char title[256] = {};
                    GetWindowText(hwnd, title, static_cast<int>(sizeof title));
                    if (std::string(title).find("MIRUF") == std::string::npos) return TRUE;
                    *reinterpret_cast<HWND*>(param) = hwnd;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&found));
            if (found != nullptr) return found;
            MSG msg;
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return nullptr;
    }

    static std::string Title(HWND hwnd) {
        char title[256] = {};
        GetWindowText(hwnd, title, static_cast<int>(sizeof title));
        return title;
    }

    std::string m_dir;
    pid_t m_pid = -1;
};

TEST_F(MirufProgram, LooksUpWhatAnotherProgramSends) {
    StartMiruf();
    HWND miruf = WaitForMiruf();
    ASSERT_NE(miruf, nullptr);
    EXPECT_TRUE(IsRemoteWindow(miruf));
    EXPECT_EQ(Title(miruf), kMirufTitle);

    EXPECT_EQ(SendMessage(miruf, kDictionaryLookup, 0, reinterpret_cast<LPARAM>(gb::kTangShi.c_str())), 1);
    EXPECT_EQ(Title(miruf), std::string(kMirufTitle) + " - " + gb::kTangShi);
    EXPECT_EQ(SendMessage(miruf, kDictionaryService, kServiceDictionary,
                          reinterpret_cast<LPARAM>(gb::kZhongGuo.c_str())),
              1);
    EXPECT_EQ(Title(miruf), std::string(kMirufTitle) + " - " + gb::kZhongGuo);
    // A service that is not MIRUF's is answered 0 and changes nothing.
    EXPECT_EQ(SendMessage(miruf, kDictionaryService, kServiceTextUnderMouse,
                          reinterpret_cast<LPARAM>(gb::kTangShi.c_str())),
              0);
    EXPECT_EQ(Title(miruf), std::string(kMirufTitle) + " - " + gb::kZhongGuo);
    // A text longer than a lookup carries arrives cut, and is no key.
    const std::string longText(3 * kLookupTextBytes, 'A');
    EXPECT_EQ(SendMessage(miruf, kDictionaryLookup, 0, reinterpret_cast<LPARAM>(longText.c_str())), 1);
    EXPECT_EQ(Title(miruf), kMirufTitle);
    // It still answers.
    EXPECT_EQ(SendMessage(miruf, kDictionaryLookup, 0, reinterpret_cast<LPARAM>(gb::kTangShi.c_str())), 1);
}

}  // namespace

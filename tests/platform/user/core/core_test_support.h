// A recording window class and a fixture on the headless backend for the
// user-interface core tests.
#ifndef TESTS_PLATFORM_USER_CORE_CORE_TEST_SUPPORT_H
#define TESTS_PLATFORM_USER_CORE_CORE_TEST_SUPPORT_H

#include <platform/headless/headless_backend.h>
#include <platform/user/user.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

struct LoggedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every window of the test classes logs its messages here; a test may
// answer messages itself through the handler (return true when handled).
struct MessageLog {
    std::vector<LoggedMessage> entries;
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> handler;

    std::vector<UINT> MessagesOf(HWND hwnd) const;
    // Only messages out of the given set, in order, as (window, message).
    std::vector<std::pair<HWND, UINT>> Filtered(const std::vector<UINT>& wanted) const;
    int Count(HWND hwnd, UINT message) const;
    const LoggedMessage* Last(HWND hwnd, UINT message) const;
};
MessageLog& Log();

// Classes: "CoreTest" (white background, arrow), "CoreTestDbl" (CS_DBLCLKS),
// "CoreTestGrey" (COLOR_BTNFACE + 1 background).
inline constexpr const char* kTestClass = "CoreTest";
inline constexpr const char* kDoubleClickClass = "CoreTestDbl";
inline constexpr const char* kGreyClass = "CoreTestGrey";

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HWND TopLevel(DWORD style, RECT rect, const char* title = "Test", const char* cls = kTestClass);
    HWND Child(HWND parent, RECT rect, int id = 1, const char* cls = kTestClass, DWORD style = WS_VISIBLE);
    POINT ScreenPoint(HWND hwnd, int clientX, int clientY);

    CHeadlessBackend* m_backend = nullptr;
};

#endif

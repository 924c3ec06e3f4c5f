/*
 * Checks the order in which the message queue hands things out, how timers behave, and how nested
 * loops, quit messages and waiting work. Tests fill the queue through posts, injected input,
 * timers and invalidation, then drain it by hand or through the backend's pump. Scripted steps are
 * queued on the backend first and run later, from whichever message loop is active at that moment.
 * The last test swaps in a backend of its own, which has to be put back before that object goes
 * out of scope.
 */
#include "core_test_support.h"

#include "core/user_internal.h"

#include <platform/kernel/process.h>
#include <platform/user/backend.h>
#include <platform/user/input.h>

namespace {

using QueueTest = CoreTest;

TEST_F(QueueTest, PostedBeforeInputBeforePaintBeforeTimers) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    // Drains what creating the window left behind, so the five messages below are the test's own.
    m_backend->PumpUntilIdle();
    SetTimer(top, 5, 1, nullptr);
    const DWORD start = GetTickCount();
    // Spins without pumping until the 1 ms timer is due. The unsigned difference stays right even
    // if the tick count wraps.
    while (GetTickCount() - start < 5) {
    }
    // Work is added in the reverse of the expected order of kinds, so the result shows priority
    // and not order of arrival.
    InvalidateRect(top, nullptr, TRUE);
    InjectMouseMove(POINT{10, 10});
    PostMessage(top, WM_USER + 1, 0, 0);
    PostMessage(top, WM_USER + 2, 0, 0);
    std::vector<UINT> order;
    MSG msg;
    // Stops at five because the timer keeps coming due and the queue might never run empty. Each
    // message is dispatched, since WM_PAINT would otherwise be returned again while the update
    // area remains.
    while (order.size() < 5 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(msg.message);
        DispatchMessage(&msg);
    }
    const std::vector<UINT> expected{WM_USER + 1, WM_USER + 2, WM_MOUSEMOVE, WM_PAINT, WM_TIMER};
    EXPECT_EQ(order, expected);
    // A further WM_TIMER would disturb the filter checks that follow.
    KillTimer(top, 5);
    // Filters: a range and a window.
    PostMessage(top, WM_USER + 3, 0, 0);
    PostMessage(nullptr, WM_USER + 4, 0, 0);
    // The range skips WM_USER + 3, which was posted earlier, and PM_NOREMOVE leaves the match in
    // the queue to be fetched again at the end.
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 4, WM_USER + 4, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 4);
    // The window filter passes over the message posted to no window.
    EXPECT_TRUE(PeekMessage(&msg, top, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 3);
    EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 4);
    // Sending bypasses the queue.
    EXPECT_EQ(SendMessage(top, WM_GETTEXTLENGTH, 0, 0), 4);
    PostQuitMessage(3);
    // GetMessage returns zero for WM_QUIT, whose wParam carries the exit code.
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(QueueTest, TimersFireWithoutPilingUpAndProceduresAreCalled) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    // Static because a lambda used as a plain callback cannot capture; reset by hand because a
    // static outlives one run of the test.
    static int procCalls = 0;
    procCalls = 0;
    SetTimer(top, 1, 20, nullptr);
    SetTimer(top, 2, 20, [](HWND, UINT, UINT id, DWORD) {
        if (id == 2) ++procCalls;
    });
    // Room for about twelve intervals of 20 ms, but only two are demanded, so a slow machine still
    // passes.
    m_backend->PumpFor(250);
    const int messages = Log().Count(top, WM_TIMER);
    EXPECT_GE(messages, 2);
    EXPECT_GE(procCalls, 2);
    for (const LoggedMessage& m : Log().entries) {
        if (m.message == WM_TIMER) {
            EXPECT_EQ(m.wParam, 1u);  // the other one goes to its procedure
        }
    }
    EXPECT_TRUE(KillTimer(top, 1));
    // The timer is already gone, so a second kill reports failure.
    EXPECT_FALSE(KillTimer(top, 1));
    KillTimer(top, 2);
    // A late loop gets one message, not one per missed interval.
    m_backend->PumpUntilIdle();
    Log().entries.clear();
    SetTimer(top, 3, 30, nullptr);
    const DWORD start = GetTickCount();
    // Lets more than three intervals of 30 ms go by without pumping.
    while (GetTickCount() - start < 100) {
    }
    m_backend->PumpUntilIdle();
    EXPECT_EQ(Log().Count(top, WM_TIMER), 1);
}

// A modal loop of our own inside another: each level runs the queue until
// a posted message ends it, the script driving both.
TEST_F(QueueTest, NestedModalLoopsRunTheScript) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
    std::vector<std::string> trail;
    // Level n ends on WM_USER + 10 + n, so 11 ends the outer loop and 12 the inner one. The ending
    // message is taken before dispatch and does not reach the window.
    auto modalLoop = [&](int level) {
        trail.push_back("enter " + std::to_string(level));
        for (;;) {
            MSG msg;
            if (!GetMessage(&msg, nullptr, 0, 0)) break;
            if (msg.message == WM_USER + 10 + static_cast<UINT>(level)) break;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        trail.push_back("leave " + std::to_string(level));
    };
    // Runs a whole loop inside the handling of a message, so the handler is entered again from
    // within itself when the second message is dispatched.
    Log().handler = [&](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message == WM_USER + 1) {
            modalLoop(1);
            *result = 0;
            return true;
        }
        if (message == WM_USER + 2) {
            modalLoop(2);
            *result = 0;
            return true;
        }
        return false;
    };
    // The steps play in this order: enter 1, enter 2, click, leave 2, leave 1. Nothing happens
    // until PumpUntilIdle starts the outermost loop, and each later step is run by the innermost
    // one.
    m_backend->Run([&] { PostMessage(top, WM_USER + 1, 0, 0); });
    m_backend->Run([&] { PostMessage(top, WM_USER + 2, 0, 0); });
    m_backend->Click(POINT{50, 50});
    m_backend->Run([&] { PostMessage(top, WM_USER + 12, 0, 0); });
    m_backend->Run([&] { PostMessage(top, WM_USER + 11, 0, 0); });
    EXPECT_TRUE(m_backend->PumpUntilIdle());
    const std::vector<std::string> expected{"enter 1", "enter 2", "leave 2", "leave 1"};
    EXPECT_EQ(trail, expected);
    EXPECT_EQ(Log().Count(top, WM_LBUTTONDOWN), 1);  // delivered inside the inner loop
    EXPECT_EQ(m_backend->PendingSteps(), 0u);
}

TEST_F(QueueTest, PumpOneMessagePassesQuitOn) {
    PostQuitMessage(7);
    // The pump takes WM_QUIT off the queue, reports false and has to post it again with the same
    // code; otherwise the GetMessage below, standing for an outer loop, would not learn of the 7.
    EXPECT_FALSE(PumpOneMessage());
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 7u);
    PostQuitMessage(0);
    EXPECT_FALSE(m_backend->PumpUntilIdle());
}

using QueueDeathTest = CoreTest;

TEST_F(QueueDeathTest, WaitingWithNothingScriptedAbortsWithAMessage) {
    // The threadsafe style runs the test program anew for the dying statement instead of only
    // forking.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            MSG msg;
            GetMessage(&msg, nullptr, 0, 0);
        },
        "waits for input but none is scripted");
}

// A desktop whose input shows up whenever it is polled, as a real display's.
class PolledDesktop : public IWindowBackend {
public:
    // Counts only the waits with a zero timeout.
    int polls = 0;
    SIZE ScreenSize() override { return SIZE{800, 600}; }
    void WindowCreated(HWND, const RECT&, bool) override {}
    void WindowDestroyed(HWND) override {}
    void WindowMoved(HWND, const RECT&) override {}
    void WindowShown(HWND, bool) override {}
    void WindowRaised(HWND) override {}
    void WindowTitleChanged(HWND, const std::string&) override {}
    void Present(HWND, const CSurface&, const RECT&) override {}
    // The third zero-timeout poll injects Escape. Longer waits leave the counter alone because the
    // timeout is tested first.
    bool WaitForInput(DWORD timeoutMs) override {
        if (timeoutMs == 0 && ++polls == 3) InjectKey(VK_ESCAPE, true);
        return true;
    }
    void SetCursorShape(HCURSOR) override {}
    void SetClipboardText(const std::string&) override {}
    bool GetClipboardText(std::string*) override { return false; }
    void Beep() override {}
};

TEST_F(QueueTest, APeekOnlyLoopSeesInputThatArrivesMeanwhile) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    m_backend->PumpUntilIdle();
    PolledDesktop desktop;
    SetWindowBackend(&desktop);
    MSG msg;
    bool seen = false;
    // Peeks that find nothing must still poll the backend, or the key would not arrive within ten
    // rounds. The exact count of 3 below shows the loop ended on the poll that brought it.
    for (int i = 0; i < 10 && !seen; ++i)
        seen = PeekMessage(&msg, top, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE) && msg.wParam == VK_ESCAPE;
    // Put back before the checks, as the local desktop dies with the test.
    SetWindowBackend(m_backend);
    EXPECT_TRUE(seen);
    EXPECT_EQ(desktop.polls, 3);
    // 1024 is the headless width, not the 800 of the polled desktop, which proves the switch back.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    // Releases the key so that it does not stay down in the key state.
    InjectKey(VK_ESCAPE, false);
    m_backend->PumpUntilIdle();
}

}  // namespace

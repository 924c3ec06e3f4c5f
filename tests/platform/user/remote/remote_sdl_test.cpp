// A program waiting inside the desktop backend (SDL's dummy video driver)
// serves a send from another program at once: the listener wakes the
// backend's wait instead of the send waiting for the next desktop event.
#include "remote_fixture.h"

#include <platform/headless/headless_backend.h>
#include <platform/sdl/sdl_backend.h>

#include <cstdlib>

using namespace remote_peer;

namespace {

bool g_bTimedOut = false;
int g_nLater = 0;

LRESULT WaitingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kHash && lParam != 0) {
        ++g_nLater;
        PostQuitMessage(0);
        return HashOfText(reinterpret_cast<const char*>(lParam));
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void GiveUp(HWND, UINT, UINT, DWORD) {
    g_bTimedOut = true;
    PostQuitMessage(1);
}

}  // namespace

TEST_F(RemoteTest, SendArrivingWhileTheDesktopBackendWaitsIsServed) {
    const std::string title = Unique("peer");
    StartPeer(title);
    HWND peer = WaitForWindow(title);
    ASSERT_NE(peer, nullptr);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(InstallSdlBackend());
    WNDCLASS wc;
    wc.lpfnWndProc = WaitingProc;
    wc.lpszClassName = "RemoteWaiting";
    RegisterClass(&wc);
    const std::string waiting = Unique("waiting");
    HWND hwnd = CreateWindow("RemoteWaiting", waiting.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    // Nothing else would end the wait before this timer.
    SetTimer(hwnd, 7, 20000, GiveUp);
    EXPECT_EQ(SendMessage(peer, kSendLater, 0, reinterpret_cast<LPARAM>(waiting.c_str())), 1);
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
    KillTimer(hwnd, 7);
    DestroyWindow(hwnd);
    UninstallSdlBackend();
    CHeadlessBackend::Install();
    EXPECT_FALSE(g_bTimedOut);
    EXPECT_EQ(g_nLater, 1);
}

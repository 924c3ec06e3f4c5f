// Window state, placement and the keyboard between the layer and the
// desktop, on SDL's dummy video driver: a desktop window is made when its
// window first shows, where the window is then; minimising and maximising
// made by the window manager come back to the layer, and the layer's own
// minimising leaves the desktop window its size; SDL's own presses of keys
// still held when a window takes the keyboard are no presses.
#include <platform/sdl/sdl_backend.h>
#include <platform/user/backend.h>
#include <platform/user/user.h>

#include <SDL.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

std::vector<UINT> g_keys;  // WM_KEYDOWN and WM_SYSKEYDOWN seen, in order

LRESULT KeyLoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) g_keys.push_back(static_cast<UINT>(wParam));
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void Pump() {
    for (int round = 0; round < 20; ++round) {
        MSG msg;
        bool any = false;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            any = true;
        }
        GetWindowBackend()->WaitForInput(0);
        if (!any && SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0) return;
    }
}

class SdlWindowState : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("TAVRIN_SCALE", "1", 1);
        ASSERT_TRUE(InstallSdlBackend()) << SDL_GetError();
        WNDCLASS wc{};
        wc.lpfnWndProc = KeyLoggingProc;
        wc.lpszClassName = "SdlStateTestWindow";
        RegisterClass(&wc);
    }
    void TearDown() override {
        if (m_hwnd) DestroyWindow(m_hwnd);
        UninstallSdlBackend();
        unsetenv("TAVRIN_SCALE");
    }
    SDL_Window* Desktop() const { return SDL_GetWindowFromID(SdlWindowId(m_hwnd)); }
    void PushWindowEvent(Uint8 kind) {
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SdlWindowId(m_hwnd);
        event.window.event = kind;
        SDL_PushEvent(&event);
        Pump();
    }
    HWND m_hwnd = nullptr;
};

TEST_F(SdlWindowState, DesktopWindowIsMadeWhereTheWindowFirstShows) {
    m_hwnd = CreateWindow("SdlStateTestWindow", "Box", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 100, 60, nullptr,
                          nullptr, nullptr, nullptr);
    ASSERT_NE(m_hwnd, nullptr);
    EXPECT_EQ(SdlWindowId(m_hwnd), 0u) << "no desktop window before the window shows";
    SetWindowPos(m_hwnd, nullptr, 300, 200, 240, 120, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(m_hwnd, SW_SHOW);
    Pump();
    ASSERT_NE(Desktop(), nullptr);
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    SDL_GetWindowPosition(Desktop(), &x, &y);
    SDL_GetWindowSize(Desktop(), &w, &h);
    SDL_Rect usable{};
    SDL_GetDisplayUsableBounds(0, &usable);
    EXPECT_EQ(x - usable.x, 300);
    EXPECT_EQ(y - usable.y, 200);
    EXPECT_EQ(w, 240);
    EXPECT_EQ(h, 120);
    // The desktop reporting that place (as a window manager does when it
    // maps the window) moves nothing.
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SdlWindowId(m_hwnd);
    event.window.event = SDL_WINDOWEVENT_MOVED;
    event.window.data1 = x;
    event.window.data2 = y;
    SDL_PushEvent(&event);
    Pump();
    RECT r{};
    GetWindowRect(m_hwnd, &r);
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 200);
}

TEST_F(SdlWindowState, WindowManagerStatesComeBackAndMinimisingKeepsTheSize) {
    m_hwnd = CreateWindow("SdlStateTestWindow", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 320, 200, nullptr,
                          nullptr, nullptr, nullptr);
    ASSERT_NE(m_hwnd, nullptr);
    Pump();
    ASSERT_NE(Desktop(), nullptr);
    struct Case {
        const char* name;
        Uint8 event;
        bool iconic;
        bool zoomed;
    };
    const Case cases[] = {
        {"maximised by the window manager", SDL_WINDOWEVENT_MAXIMIZED, false, true},
        {"restored", SDL_WINDOWEVENT_RESTORED, false, false},
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, true, false},
        {"restored again", SDL_WINDOWEVENT_RESTORED, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PushWindowEvent(c.event);
        EXPECT_EQ(IsIconic(m_hwnd) != FALSE, c.iconic);
        EXPECT_EQ(IsZoomed(m_hwnd) != FALSE, c.zoomed);
    }
    // Minimised by the layer (the caption's box): the desktop window is
    // asked to minimise and keeps its size; restoring brings the place back.
    ShowWindow(m_hwnd, SW_MINIMIZE);
    Pump();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(Desktop(), &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    // The window manager's answer to our own request changes nothing.
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(IsIconic(m_hwnd));
    ShowWindow(m_hwnd, SW_RESTORE);
    Pump();
    RECT r{};
    GetWindowRect(m_hwnd, &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.right - r.left, 320);
    SDL_GetWindowSize(Desktop(), &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
}

// A modifier pressed at once after the window took the keyboard is SDL
// restating a key still held (an Alt from Alt+C that closed a dialog): it
// must not reach the layer as a new press, whose release alone would open
// the menu bar.  A press a moment later is the user's.
TEST_F(SdlWindowState, KeysStillHeldWhenTheKeyboardComesAreNoNewPresses) {
    m_hwnd = CreateWindow("SdlStateTestWindow", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 320, 200, nullptr,
                          nullptr, nullptr, nullptr);
    ASSERT_NE(m_hwnd, nullptr);
    SetFocus(m_hwnd);
    Pump();
    auto pushKey = [this](SDL_Keycode key, bool down) {
        SDL_Event event;
        SDL_zero(event);
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SdlWindowId(m_hwnd);
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    };
    g_keys.clear();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushKey(SDLK_LALT, true);
    pushKey(SDLK_LALT, false);
    Pump();
    EXPECT_TRUE(g_keys.empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    pushKey(SDLK_LALT, true);
    pushKey(SDLK_F5, true);
    pushKey(SDLK_F5, false);
    pushKey(SDLK_LALT, false);
    Pump();
    EXPECT_EQ(g_keys, (std::vector<UINT>{VK_MENU, VK_F5}));
}

}  // namespace

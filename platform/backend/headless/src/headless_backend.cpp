/*
 * Plays scripted input to the program and builds pictures of the screen on demand. The input
 * methods only queue closures; WaitForInput and the two pump loops take them off one at a time
 * through RunNextStep, and each injects its events into the window layer. Pictures are read from
 * the windows' own surfaces when asked for, which is why Present and several other notifications
 * have nothing to do. Install has to come first, since it makes this object the backend the window
 * layer calls.
 */
#include <platform/headless/headless_backend.h>

#include <platform/headless/headless_screen.h>
#include <platform/headless/png_snapshot.h>
#include <platform/kernel/process.h>
#include <platform/user/user.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

bool g_bInstalled = false;

CHeadlessBackend* g_pInstance = nullptr;

}  // namespace

// The object is static, so the reference stays valid after Uninstall, and a second Install returns
// the same object.
CHeadlessBackend& CHeadlessBackend::Install() {
    static CHeadlessBackend backend;
    g_pInstance = &backend;
    backend.Reset();
    SetWindowBackend(&backend);
    g_bInstalled = true;
    return backend;
}

void CHeadlessBackend::Uninstall() {
    // A different backend set in the meantime is left in place.
    if (g_bInstalled && GetWindowBackend() == g_pInstance) SetWindowBackend(nullptr);
    g_bInstalled = false;
}

void CHeadlessBackend::Reset() {
    m_steps.clear();
    // This alone cancels a hold, because m_dwHoldUntil is read only while the flag is set.
    m_bHolding = false;
    m_nBeeps = 0;
    m_strClipboard.clear();
    m_bClipboardHasText = false;
}

void CHeadlessBackend::SetScreenSize(int width, int height) { CHeadlessScreen::Instance().SetSize(width, height); }

SIZE CHeadlessBackend::ScreenSize() { return CHeadlessScreen::Instance().Size(); }

// Higher windows are copied later and so cover lower ones. The result refers to the shared screen
// surface, which the next call overwrites.
const CSurface& CHeadlessBackend::Compose() {
    CSurface& screen = CHeadlessScreen::Instance().Surface();
    std::fill(screen.ColourPixels().begin(), screen.ColourPixels().end(), kDesktopColour);
    HWND windows[1024];
    int count = 0;
    GetTopLevelWindowsBottomUp(windows, &count, 1024);
    for (int i = 0; i < count; ++i) {
        if (!IsWindowVisible(windows[i])) continue;
        const CSurface* pixels = GetWindowSurface(windows[i]);
        RECT rect;
        if (pixels == nullptr || pixels->Empty() || !GetWindowRect(windows[i], &rect)) continue;
        // The surface and the window rectangle can differ in size; only the part they share is
        // copied.
        const int width = std::min(pixels->Width(), static_cast<int>(rect.right - rect.left));
        const int height = std::min(pixels->Height(), static_cast<int>(rect.bottom - rect.top));
        for (int y = 0; y < height; ++y) {
            const int sy = rect.top + y;
            if (sy < 0 || sy >= screen.Height()) continue;
            const uint32_t* src = pixels->ColourRow(y);
            uint32_t* dst = screen.ColourRow(sy);
            for (int x = 0; x < width; ++x) {
                const int sx = rect.left + x;
                // Clips to the screen: a window at left -10 and 100 wide shows its columns 10 to
                // 99 at screen columns 0 to 89.
                if (sx >= 0 && sx < screen.Width()) dst[sx] = src[x];
            }
        }
    }
    return screen;
}

bool CHeadlessBackend::SaveSnapshot(const std::string& pngPath) { return WritePngSnapshot(Compose(), pngPath); }

COLORREF CHeadlessBackend::ScreenPixel(int x, int y) {
    // Read straight from the topmost window there: tests ask for many
    // single pixels, and composing the whole screen for each would crawl.
    const SIZE size = ScreenSize();
    if (x < 0 || y < 0 || x >= size.cx || y >= size.cy) return 0xFFFFFFFFu;
    HWND windows[1024];
    int count = 0;
    GetTopLevelWindowsBottomUp(windows, &count, 1024);
    for (int i = count - 1; i >= 0; --i) {
        if (!IsWindowVisible(windows[i])) continue;
        const CSurface* pixels = GetWindowSurface(windows[i]);
        RECT rect;
        if (pixels == nullptr || !GetWindowRect(windows[i], &rect)) continue;
        if (x < rect.left || y < rect.top || x >= rect.right || y >= rect.bottom) continue;
        // A point inside the rectangle but beyond the surface falls through to the window below,
        // as it does in Compose.
        if (pixels->Contains(x - rect.left, y - rect.top)) return pixels->Pixel(x - rect.left, y - rect.top);
    }
    return kDesktopColour;
}

// ---- The script ---------------------------------------------------------------
void CHeadlessBackend::Click(POINT screen, MouseButton button) {
    m_steps.push_back([screen, button] {
        // Keeps two scripted clicks in quick succession from being taken for a double click.
        ResetDoubleClick();
        InjectMouseMove(screen);
        InjectMouseButton(button, true, screen);
        InjectMouseButton(button, false, screen);
    });
}

void CHeadlessBackend::DoubleClick(POINT screen) {
    m_steps.push_back([screen] {
        // Reset once, before both clicks, so that they pair with each other and not with an
        // earlier one.
        ResetDoubleClick();
        InjectMouseMove(screen);
        for (int i = 0; i < 2; ++i) {
            InjectMouseButton(MouseButton::Left, true, screen);
            InjectMouseButton(MouseButton::Left, false, screen);
        }
    });
}

void CHeadlessBackend::Drag(POINT from, POINT to, int steps) {
    // At least one move, which also keeps the division below from dividing by zero.
    steps = std::max(steps, 1);
    m_steps.push_back([from, to, steps] {
        ResetDoubleClick();
        InjectMouseMove(from);
        InjectMouseButton(MouseButton::Left, true, from);
        for (int i = 1; i <= steps; ++i) {
            // Multiplying before dividing makes the last move land exactly on the end point: from
            // 10 to 20 in 4 steps gives 12, 15, 17, 20.
            const POINT p{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
            InjectMouseMove(p);
        }
        InjectMouseButton(MouseButton::Left, false, to);
    });
}

void CHeadlessBackend::MoveMouse(POINT screen) {
    m_steps.push_back([screen] { InjectMouseMove(screen); });
}

void CHeadlessBackend::Wheel(POINT screen, int notches) {
    m_steps.push_back([screen, notches] {
        InjectMouseMove(screen);
        // One notch is 120 units, the Windows WHEEL_DELTA, so -2 notches send -240.
        InjectMouseWheel(screen, notches * 120);
    });
}

void CHeadlessBackend::Key(UINT virtualKey, bool shift, bool ctrl, bool alt) {
    m_steps.push_back([virtualKey, shift, ctrl, alt] {
        // Modifiers go down before the key and come up after it in reverse order, so none stays
        // pressed for the next step.
        if (shift) InjectKey(VK_SHIFT, true);
        if (ctrl) InjectKey(VK_CONTROL, true);
        if (alt) InjectKey(VK_MENU, true);
        InjectKey(virtualKey, true);
        InjectKey(virtualKey, false);
        if (alt) InjectKey(VK_MENU, false);
        if (ctrl) InjectKey(VK_CONTROL, false);
        if (shift) InjectKey(VK_SHIFT, false);
    });
}

void CHeadlessBackend::Type(const std::string& utf8) {
    m_steps.push_back([utf8] { InjectText(utf8); });
}

void CHeadlessBackend::Run(std::function<void()> step) { m_steps.push_back(std::move(step)); }

void CHeadlessBackend::Hold(DWORD ms) {
    m_steps.push_back([this, ms] {
        // The time counts from when this step runs, not from when it was queued.
        m_dwHoldUntil = GetTickCount() + ms;
        m_bHolding = true;
    });
}

bool CHeadlessBackend::RunNextStep() {
    if (m_steps.empty()) return false;
    // The step leaves the queue before it runs, because it may queue or clear steps itself, or
    // enter a modal loop whose wait calls this function again.
    std::function<void()> step = std::move(m_steps.front());
    m_steps.pop_front();
    step();
    return true;
}

// Pending messages are drained before each step, so a step meets the program with the previous
// one's effects handled. After WM_QUIT the remaining steps stay queued.
bool CHeadlessBackend::PumpUntilIdle() {
    m_dwStarvedSince = 0;
    for (;;) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return false;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (!RunNextStep()) return true;
    }
}

bool CHeadlessBackend::PumpFor(DWORD ms) {
    m_dwStarvedSince = 0;
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return false;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        // Unsigned subtraction stays right when the tick count wraps: a start of 0xFFFFFFF0 and a
        // present count of 0x10 give 32.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms) return true;
        // Naps of at most 2 ms keep timers and new messages from waiting long. The subtraction
        // cannot wrap, as elapsed is below ms here.
        if (!RunNextStep()) std::this_thread::sleep_for(std::chrono::milliseconds(std::min<DWORD>(ms - elapsed, 2)));
    }
}

// ---- IWindowBackend -----------------------------------------------------------------
void CHeadlessBackend::WindowCreated(HWND, const RECT&, bool) {}
// Otherwise the title would outlive its window and could show up for a reused handle.
void CHeadlessBackend::WindowDestroyed(HWND hwnd) { m_titles.erase(hwnd); }
void CHeadlessBackend::WindowMoved(HWND, const RECT&) {}
void CHeadlessBackend::WindowShown(HWND, bool) {}
void CHeadlessBackend::WindowRaised(HWND) {}
void CHeadlessBackend::WindowTitleChanged(HWND hwnd, const std::string& utf8Title) { m_titles[hwnd] = utf8Title; }
void CHeadlessBackend::Present(HWND, const CSurface&, const RECT&) {}

std::string CHeadlessBackend::WindowTitle(HWND hwnd) const {
    auto it = m_titles.find(hwnd);
    return it == m_titles.end() ? std::string() : it->second;
}

// A poll (timeout 0) is not a wait: the script moves on only when the
// program really waits, so idle-time work between steps still happens.
bool CHeadlessBackend::WaitForInput(DWORD timeoutMs) {
    if (timeoutMs == 0) return false;
    if (m_bHolding) {
        // The signed difference survives a wrap of the tick count: a hold until 5, seen at
        // 0xFFFFFFFB, has 10 ms left. This works for holds below 2^31 ms.
        const auto left = static_cast<int32_t>(m_dwHoldUntil - GetTickCount());
        if (left > 0) {
            // Told nothing arrived, the program delivers its due timers and
            // waits again.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<DWORD>(timeoutMs, static_cast<DWORD>(left))));
            // Time spent holding does not count towards the starvation limit.
            m_dwStarvedSince = 0;
            return true;
        }
        // The hold is over, and the same wait goes on to run the next step.
        m_bHolding = false;
    }
    if (RunNextStep()) {
        m_dwStarvedSince = 0;
        return true;
    }
    const DWORD now = GetTickCount();
    if (m_dwStarvedSince == 0) {
        // 0 means "not waiting", so a tick count of exactly 0 is stored as 1.
        m_dwStarvedSince = now == 0 ? 1 : now;
    } else if (now - m_dwStarvedSince > kStarvedLimitMs) {
        std::fprintf(stderr, "headless: the program has waited %u s for input but none is scripted\n",
                     static_cast<unsigned>(kStarvedLimitMs / 1000));
        std::fflush(stderr);
        std::abort();
    }
    // Returns at once, without sleeping for timeoutMs.
    return false;
}

void CHeadlessBackend::SetCursorShape(HCURSOR cursor) { m_hCursor = cursor; }

void CHeadlessBackend::SetClipboardText(const std::string& utf8) {
    m_strClipboard = utf8;
    // A separate flag, so that an empty string still counts as clipboard text.
    m_bClipboardHasText = true;
}

bool CHeadlessBackend::GetClipboardText(std::string* utf8) {
    if (!m_bClipboardHasText || utf8 == nullptr) return false;
    *utf8 = m_strClipboard;
    return true;
}

void CHeadlessBackend::Beep() { ++m_nBeeps; }

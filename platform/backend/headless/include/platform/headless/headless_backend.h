// CHeadlessBackend: the window backend for tests and for running without a
// display.  Top-level windows are composed on the virtual screen
// (CHeadlessScreen); input comes from a script of steps, each executed when
// the program next waits for input (GetMessage with an empty queue, also
// inside modal loops of dialogs, menus, message boxes and drags); a mere
// poll (PeekMessage) takes no step.  When the script is used up, a wait
// answers that nothing can ever arrive, and the layer stops the program
// with a message unless a timer is pending.
#ifndef PLATFORM_HEADLESS_HEADLESS_BACKEND_H
#define PLATFORM_HEADLESS_HEADLESS_BACKEND_H

#include <platform/gdi/surface.h>
#include <platform/user/backend.h>
#include <platform/user/input.h>

#include <deque>
#include <functional>
#include <map>
#include <string>

class CHeadlessBackend : public IWindowBackend {
public:
    // Installs the backend (idempotent) and returns it; the script, the
    // beep count and the clipboard are reset.
    static CHeadlessBackend& Install();
    static void Uninstall();

    // The screen's size; the default is 1024 x 768.
    void SetScreenSize(int width, int height);

    // Composes all visible top-level windows, bottom-up, onto the screen
    // with the desktop colour around them.
    const CSurface& Compose();
    bool SaveSnapshot(const std::string& pngPath);  // compose + write PNG
    COLORREF ScreenPixel(int x, int y);             // composed; CLR_INVALID outside

    // Scripted input at screen points.
    void Click(POINT screen, MouseButton button = MouseButton::Left);
    void DoubleClick(POINT screen);
    void Drag(POINT from, POINT to, int steps = 4);  // press, moves, release
    void MoveMouse(POINT screen);
    void Wheel(POINT screen, int notches);  // positive: away from the user
    void Key(UINT virtualKey, bool shift = false, bool ctrl = false, bool alt = false);  // down + up
    void Type(const std::string& utf8);
    void Run(std::function<void()> step);  // any action: inspect, assert, post a message
    // The steps after this one wait ms of real time while the program runs
    // (its timers delivered); only the program's own waits honour it.
    void Hold(DWORD ms);
    size_t PendingSteps() const { return m_steps.size(); }
    void ClearSteps() { m_steps.clear(); }

    // Runs the message loop until the script is used up and nothing waits
    // (paints done, due timers delivered); false if WM_QUIT came.
    bool PumpUntilIdle();
    // Runs the message loop (and the script) for ms of real time,
    // delivering timers; false if WM_QUIT came.
    bool PumpFor(DWORD ms);

    int BeepCount() const { return m_nBeeps; }
    std::string ClipboardText() const { return m_strClipboard; }  // UTF-8
    void SetClipboardText(const std::string& utf8) override;
    bool HasClipboardText() const { return m_bClipboardHasText; }

    // IWindowBackend
    SIZE ScreenSize() override;
    void WindowCreated(HWND hwnd, const RECT& rect, bool popup) override;
    void WindowDestroyed(HWND hwnd) override;
    void WindowMoved(HWND hwnd, const RECT& rect) override;
    void WindowShown(HWND hwnd, bool visible) override;
    void WindowRaised(HWND hwnd) override;
    void WindowTitleChanged(HWND hwnd, const std::string& utf8Title) override;
    void Present(HWND hwnd, const CSurface& pixels, const RECT& dirty) override;
    bool WaitForInput(DWORD timeoutMs) override;
    void SetCursorShape(HCURSOR cursor) override;
    bool GetClipboardText(std::string* utf8) override;
    void Beep() override;

    HCURSOR CursorShape() const { return m_hCursor; }
    std::string WindowTitle(HWND hwnd) const;  // as last told, UTF-8

    static constexpr COLORREF kDesktopColour = RGB(0, 128, 128);

    // How long the program may wait for input with nothing scripted (and
    // only timers to deliver) before the backend aborts: a test whose script
    // ran out inside a modal loop would otherwise wait for ever.
    static constexpr DWORD kStarvedLimitMs = 60000;

private:
    CHeadlessBackend() = default;
    void Reset();
    bool RunNextStep();
    DWORD m_dwStarvedSince = 0;  // tick count when a wait first found no step; 0: not waiting
    DWORD m_dwHoldUntil = 0;     // tick count before which no step runs
    bool m_bHolding = false;

    std::deque<std::function<void()>> m_steps;
    int m_nBeeps = 0;
    std::string m_strClipboard;
    bool m_bClipboardHasText = false;
    HCURSOR m_hCursor = nullptr;
    std::map<HWND, std::string> m_titles;
};

#endif

// What the user-interface layer needs from a display: a place to show each
// top-level window's pixels, input, a cursor shape, the desktop clipboard
// and a way to wait.  The headless backend (tests, no display) and the SDL
// backend (a real desktop) implement it; with none installed the layer
// runs on an invisible 1024 x 768 screen that never produces input.
//
// Every top-level window owns a colour surface of its full window size
// (non-client area included) that its whole tree draws into; the backend
// only shows those surfaces.
#ifndef PLATFORM_USER_BACKEND_H
#define PLATFORM_USER_BACKEND_H

#include <platform/gdi/surface.h>
#include <platform/user/user_defs.h>

#include <string>
#include <vector>

class IWindowBackend {
public:
    virtual ~IWindowBackend() = default;

    // The screen's size in the layer's pixels (before any UI scale).
    virtual SIZE ScreenSize() = 0;

    // A top-level window was created, destroyed, moved or resized, shown or
    // hidden, or raised.  rect is its window rectangle in screen coordinates.
    virtual void WindowCreated(HWND hwnd, const RECT& rect, bool popup) = 0;
    virtual void WindowDestroyed(HWND hwnd) = 0;
    virtual void WindowMoved(HWND hwnd, const RECT& rect) = 0;
    virtual void WindowShown(HWND hwnd, bool visible) = 0;
    virtual void WindowRaised(HWND hwnd) = 0;
    virtual void WindowTitleChanged(HWND hwnd, const std::string& utf8Title) = 0;

    // The window's pixels changed inside dirty (window coordinates).
    virtual void Present(HWND hwnd, const CSurface& pixels, const RECT& dirty) = 0;

    // Waits until input may have arrived (delivering it through the
    // functions of user/input.h) or timeoutMs passed; 0 only polls.
    // Answers false when nothing can ever arrive (no display, nothing
    // scripted) so that a wait without a timeout would never end.
    virtual bool WaitForInput(DWORD timeoutMs) = 0;

    // Makes a WaitForInput in progress, or the next one, return soon.  The
    // one function that may be called from any thread: another program's
    // message has arrived.  A backend whose waits never block needs none.
    virtual void Wake() {}

    virtual void SetCursorShape(HCURSOR cursor) = 0;

    // The desktop clipboard as UTF-8; false when it has no text.
    virtual void SetClipboardText(const std::string& utf8) = 0;
    virtual bool GetClipboardText(std::string* utf8) = 0;

    virtual void Beep() = 0;
};

// Installs the backend (not owned); null returns to the invisible screen.
void SetWindowBackend(IWindowBackend* backend);
IWindowBackend* GetWindowBackend();

// The surface of a top-level window (null for child or unknown windows),
// for backends and snapshots.
const CSurface* GetWindowSurface(HWND topLevel);

// A cursor's picture for a backend to show: monochrome masks of width x
// height, rows padded to 16 bits, bit 7 leftmost.  AND 1 / XOR 0 is
// transparent, 0/0 black, 0/1 white, 1/1 inverts the screen.
struct CursorImage {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<BYTE> andMask;
    std::vector<BYTE> xorMask;
};
bool GetCursorImage(HCURSOR cursor, CursorImage* image);

// Top-level windows from the bottom of the z-order to the top, visible or
// not, for composing a screen.
void GetTopLevelWindowsBottomUp(HWND* buffer, int* count, int capacity);

#endif

// The window objects behind HWND and the state the core shares between its
// files: the window table, the class table, the top-level z-order, focus,
// capture and activation.  Handles are numbers that are never reused, so a
// stale handle finds nothing instead of another window.
#ifndef PLATFORM_USER_SRC_CORE_WINDOW_INTERNAL_H
#define PLATFORM_USER_SRC_CORE_WINDOW_INTERNAL_H

#include <platform/user/backend.h>
#include <platform/user/user.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    WNDCLASS info{};  // info.lpszClassName points at name; info.lpszMenuName at menuName
    std::string menuName;
    std::vector<BYTE> classExtra;
};

struct WindowScrollBar {
    int min = 0;
    int max = 100;
    int pos = 0;
    bool enabled = true;
};

struct Window {
    HWND handle = nullptr;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // children only
    HWND owner = nullptr;   // top-level windows only
    std::vector<HWND> children;  // z-order, top first; new children go to the bottom
    std::string text;
    int id = 0;
    HMENU menu = nullptr;  // top-level windows only
    HINSTANCE instance = nullptr;
    std::vector<BYTE> extra;
    LONG_PTR userData = 0;

    RECT rect{};    // window rectangle: parent's client coordinates, screen for top-level windows
    RECT client{};  // client rectangle in window coordinates
    bool minimized = false;
    bool maximized = false;
    RECT normalRect{};  // the rectangle to restore to
    WindowScrollBar scroll[2];  // SB_HORZ, SB_VERT

    bool hasUpdate = false;
    RECT update{};  // client coordinates, bounding rectangle of what is invalid
    bool erase = false;
    bool ncPaint = false;
    bool painting = false;
    bool noRedraw = false;  // WM_SETREDRAW FALSE: invalidation is ignored

    bool ncActive = false;  // caption drawn active
    HWND lastActivePopup = nullptr;
    bool destroying = false;
    bool created = false;  // WM_CREATE answered

    std::unique_ptr<CSurface> surface;  // top-level windows: the whole tree's pixels
    HDC ownDc = nullptr;                // CS_OWNDC / CS_CLASSDC windows
};

// ---- Shared state -------------------------------------------------------
struct UserState {
    std::map<uintptr_t, std::unique_ptr<Window>> windows;
    uintptr_t nextHandle = 0x1000;
    std::vector<HWND> topLevels;  // z-order, top first
    HWND focus = nullptr;
    HWND capture = nullptr;
    HWND active = nullptr;
    bool appActive = false;
};
UserState& User();

// The live window behind a handle, or null.
Window* GetWindowObject(HWND hwnd);
bool IsTopLevel(const Window* w);
HWND TopLevelOf(HWND hwnd);
Window* TopLevelWindowOf(Window* w);

// Rectangles.
RECT WindowRectOnScreen(const Window* w);
POINT ClientOriginOnScreen(const Window* w);
// The client rectangle's position inside the top-level window's surface.
POINT ClientOriginInTopLevel(const Window* w);
POINT WindowOriginInTopLevel(const Window* w);
// What a window may draw on, in its top-level's surface coordinates:
// its client area (or whole window) clipped by every ancestor's client area.
RECT VisibleClientInTopLevel(const Window* w);
RECT VisibleWindowInTopLevel(const Window* w);

// Rectangle helpers.
RECT Intersect(const RECT& a, const RECT& b);
RECT Union(const RECT& a, const RECT& b);
bool IsEmpty(const RECT& r);
RECT Offset(const RECT& r, int dx, int dy);
bool Contains(const RECT& r, POINT p);

// Non-client geometry (nonclient.cpp).
struct NonClientLayout {
    int frame = 0;       // border and frame thickness on every side
    RECT caption{};      // window coordinates; empty when none
    RECT closeBox{};
    RECT maxBox{};       // maximise (restore when maximised); top-level windows with WS_MAXIMIZEBOX
    RECT minBox{};       // minimise; top-level windows with WS_MINIMIZEBOX
    RECT sysMenuBox{};   // the system menu, left of the caption, where the other boxes are
    RECT menuBar{};
    RECT vscroll{};
    RECT hscroll{};
    RECT sizeBox{};      // the corner between both scroll bars
    RECT client{};
};
NonClientLayout LayOutNonClient(const Window* w, int width, int height);
void PaintNonClient(Window* w);
void RedrawWindowScrollBar(Window* w, int bar, int pressedPart, int thumbPos);
LRESULT DefaultHitTest(Window* w, POINT screen);
void DefaultNcButtonDown(Window* w, WPARAM hit, POINT screen);
bool HasCaption(DWORD style);

// Client recomputation through WM_NCCALCSIZE; answers whether the client size changed.
bool RecalcClient(Window* w);

// Painting (paint.cpp).
void InvalidateClientArea(Window* w, const RECT* clientRect, bool erase, bool children);
void InvalidateWholeWindow(Window* w);
// Invalidates the part of the parent (or nothing for a top-level window)
// that rect (parent's client coordinates) covers.
void InvalidateParentArea(Window* w, const RECT& rectInParent);
void PresentTopLevelArea(Window* top, const RECT& dirty);
void PresentWindow(Window* w);
HWND FindWindowToPaint(HWND filter);
void ForgetWindowDCs(Window* w);
void ResizeSurface(Window* w);

// Messages (message_queue.cpp).
void DropPostedMessages(HWND hwnd);
void WaitForSomething();  // blocks until input, a timer or a step may be there

// Timers (timer.cpp).
void KillWindowTimers(HWND hwnd);
bool FindDueTimer(HWND filter, MSG* msg, bool remove);
// Milliseconds until the next timer (user timers only when userOnly), or -1.
long long MillisecondsToNextTimer(bool userOnly);
void RunInternalTimers();
UINT SetInternalTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC proc);
BOOL KillInternalTimer(HWND hwnd, UINT id);
inline constexpr UINT kFirstInternalTimerId = 0xFFF00000u;

// Input (input.cpp).
void ForgetWindowInput(HWND hwnd);
bool TakeInputMessage(HWND filter, UINT filterMin, UINT filterMax, bool remove, MSG* msg);
bool HasPendingInput();
void ActivateWindow(HWND hwnd, WORD how);
// Whether the last Alt press had no other key in between (Alt alone opens the menu bar).
bool AltPressedAlone();



// Caret (caret.cpp).
void HideCaretForPaint(HWND hwnd);
void ShowCaretAfterPaint(HWND hwnd);
void CaretWindowDestroyed(HWND hwnd);

// Class lookup (window_class.cpp).
WindowClass* FindWindowClass(LPCSTR name);
void EnsureSystemClasses();

// Menu bar seam (nonclient.cpp).
int MenuBarHeightFor(Window* w, int width);

// Sends the message to the window's procedure (no checks beyond liveness).
LRESULT SendToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Desktop window pseudo handle.
HWND DesktopHandle();

#endif

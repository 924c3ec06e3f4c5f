// CSdlWindowBackend: the window backend on a desktop through SDL 2.
//
// Every top-level window is a borderless SDL window that shows the window's
// whole surface, caption and frame included, at its screen position.  The
// layer draws its own non-client area and runs its own caption drags and
// frame sizing; desktop decorations would have to be kept in step with the
// layer's metrics, hit testing and window rectangles, and they differ from
// one window manager to the next (and are absent under Xvfb).  Borderless
// windows make the desktop show exactly what the headless screen composes.
// Windows without a caption that pop up (menus, drop-down lists) are also
// kept out of the task bar and above the others as the desktop's menus.
//
// Pixels go into each SDL window's own framebuffer surface, blitted (and
// enlarged by the UI scale, nearest neighbour) when the layer presents; the
// dirty rectangles are pushed to the desktop together before the backend
// waits for input, so that a burst of paints costs one update.  A software
// framebuffer needs no GPU context per window and works on every video
// driver, including Xvfb and SDL's dummy driver.
#ifndef PLATFORM_SDL_SDL_WINDOW_BACKEND_H
#define PLATFORM_SDL_SDL_WINDOW_BACKEND_H

#include <platform/user/backend.h>

#include <SDL.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class CSdlSound;

class CSdlWindowBackend : public IWindowBackend {
public:
    // scale: the UI scale; sound: where beeps go (may be null or closed).
    CSdlWindowBackend(int scale, CSdlSound* sound);
    ~CSdlWindowBackend() override;
    CSdlWindowBackend(const CSdlWindowBackend&) = delete;
    CSdlWindowBackend& operator=(const CSdlWindowBackend&) = delete;

    // Creates desktop windows for the top-level windows that exist already.
    void AdoptExistingWindows();
    // Closes every desktop window (the layer's windows stay).
    void DropAllWindows();

    SIZE ScreenSize() override;
    void WindowCreated(HWND hwnd, const RECT& rect, bool popup) override;
    void WindowDestroyed(HWND hwnd) override;
    void WindowMoved(HWND hwnd, const RECT& rect) override;
    void WindowShown(HWND hwnd, bool visible) override;
    void WindowRaised(HWND hwnd) override;
    void WindowTitleChanged(HWND hwnd, const std::string& utf8Title) override;
    void Present(HWND hwnd, const CSurface& pixels, const RECT& dirty) override;
    bool WaitForInput(DWORD timeoutMs) override;
    void Wake() override;
    void SetCursorShape(HCURSOR cursor) override;
    void SetClipboardText(const std::string& utf8) override;
    bool GetClipboardText(std::string* utf8) override;
    void Beep() override;

    // The desktop window showing a top-level window, or null.
    SDL_Window* DesktopWindow(HWND hwnd) const;
    // Pushes the pending dirty rectangles of every window to the desktop.
    void Flush();

private:
    struct Record {
        HWND hwnd = nullptr;
        SDL_Window* window = nullptr;  // null until first shown
        RECT rect{};  // layer screen coordinates
        bool visible = false;
        std::vector<SDL_Rect> dirty;  // desktop pixels inside the window
        // Positions and sizes asked of the desktop and not yet reported
        // back, so that their reports are told apart from moves the desktop
        // made by itself.
        std::deque<SDL_Point> requestedPositions;
        std::deque<SDL_Point> requestedSizes;
        Uint64 refreshAt = 0;  // SDL ticks of a full redraw still to come, 0: none
        bool wholeDirty = false;  // the whole window goes at the next flush
        // The state the desktop was last asked for or reported: minimised
        // and maximised windows are the window manager's to place.
        enum class State { Normal, Minimized, Maximized } state = State::Normal;
        bool popup = false;
        std::string title;  // UTF-8, for the desktop window still to be made
    };

    Record* Find(HWND hwnd);
    // Makes the desktop window of a window shown for the first time.
    bool MakeDesktopWindow(Record& record);
    // Asks the desktop to minimise, maximise or restore the window when the
    // layer's state changed; true when its place must not follow the
    // layer's rectangle (a minimised window keeps its size on the desktop).
    bool FollowLayerState(Record& record);
    static Record::State LayerState(HWND hwnd);
    // The window manager minimised, maximised or restored a window.
    void ApplyDesktopState(Record& record, Record::State state);
    Record* FindByWindowId(Uint32 id);
    SDL_Point DesktopPosition(const RECT& rect) const;
    void Blit(Record& record, const CSurface& pixels, const RECT& dirty);
    void RedrawWhole(Record& record);
    void ScheduleRefresh(Record& record);
    // Redraws windows whose refresh is due; answers the wait shortened to
    // the next one still to come.
    DWORD RunDueRefreshes(DWORD timeoutMs);
    // Gives the keyboard to the active window after the window that had it
    // was destroyed.
    void RefocusActiveWindow();
    void Translate(const SDL_Event& event);
    void TranslateWindowEvent(const SDL_WindowEvent& event);
    // The desktop (or a termination signal) asks the program to quit.
    void CloseMainWindows();
    POINT MousePoint(Uint32 windowId, int x, int y);
    void ReleaseHeldKeys();
    // True for SDL's own press of a modifier still held when the keyboard
    // came to a window, and for the release that ends it.
    bool IsFocusReconciliation(const SDL_KeyboardEvent& key, UINT vk, bool down);
    SDL_Cursor* SystemCursor(SDL_SystemCursor id);

    int m_nScale;
    CSdlSound* m_pSound;
    SDL_Point m_origin{};  // desktop position of the layer's screen origin
    std::map<HWND, Record> m_records;
    std::unordered_map<Uint32, HWND> m_byWindowId;
    std::deque<SDL_Event> m_pending;  // taken from SDL, not yet translated
    std::set<UINT> m_heldKeys;
    std::set<UINT> m_reconciledKeys;  // presses dropped as SDL's, until their release
    Uint32 m_reconcileUntil = 0;      // SDL ticks: presses up to here may be SDL's
    Uint32 m_buttonsDown = 0;
    bool m_bApplyingDesktopChange = false;
    bool m_bRefocusActive = false;
    std::map<SDL_SystemCursor, SDL_Cursor*> m_cursors;
    std::map<HCURSOR, SDL_Cursor*> m_ownCursors;  // null: could not be made
    bool m_bCursorHidden = false;
    Uint64 m_lastFlush = 0;
};

#endif

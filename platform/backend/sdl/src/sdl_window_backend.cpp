#include "sdl_window_backend.h"

#include <platform/sdl/cursor_masks.h>
#include <platform/sdl/key_map.h>
#include <platform/sdl/sdl_sound.h>
#include <platform/sdl/ui_scale.h>
#include <platform/user/input.h>
#include <platform/user/text_encoding.h>
#include <platform/user/user.h>

#include "quit_signals.h"

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>

// Tracing of the desktop windows' life and the desktop's window events on
// stderr; set to 1 when a window shows wrong.
#define SDL_BACKEND_DEBUG 0
#define SDL_BACKEND_TRACE(...)                          \
    do {                                        \
        if (SDL_BACKEND_DEBUG) {                \
            std::fprintf(stderr, "sdl: ");      \
            std::fprintf(stderr, __VA_ARGS__);  \
            std::fputc('\n', stderr);           \
        }                                       \
    } while (0)

namespace {

constexpr std::size_t kRememberedRequests = 16;
constexpr int kMaxEventsPerWait = 512;
constexpr Uint64 kFrameMs = 16;
// How long after the desktop resized a window it is shown once more: the
// window manager may still be resizing it (and clearing what it shows)
// after the first picture at the new size reached it.  A window that is
// mapped or exposed needs no such second picture: the server's expose
// comes after it is mapped and brings the whole picture again.
constexpr Uint64 kSettleMs = 100;
// How soon after a window took the keyboard SDL's own presses of the keys
// still held arrive (they come with the focus change itself).
constexpr Uint32 kReconcileMs = 50;

// Caption-less popups are the transient kind: menus, drop-down lists.
// Dialogs and message boxes are popups with a caption and must take the
// keyboard like any frame.
bool IsTransientPopup(HWND hwnd, bool popup) {
    if (!popup) return false;
    const auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    return (style & WS_CAPTION) != WS_CAPTION;
}

int Side(LONG length, int scale) { return std::max(1, static_cast<int>(length) * scale); }

void Remember(std::deque<SDL_Point>& requests, SDL_Point point) {
    requests.push_back(point);
    if (requests.size() > kRememberedRequests) requests.pop_front();
}

// True when point is one of the requests, which are then forgotten up to
// and including it (the desktop reports them in order, possibly skipping).
bool Acknowledge(std::deque<SDL_Point>& requests, SDL_Point point) {
    const auto found = std::find_if(requests.begin(), requests.end(),
                                    [&](const SDL_Point& p) { return p.x == point.x && p.y == point.y; });
    if (found == requests.end()) return false;
    requests.erase(requests.begin(), found + 1);
    return true;
}

MouseButton ButtonOf(Uint8 sdlButton, bool* known) {
    *known = true;
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    default:
        *known = false;
        return MouseButton::Left;
    }
}

}  // namespace

CSdlWindowBackend::CSdlWindowBackend(int scale, CSdlSound* sound) : m_nScale(std::max(1, scale)), m_pSound(sound) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) m_origin = SDL_Point{usable.x, usable.y};
}

CSdlWindowBackend::~CSdlWindowBackend() {
    DropAllWindows();
    for (auto& [id, cursor] : m_cursors) SDL_FreeCursor(cursor);
    for (auto& [handle, cursor] : m_ownCursors)
        if (cursor) SDL_FreeCursor(cursor);
}

void CSdlWindowBackend::AdoptExistingWindows() {
    constexpr int kCapacity = 1024;
    std::vector<HWND> windows(kCapacity);
    int count = 0;
    GetTopLevelWindowsBottomUp(windows.data(), &count, kCapacity);
    for (int i = 0; i < count; ++i) {
        HWND hwnd = windows[static_cast<std::size_t>(i)];
        RECT rect;
        if (!GetWindowRect(hwnd, &rect)) continue;
        const auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        WindowCreated(hwnd, rect, (style & WS_POPUP) != 0);
        if (style & WS_VISIBLE) WindowShown(hwnd, true);
    }
}

void CSdlWindowBackend::DropAllWindows() {
    for (auto& [hwnd, record] : m_records)
        if (record.window) SDL_DestroyWindow(record.window);
    m_records.clear();
    m_byWindowId.clear();
}

CSdlWindowBackend::Record* CSdlWindowBackend::Find(HWND hwnd) {
    const auto found = m_records.find(hwnd);
    return found == m_records.end() ? nullptr : &found->second;
}

CSdlWindowBackend::Record* CSdlWindowBackend::FindByWindowId(Uint32 id) {
    const auto found = m_byWindowId.find(id);
    return found == m_byWindowId.end() ? nullptr : Find(found->second);
}

SDL_Window* CSdlWindowBackend::DesktopWindow(HWND hwnd) const {
    const auto found = m_records.find(hwnd);
    return found == m_records.end() ? nullptr : found->second.window;
}

SDL_Point CSdlWindowBackend::DesktopPosition(const RECT& rect) const {
    return SDL_Point{m_origin.x + static_cast<int>(rect.left) * m_nScale, m_origin.y + static_cast<int>(rect.top) * m_nScale};
}

SIZE CSdlWindowBackend::ScreenSize() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 && SDL_GetDisplayBounds(0, &usable) != 0) return SIZE{1024, 768};
    return LayerScreenSize(usable.w, usable.h, m_nScale);
}

void CSdlWindowBackend::WindowCreated(HWND hwnd, const RECT& rect, bool popup) {
    if (Find(hwnd)) return;
    // The desktop window is made when the window is first shown, at the
    // place and size it has by then: a frame placed from the profile, or a
    // dialog centred on its owner, is never made at one place and moved.
    Record record;
    record.hwnd = hwnd;
    record.rect = rect;
    record.popup = popup;
    char title[256] = "";
    GetWindowText(hwnd, title, static_cast<int>(sizeof(title)));
    record.title = MixedToUtf8(title);
    m_records.emplace(hwnd, std::move(record));
}

bool CSdlWindowBackend::MakeDesktopWindow(Record& record) {
    if (record.window) return true;
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
    if (IsTransientPopup(record.hwnd, record.popup))
        flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
    // A window first shown maximised (a frame placed from the profile) is
    // made so: the window manager must not take it for a normal one.
    if (IsZoomed(record.hwnd)) {
        flags |= SDL_WINDOW_MAXIMIZED;
        record.state = Record::State::Maximized;
    } else if (IsIconic(record.hwnd)) {
        flags |= SDL_WINDOW_MINIMIZED;
        record.state = Record::State::Minimized;
    }
    const SDL_Point at = DesktopPosition(record.rect);
    const int width = Side(record.rect.right - record.rect.left, m_nScale);
    const int height = Side(record.rect.bottom - record.rect.top, m_nScale);
    SDL_Window* window = SDL_CreateWindow(record.title.c_str(), at.x, at.y, width, height, flags);
    if (!window) return false;  // the window lives on, unseen
    SDL_BACKEND_TRACE("created %p as %u at %d,%d %dx%d%s", static_cast<void*>(record.hwnd), SDL_GetWindowID(window),
                      at.x, at.y, width, height, (flags & SDL_WINDOW_POPUP_MENU) ? " (transient)" : "");
    // The desktop reports the place and size it was made at like any
    // other move; they are ours, not the desktop's.
    Remember(record.requestedPositions, at);
    Remember(record.requestedSizes, SDL_Point{width, height});
    record.window = window;
    m_byWindowId[SDL_GetWindowID(window)] = record.hwnd;
    return true;
}

void CSdlWindowBackend::WindowDestroyed(HWND hwnd) {
    Record* record = Find(hwnd);
    if (!record) return;
    // A window that had the keyboard leaves the desktop without a focus
    // when no window manager hands it on (or hands it to another program):
    // the window the layer has active then asks for it at the next wait.
    if (record->window) {
        if (SDL_GetKeyboardFocus() == record->window) m_bRefocusActive = true;
        m_byWindowId.erase(SDL_GetWindowID(record->window));
        SDL_DestroyWindow(record->window);
    }
    m_records.erase(hwnd);
}

void CSdlWindowBackend::RefocusActiveWindow() {
    if (!m_bRefocusActive) return;
    m_bRefocusActive = false;
    HWND active = GetActiveWindow();
    Record* record = active != nullptr ? Find(active) : nullptr;
    if (!record || !record->visible) return;
    SDL_RaiseWindow(record->window);
    SDL_SetWindowInputFocus(record->window);
}

void CSdlWindowBackend::WindowMoved(HWND hwnd, const RECT& rect) {
    Record* record = Find(hwnd);
    if (!record) return;
    const bool resized =
        rect.right - rect.left != record->rect.right - record->rect.left || rect.bottom - rect.top != record->rect.bottom - record->rect.top;
    const bool moved = rect.left != record->rect.left || rect.top != record->rect.top;
    record->rect = rect;
    if (!record->window) return;  // made where the window is when shown
    SDL_BACKEND_TRACE("moved %p to %d,%d %dx%d%s", static_cast<void*>(hwnd), static_cast<int>(rect.left),
              static_cast<int>(rect.top), static_cast<int>(rect.right - rect.left),
              static_cast<int>(rect.bottom - rect.top), m_bApplyingDesktopChange ? " (by the desktop)" : "");
    // A change the desktop made and the layer now follows is not sent back.
    if (m_bApplyingDesktopChange) return;
    if (FollowLayerState(*record)) return;
    if (moved) {
        const SDL_Point at = DesktopPosition(rect);
        Remember(record->requestedPositions, at);
        SDL_SetWindowPosition(record->window, at.x, at.y);
    }
    if (resized) {
        const SDL_Point size{Side(rect.right - rect.left, m_nScale), Side(rect.bottom - rect.top, m_nScale)};
        Remember(record->requestedSizes, size);
        SDL_SetWindowSize(record->window, size.x, size.y);
        RedrawWhole(*record);
    }
}

CSdlWindowBackend::Record::State CSdlWindowBackend::LayerState(HWND hwnd) {
    return IsIconic(hwnd) ? Record::State::Minimized : IsZoomed(hwnd) ? Record::State::Maximized : Record::State::Normal;
}

bool CSdlWindowBackend::FollowLayerState(Record& record) {
    using State = Record::State;
    const State now = LayerState(record.hwnd);
    if (now == record.state) return now == State::Minimized;
    SDL_BACKEND_TRACE("state of %p: %d", static_cast<void*>(record.hwnd), static_cast<int>(now));
    record.state = now;
    switch (now) {
    case State::Minimized:
        // The layer's icon-sized rectangle is not the desktop's business.
        SDL_MinimizeWindow(record.window);
        return true;
    case State::Maximized:
        // The window manager sizes it and reports the size, which the layer
        // then takes; without one the layer's own full-screen rectangle
        // below is what shows.
        SDL_MaximizeWindow(record.window);
        return false;
    case State::Normal:
        SDL_RestoreWindow(record.window);
        return false;
    }
    return false;
}

void CSdlWindowBackend::ApplyDesktopState(Record& record, Record::State state) {
    using State = Record::State;
    const HWND hwnd = record.hwnd;
    const State layer = LayerState(hwnd);
    record.state = state;
    if (layer == state) return;  // the answer to our own request
    m_bApplyingDesktopChange = true;
    ShowWindow(hwnd, state == State::Minimized ? SW_MINIMIZE : state == State::Maximized ? SW_SHOWMAXIMIZED : SW_RESTORE);
    // The layer takes the place the window manager gave it.
    if (state != State::Minimized) {
        if (Record* again = Find(hwnd); again != nullptr && again->window != nullptr) {
            int x = 0;
            int y = 0;
            int w = 0;
            int h = 0;
            SDL_GetWindowPosition(again->window, &x, &y);
            SDL_GetWindowSize(again->window, &w, &h);
            SetWindowPos(hwnd, nullptr, DesktopToLayer(x - m_origin.x, m_nScale), DesktopToLayer(y - m_origin.y, m_nScale),
                         DesktopToLayer(w, m_nScale), DesktopToLayer(h, m_nScale), SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    m_bApplyingDesktopChange = false;
}

void CSdlWindowBackend::WindowShown(HWND hwnd, bool visible) {
    Record* record = Find(hwnd);
    if (!record || record->visible == visible) return;
    if (visible && !MakeDesktopWindow(*record)) return;
    record->visible = visible;
    SDL_BACKEND_TRACE("%s %p", visible ? "shown" : "hidden", static_cast<void*>(hwnd));
    if (visible) {
        SDL_ShowWindow(record->window);
        RedrawWhole(*record);
    } else {
        // As when a window goes: a hidden window (a list dropped down and
        // closed again) takes the keyboard with it.
        if (SDL_GetKeyboardFocus() == record->window) m_bRefocusActive = true;
        SDL_HideWindow(record->window);
        record->dirty.clear();
    }
}

void CSdlWindowBackend::WindowRaised(HWND hwnd) {
    // The layer restacks by raising every window from the bottom up.
    // Transient popups stay above the rest by themselves, and raising one
    // would ask the desktop to give it the keyboard, which stays with the
    // window that opened it.
    Record* record = Find(hwnd);
    if (!record || !record->visible) return;
    if (SDL_GetWindowFlags(record->window) & SDL_WINDOW_POPUP_MENU) return;
    SDL_RaiseWindow(record->window);
}

void CSdlWindowBackend::WindowTitleChanged(HWND hwnd, const std::string& utf8Title) {
    Record* record = Find(hwnd);
    if (!record) return;
    record->title = utf8Title;
    if (record->window) SDL_SetWindowTitle(record->window, utf8Title.c_str());
}

void CSdlWindowBackend::Blit(Record& record, const CSurface& pixels, const RECT& dirty) {
    if (pixels.IsMono() || pixels.Empty()) return;
    const int left = std::max(0, static_cast<int>(dirty.left));
    const int top = std::max(0, static_cast<int>(dirty.top));
    const int right = std::min(pixels.Width(), static_cast<int>(dirty.right));
    const int bottom = std::min(pixels.Height(), static_cast<int>(dirty.bottom));
    if (left >= right || top >= bottom || !record.window) return;
    SDL_Surface* target = SDL_GetWindowSurface(record.window);
    if (!target) return;
    // SDL only reads the source of a blit; the wrapper borrows the pixels.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(pixels.ColourRow(0)), pixels.Width(), pixels.Height(), 32,
        pixels.Width() * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_XBGR8888);
    if (!source) return;
    SDL_Rect from{left, top, right - left, bottom - top};
    SDL_Rect to{left * m_nScale, top * m_nScale, from.w * m_nScale, from.h * m_nScale};
    const int failed = m_nScale == 1 ? SDL_BlitSurface(source, &from, target, &to)
                                     : SDL_BlitScaled(source, &from, target, &to);
    SDL_FreeSurface(source);
    if (failed == 0) record.dirty.push_back(to);
}

// The whole window goes to the desktop at the next flush, with the pixels
// it has then: a window just shown has not painted yet, and one picture
// after its paints is all the desktop needs to see.
void CSdlWindowBackend::RedrawWhole(Record& record) { record.wholeDirty = true; }

void CSdlWindowBackend::Present(HWND hwnd, const CSurface& pixels, const RECT& dirty) {
    // Parts of a window whose whole picture is still to go wait for it.
    if (Record* record = Find(hwnd); record && !record->wholeDirty) Blit(*record, pixels, dirty);
    // A program busy for a long while (pumping with PeekMessage, painting
    // progress) does not wait for input; it still shows about one frame
    // in every 16 ms.
    if (SDL_GetTicks64() - m_lastFlush >= kFrameMs) Flush();
}

void CSdlWindowBackend::Flush() {
    m_lastFlush = SDL_GetTicks64();
    for (auto& [hwnd, record] : m_records) {
        if (record.wholeDirty && record.visible) {
            record.wholeDirty = false;
            record.dirty.clear();
            if (const CSurface* pixels = GetWindowSurface(record.hwnd))
                Blit(record, *pixels, RECT{0, 0, pixels->Width(), pixels->Height()});
        }
        if (record.dirty.empty()) continue;
        if (record.visible) {
            // Many small rectangles cost more than one that holds them all.
            if (record.dirty.size() > 32) {
                SDL_Rect all = record.dirty.front();
                for (const SDL_Rect& r : record.dirty) SDL_UnionRect(&all, &r, &all);
                record.dirty.assign(1, all);
            }
            SDL_UpdateWindowSurfaceRects(record.window, record.dirty.data(), static_cast<int>(record.dirty.size()));
        }
        record.dirty.clear();
    }
}

void CSdlWindowBackend::ScheduleRefresh(Record& record) { record.refreshAt = SDL_GetTicks64() + kSettleMs; }

DWORD CSdlWindowBackend::RunDueRefreshes(DWORD timeoutMs) {
    const Uint64 now = SDL_GetTicks64();
    for (auto& [hwnd, record] : m_records) {
        if (record.refreshAt == 0) continue;
        if (record.refreshAt <= now) {
            record.refreshAt = 0;
            if (record.visible) RedrawWhole(record);
        } else if (record.refreshAt - now < timeoutMs) {
            timeoutMs = static_cast<DWORD>(record.refreshAt - now);
        }
    }
    return timeoutMs;
}

bool CSdlWindowBackend::WaitForInput(DWORD timeoutMs) {
    // A refresh still to come shortens the wait; the layer is told nothing
    // happened, as after any timeout.
    timeoutMs = RunDueRefreshes(timeoutMs);
    RefocusActiveWindow();
    Flush();
    if (m_pending.empty()) {
        SDL_Event event;
        bool got = false;
        if (timeoutMs == 0)
            got = SDL_PollEvent(&event) != 0;
        else if (timeoutMs > static_cast<DWORD>(INT_MAX))
            got = SDL_WaitEvent(&event) != 0;
        else
            got = SDL_WaitEventTimeout(&event, static_cast<int>(timeoutMs)) != 0;
        if (got) {
            m_pending.push_back(event);
            while (static_cast<int>(m_pending.size()) < kMaxEventsPerWait && SDL_PollEvent(&event))
                m_pending.push_back(event);
        }
    }
    // Taken one at a time from the member queue: translating one may run a
    // modal loop (a close request that asks a question) whose own waits
    // must go on with the events behind it, in order.
    while (!m_pending.empty()) {
        const SDL_Event event = m_pending.front();
        m_pending.pop_front();
        // Only the last of a run of motions over one window matters.
        if (event.type == SDL_MOUSEMOTION && !m_pending.empty() && m_pending.front().type == SDL_MOUSEMOTION &&
            m_pending.front().motion.windowID == event.motion.windowID)
            continue;
        Translate(event);
    }
    return true;
}

// Called from another thread: SDL_PushEvent is safe there, and the event
// (of no type Translate knows) only ends the wait.
void CSdlWindowBackend::Wake() {
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

POINT CSdlWindowBackend::MousePoint(Uint32 windowId, int x, int y) {
    // While a button is held the layer may be moving the window under the
    // mouse (a caption drag), and positions relative to where the window
    // was would jitter; the desktop's own pointer position does not.
    Record* record = FindByWindowId(windowId);
    if (m_buttonsDown != 0 || !record) {
        int gx = 0;
        int gy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        return WindowPointToScreen(POINT{-m_origin.x, -m_origin.y}, gx, gy, m_nScale);
    }
    int wx = 0;
    int wy = 0;
    SDL_GetWindowPosition(record->window, &wx, &wy);
    return WindowPointToScreen(POINT{wx - m_origin.x, wy - m_origin.y}, x, y, m_nScale);
}

bool CSdlWindowBackend::IsFocusReconciliation(const SDL_KeyboardEvent& key, UINT vk, bool down) {
    // When the keyboard moves to another window (without a window manager
    // SDL moves it to every window it shows, menus included) SDL releases
    // the keys it had down, then presses again those the keyboard still
    // holds.  The layer has been told of the release already; a modifier
    // pressed again at once is not a new press, and taken as one an Alt
    // still held from Alt+C would end as an Alt pressed alone, which opens
    // the menu bar.  Such a press, and the release that ends it, are
    // dropped.
    const bool modifier = vk == VK_MENU || vk == VK_CONTROL || vk == VK_SHIFT;
    if (!modifier) return false;
    if (down) {
        if (key.repeat != 0 || key.timestamp > m_reconcileUntil || m_heldKeys.count(vk) != 0) return false;
        m_reconciledKeys.insert(vk);
        return true;
    }
    return m_reconciledKeys.erase(vk) != 0;
}

void CSdlWindowBackend::ReleaseHeldKeys() {
    const std::set<UINT> held = std::move(m_heldKeys);
    m_heldKeys.clear();
    for (UINT vk : held) InjectKey(vk, false);
}

void CSdlWindowBackend::Translate(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        InjectMouseMove(MousePoint(event.motion.windowID, event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool known = false;
        const MouseButton button = ButtonOf(event.button.button, &known);
        if (!known) break;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        const POINT at = MousePoint(event.button.windowID, event.button.x, event.button.y);
        const Uint32 bit = SDL_BUTTON(event.button.button);
        m_buttonsDown = down ? (m_buttonsDown | bit) : (m_buttonsDown & ~bit);
        // Keep the mouse while a button is held, also outside our windows,
        // as the layer's capture expects.
        SDL_CaptureMouse(m_buttonsDown != 0 ? SDL_TRUE : SDL_FALSE);
        InjectMouseButton(button, down, at);
        break;
    }
    case SDL_MOUSEWHEEL: {
        int steps = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        if (steps == 0) break;
        InjectMouseWheel(MousePoint(event.wheel.windowID, event.wheel.mouseX, event.wheel.mouseY), steps * 120);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const UINT vk = VirtualKeyFromSdlKey(event.key.keysym.sym);
        if (vk == 0) break;
        const bool down = event.type == SDL_KEYDOWN;
        if (IsFocusReconciliation(event.key, vk, down)) break;
        if (down)
            m_heldKeys.insert(vk);
        else
            m_heldKeys.erase(vk);
        InjectKey(vk, down);
        break;
    }
    case SDL_TEXTINPUT:
        if (!TextComesFromVirtualKey(event.text.text)) InjectText(event.text.text);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_QUIT:
        CloseMainWindows();
        break;
    default:
        break;
    }
}

void CSdlWindowBackend::CloseMainWindows() {
    const bool asked = InjectCloseOfMainWindows();
    // A termination signal that no window can take ends the program as the
    // signal would have.
    const int received = QuitSignals::Received();
    if (!asked && received != 0) {
        std::signal(received, SIG_DFL);
        std::raise(received);
    }
}

void CSdlWindowBackend::TranslateWindowEvent(const SDL_WindowEvent& event) {
    Record* record = FindByWindowId(event.windowID);
    if (!record) return;
    HWND hwnd = record->hwnd;
    SDL_BACKEND_TRACE("window event %d for %p (%d, %d)", event.event, static_cast<void*>(hwnd), event.data1, event.data2);
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        InjectCloseRequest(hwnd);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        RedrawWhole(*record);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
        m_reconcileUntil = event.timestamp + kReconcileMs;
        // The desktop gave us the keyboard (a click is activated by the
        // layer itself; this is the task switcher).  A disabled owner
        // passes it on to its modal dialog.
        if (IsTransientPopup(hwnd, (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & WS_POPUP) != 0)) break;
        HWND target = IsWindowEnabled(hwnd) ? hwnd : GetLastActivePopup(hwnd);
        if (target && GetActiveWindow() != target) SetActiveWindow(target);
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
        ApplyDesktopState(*record, Record::State::Minimized);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        ApplyDesktopState(*record, Record::State::Maximized);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        ApplyDesktopState(*record, Record::State::Normal);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Key releases after this go elsewhere; none may stay held.
        ReleaseHeldKeys();
        break;
    case SDL_WINDOWEVENT_MOVED: {
        const SDL_Point at{event.data1, event.data2};
        if (Acknowledge(record->requestedPositions, at)) break;
        if (at.x == DesktopPosition(record->rect).x && at.y == DesktopPosition(record->rect).y) break;
        m_bApplyingDesktopChange = true;
        SetWindowPos(hwnd, nullptr, DesktopToLayer(at.x - m_origin.x, m_nScale), DesktopToLayer(at.y - m_origin.y, m_nScale),
                     0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_bApplyingDesktopChange = false;
        break;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        const SDL_Point size{event.data1, event.data2};
        if (!Acknowledge(record->requestedSizes, size) &&
            (size.x != Side(record->rect.right - record->rect.left, m_nScale) ||
             size.y != Side(record->rect.bottom - record->rect.top, m_nScale))) {
            m_bApplyingDesktopChange = true;
            SetWindowPos(hwnd, nullptr, 0, 0, DesktopToLayer(size.x, m_nScale), DesktopToLayer(size.y, m_nScale),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            m_bApplyingDesktopChange = false;
        }
        // The framebuffer was made anew at the new size.
        if (Record* again = FindByWindowId(event.windowID)) {
            RedrawWhole(*again);
            ScheduleRefresh(*again);
        }
        break;
    }
    default:
        break;
    }
}

SDL_Cursor* CSdlWindowBackend::SystemCursor(SDL_SystemCursor id) {
    auto found = m_cursors.find(id);
    if (found != m_cursors.end()) return found->second;
    SDL_Cursor* cursor = SDL_CreateSystemCursor(id);
    if (cursor) m_cursors[id] = cursor;
    return cursor;
}

void CSdlWindowBackend::SetCursorShape(HCURSOR cursor) {
    if (!cursor) {
        SDL_ShowCursor(SDL_DISABLE);
        m_bCursorHidden = true;
        return;
    }
    if (m_bCursorHidden) {
        SDL_ShowCursor(SDL_ENABLE);
        m_bCursorHidden = false;
    }
    struct Shape {
        LPCSTR name;
        SDL_SystemCursor sdl;
    };
    static const Shape kShapes[] = {
        {IDC_ARROW, SDL_SYSTEM_CURSOR_ARROW},      {IDC_IBEAM, SDL_SYSTEM_CURSOR_IBEAM},
        {IDC_WAIT, SDL_SYSTEM_CURSOR_WAIT},        {IDC_CROSS, SDL_SYSTEM_CURSOR_CROSSHAIR},
        {IDC_SIZEWE, SDL_SYSTEM_CURSOR_SIZEWE},    {IDC_SIZENS, SDL_SYSTEM_CURSOR_SIZENS},
        {IDC_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENWSE}, {IDC_SIZENESW, SDL_SYSTEM_CURSOR_SIZENESW},
        {IDC_SIZEALL, SDL_SYSTEM_CURSOR_SIZEALL},  {IDC_NO, SDL_SYSTEM_CURSOR_NO},
        {IDC_HAND, SDL_SYSTEM_CURSOR_HAND},        {IDC_UPARROW, SDL_SYSTEM_CURSOR_ARROW},
    };
    // Built-in cursors are shared handles, so asking for each again finds
    // which one this is; they show as the desktop's own shapes.
    for (const Shape& s : kShapes) {
        if (LoadCursor(nullptr, s.name) == cursor) {
            if (SDL_Cursor* sdl = SystemCursor(s.sdl)) SDL_SetCursor(sdl);
            return;
        }
    }
    // Other cursors are drawn from their masks, once each (cursors are
    // never destroyed); one that cannot be made shows as the arrow.
    SDL_Cursor* own = nullptr;
    if (const auto found = m_ownCursors.find(cursor); found != m_ownCursors.end()) {
        own = found->second;
    } else {
        CursorImage image;
        SdlCursorBits bits;
        if (GetCursorImage(cursor, &image) && ConvertCursorMasks(image, &bits))
            own = SDL_CreateCursor(bits.data.data(), bits.mask.data(), bits.width, bits.height,
                                   std::min(image.hotX, bits.width - 1), std::min(image.hotY, bits.height - 1));
        m_ownCursors[cursor] = own;
    }
    if (!own) own = SystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (own) SDL_SetCursor(own);
}

void CSdlWindowBackend::SetClipboardText(const std::string& utf8) { SDL_SetClipboardText(utf8.c_str()); }

bool CSdlWindowBackend::GetClipboardText(std::string* utf8) {
    if (!SDL_HasClipboardText()) return false;
    char* text = SDL_GetClipboardText();
    if (!text) return false;
    *utf8 = text;
    SDL_free(text);
    return !utf8->empty();
}

void CSdlWindowBackend::Beep() {
    if (m_pSound && m_pSound->Beep()) return;
    std::fputs("\a", stderr);
    std::fflush(stderr);
}

// Input: injected mouse, key and text events wait in arrival order and
// become messages when they are taken from the queue, so that capture,
// focus and activation changes made by earlier messages already count.
// Also focus, capture, activation, key states and the cursor position.
#include "user_internal.h"
#include "window_internal.h"

#include <platform/user/backend.h>
#include <platform/user/input.h>

#include <platform/kernel/process.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <vector>

namespace {

// One queued input event. It enters the queue through Push with only the raw facts; the first scan
// by TakeInputMessage turns it into a message, which stays stored here until it is removed, so
// peeking twice does not convert twice.
struct InputEvent {
    enum class Kind { Move, Button, Wheel, Key, Char, Close };
    Kind kind = Kind::Move;
    MouseButton button = MouseButton::Left;
    bool down = false;
    // Screen coordinates. Move, Button and Wheel events bring their own point; Push fills in the
    // cursor position for the other kinds.
    POINT pt{};
    int delta = 0;
    // A virtual key for Key events, but a single character byte for Char events.
    UINT vk = 0;
    // Used by Close events; the other kinds find their window during conversion.
    HWND target = nullptr;
    DWORD time = 0;
    // Finds the event again after conversion, when its index and any references into the deque may
    // no longer hold.
    uint64_t id = 0;
    bool converting = false;  // being turned into a message further up the stack
    bool converted = false;   // msg is valid
    bool dropped = false;    // produced no message
    MSG msg{};
};

// State shared by injection, conversion and the key and cursor calls. The two key tables differ in
// time: asyncKeys changes at injection, keys when the event is converted, so code handling a
// message sees the keys as they stood at that message.
struct InputState {
    std::deque<InputEvent> events;
    std::array<int16_t, 256> keys{};       // as messages were taken
    std::array<int16_t, 256> asyncKeys{};  // as events arrived
    POINT cursor{};
    HCURSOR cursorShape = nullptr;
    // The shape is shown while this is zero or more, and hidden below zero.
    int cursorShowCount = 0;
    // Double-click tracking.
    HWND lastDownWindow = nullptr;
    // The single-press form of the message, so a left press followed by a right press does not
    // pair up.
    UINT lastDownMessage = 0;
    DWORD lastDownTime = 0;
    POINT lastDownPoint{};
    bool haveLastDown = false;
    // Set by a fresh Alt press and cleared when another key goes down; Alt's own auto-repeat
    // leaves it as it is.
    bool altAlone = false;
    uint64_t nextEventId = 1;
};

InputState& Input() {
    static InputState state;
    return state;
}

UINT VirtualKeyOf(MouseButton b) {
    switch (b) {
    case MouseButton::Left: return VK_LBUTTON;
    case MouseButton::Right: return VK_RBUTTON;
    default: return VK_MBUTTON;
    }
}

// Builds the MK_ flags from the keys table. ConvertMouse updates that table first, so a left press
// carries MK_LBUTTON and its release does not.
WPARAM MouseKeyFlags() {
    const InputState& in = Input();
    WPARAM flags = 0;
    if (in.keys[VK_LBUTTON] < 0) flags |= MK_LBUTTON;
    if (in.keys[VK_RBUTTON] < 0) flags |= MK_RBUTTON;
    if (in.keys[VK_MBUTTON] < 0) flags |= MK_MBUTTON;
    if (in.keys[VK_SHIFT] < 0) flags |= MK_SHIFT;
    if (in.keys[VK_CONTROL] < 0) flags |= MK_CONTROL;
    return flags;
}

// Keeps the Windows layout: the top bit means down, which makes the int16_t negative, and bit 0
// toggles on each fresh press. From 0, a press gives 0x8001, a repeat leaves 0x8001, a release
// gives 0x0001 and the next press gives 0x8000. Keys above 255 are ignored.
void SetKey(std::array<int16_t, 256>& table, UINT vk, bool down) {
    if (vk > 255) return;
    int16_t& state = table[vk];
    const bool wasDown = state < 0;
    if (down) {
        state = static_cast<int16_t>(static_cast<uint16_t>(state) | 0x8000u);
        if (!wasDown) state = static_cast<int16_t>(static_cast<uint16_t>(state) ^ 1u);
    } else {
        state = static_cast<int16_t>(static_cast<uint16_t>(state) & 0x7FFFu);
    }
}



// The window found, its WM_NCHITTEST answer, and whether the search stopped at a disabled window.
// A null hwnd means that nothing was hit.
struct HitResult {
    HWND hwnd = nullptr;
    LRESULT hit = HTNOWHERE;
    bool disabled = false;
};

// Searches depth first: the children are tried before the window itself, and the first one that
// accepts the point wins. False means that the caller should go on to the next sibling or to the
// parent.
bool HitTestWindow(HWND hwnd, POINT screen, HitResult* result) {
    Window* w = GetWindowObject(hwnd);
    if (w == nullptr || (w->style & WS_VISIBLE) == 0 || !Contains(WindowRectOnScreen(w), screen)) return false;
    // The client area in screen coordinates. Children are tried only inside it, so a point on the
    // frame belongs to the window itself.
    const POINT origin = ClientOriginOnScreen(w);
    const RECT client{origin.x, origin.y, origin.x + (w->client.right - w->client.left),
                      origin.y + (w->client.bottom - w->client.top)};
    if (Contains(client, screen) && !w->minimized) {
        // A copy, because WM_NCHITTEST runs window procedures, which may change the child list
        // during the loop.
        const std::vector<HWND> children = w->children;
        for (HWND child : children)
            if (HitTestWindow(child, screen, result)) return true;
    }
    // A disabled window is not asked, but it still stops the search, so the press does not fall
    // through to what lies behind it.
    if ((w->style & WS_DISABLED) != 0) {
        *result = HitResult{hwnd, HTERROR, true};
        return true;
    }
    const LRESULT hit = SendToWindow(hwnd, WM_NCHITTEST, 0, MAKEPOINTLPARAM(screen.x, screen.y));
    // A transparent window gives the point up, and the search continues with the next sibling or
    // the parent.
    if (hit == HTTRANSPARENT) return false;
    *result = HitResult{hwnd, hit, false};
    return true;
}

HitResult HitTestScreen(POINT screen) {
    HitResult result;
    // Copied for the same reason as the child lists: the hit tests run window procedures.
    const std::vector<HWND> tops = User().topLevels;
    for (HWND top : tops)
        if (HitTestWindow(top, screen, &result)) return result;
    return HitResult{};
}

// Picks the press or release message for a button; client chooses between the client and the
// non-client family.
UINT ButtonMessage(MouseButton b, bool down, bool client) {
    const int index = b == MouseButton::Left ? 0 : b == MouseButton::Right ? 1 : 2;
    static constexpr UINT kClientDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr UINT kClientUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    static constexpr UINT kNcDown[] = {WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, WM_NCLBUTTONDOWN};
    static constexpr UINT kNcUp[] = {WM_NCLBUTTONUP, WM_NCRBUTTONUP, WM_NCLBUTTONUP};
    if (client) return down ? kClientDown[index] : kClientUp[index];
    return down ? kNcDown[index] : kNcUp[index];
}

// The double-click form of a press message, 0 when it has none.
UINT DoubleClickMessage(UINT down) {
    switch (down) {
    case WM_LBUTTONDOWN: return WM_LBUTTONDBLCLK;
    case WM_RBUTTONDOWN: return WM_RBUTTONDBLCLK;
    case WM_MBUTTONDOWN: return WM_MBUTTONDBLCLK;
    case WM_NCLBUTTONDOWN: return WM_NCLBUTTONDBLCLK;
    default: return 0;
    }
}

// A press in a child is told to its parents (unless the child asked not
// to), each with the point in its own client coordinates.
void NotifyParentsOfPress(HWND hwnd, UINT message, POINT screen) {
    // Parents are told of the plain press even when the child gets a double-click.
    const UINT down = message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN
                      : message == WM_RBUTTONDBLCLK ? WM_RBUTTONDOWN
                      : message == WM_MBUTTONDBLCLK ? WM_MBUTTONDOWN
                                                    : message;
    const Window* w = GetWindowObject(hwnd);
    // The climb stops at the first window that is not a child or that has WS_EX_NOPARENTNOTIFY, so
    // the style on a middle window also keeps its own ancestors from being told.
    while (w != nullptr && (w->style & WS_CHILD) != 0 && (w->exStyle & WS_EX_NOPARENTNOTIFY) == 0) {
        const HWND parent = w->parent;
        POINT p = screen;
        ScreenToClient(parent, &p);
        SendToWindow(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(down), 0), MAKEPOINTLPARAM(p.x, p.y));
        // Looked up again after the send, because the parent's procedure may have destroyed it; a
        // null ends the climb.
        w = GetWindowObject(parent);
    }
}

// Turns a move or button event into a message and returns false when it should produce none. The
// order is: key state, target, activation, cursor shape, double-click, parent notification, then
// the message itself. The sends in between can destroy the target, hence the repeated
// GetWindowObject checks.
bool ConvertMouse(InputEvent& ev) {
    InputState& in = Input();
    UserState& u = User();
    // Done before any early return, so the button state stays right even when the press or release
    // itself is dropped.
    if (ev.kind == InputEvent::Kind::Button) SetKey(in.keys, VirtualKeyOf(ev.button), ev.down);
    HitResult target;
    if (u.capture != nullptr && GetWindowObject(u.capture) != nullptr) {
        // A captured mouse is treated as being in the client area wherever it is, so the message
        // gets client coordinates, which can be negative or beyond the window's size.
        target = HitResult{u.capture, HTCLIENT, false};
    } else {
        target = HitTestScreen(ev.pt);
    }
    if (target.hwnd == nullptr) return false;
    if (target.disabled) {
        if (ev.kind == InputEvent::Kind::Button && ev.down) {
            // A press on a window disabled for a modal popup brings that popup forward.
            const HWND top = TopLevelOf(target.hwnd);
            const HWND popup = GetLastActivePopup(top);
            // The popup has to differ from the window itself and be enabled, otherwise there is
            // nothing to bring forward and the press is just dropped.
            if (popup != nullptr && popup != top && IsWindowEnabled(popup)) {
                ActivateWindow(popup, WA_ACTIVE);
                UserBeep();
            }
        }
        return false;
    }
    const bool client = target.hit == HTCLIENT;
    const bool captured = u.capture == target.hwnd;
    UINT message = ev.kind == InputEvent::Kind::Move ? (client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE)
                                                     : ButtonMessage(ev.button, ev.down, client);
    // Only a press activates, and not during capture, so a drag in progress does not change the
    // active window.
    if (ev.kind == InputEvent::Kind::Button && ev.down && !captured) {
        const HWND top = TopLevelOf(target.hwnd);
        if (top != nullptr && top != u.active) {
            const LRESULT answer = SendToWindow(target.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                                MAKELPARAM(static_cast<WORD>(target.hit), static_cast<WORD>(message)));
            // MA_ACTIVATE and MA_ACTIVATEANDEAT (2) both activate; the two no-activate answers
            // leave the active window alone.
            if (answer != MA_NOACTIVATE && answer != 4 /* no activate, eat */) ActivateWindow(top, WA_CLICKACTIVE);
            if (answer == 2 || answer == 4) return false;  // the press is eaten
            // Activation sends messages to the old and the new window, and one of their procedures
            // may have destroyed the target.
            if (GetWindowObject(target.hwnd) == nullptr) return false;
        }
    }
    // The window gets to set the cursor shape before it sees the mouse message. With capture this
    // is skipped, so the shape chosen for a drag stays.
    if (!captured) {
        SendToWindow(target.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(target.hwnd),
                     MAKELPARAM(static_cast<WORD>(target.hit), static_cast<WORD>(message)));
        if (GetWindowObject(target.hwnd) == nullptr) return false;
    }
    if (ev.kind == InputEvent::Kind::Button && ev.down) {
        const Window* w = GetWindowObject(target.hwnd);
        // Non-client presses do not need CS_DBLCLKS; client presses do, by their window class.
        const bool wantsDouble = !client || (w->cls->info.style & CS_DBLCLKS) != 0;
        const UINT dbl = DoubleClickMessage(message);
        // A second press counts when it has the same window and message, comes at most 500 ms
        // later and lies within half the system metric on each axis. A metric of 4, for example,
        // allows 2 pixels either way. The unsigned time difference stays right when the tick count
        // wraps.
        const bool isDouble = in.haveLastDown && dbl != 0 && wantsDouble && in.lastDownWindow == target.hwnd &&
                              in.lastDownMessage == message && ev.time - in.lastDownTime <= GetDoubleClickTime() &&
                              std::abs(ev.pt.x - in.lastDownPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                              std::abs(ev.pt.y - in.lastDownPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        if (isDouble) {
            message = dbl;
            // Forgetting the pair makes a third quick press a plain one again: three fast clicks
            // give down, double-click, down.
            in.haveLastDown = false;
        } else {
            in.haveLastDown = true;
            in.lastDownWindow = target.hwnd;
            in.lastDownMessage = message;
            in.lastDownTime = ev.time;
            in.lastDownPoint = ev.pt;
        }
    }
    if (client && ev.kind == InputEvent::Kind::Button && ev.down) NotifyParentsOfPress(target.hwnd, message, ev.pt);
    if (GetWindowObject(target.hwnd) == nullptr) return false;
    ev.msg.hwnd = target.hwnd;
    ev.msg.message = message;
    if (client) {
        // Client messages carry the key flags and a client point; non-client ones carry the hit
        // code and the point in screen coordinates.
        POINT p = ev.pt;
        ScreenToClient(target.hwnd, &p);
        ev.msg.wParam = MouseKeyFlags();
        ev.msg.lParam = MAKEPOINTLPARAM(p.x, p.y);
    } else {
        ev.msg.wParam = static_cast<WPARAM>(target.hit);
        ev.msg.lParam = MAKEPOINTLPARAM(ev.pt.x, ev.pt.y);
    }
    return true;
}

// The focus window if it still exists, else the active window. With neither, key and character
// events are dropped.
HWND KeyTarget() {
    UserState& u = User();
    if (u.focus != nullptr && GetWindowObject(u.focus) != nullptr) return u.focus;
    if (u.active != nullptr && GetWindowObject(u.active) != nullptr) return u.active;
    return nullptr;
}

// The wheel turns what is under the pointer, as on the desktop, so that a
// pane scrolls without being clicked first.  While the mouse is captured
// (a drag, a menu) or the pointer is over a disabled window (the owner of
// a modal dialog), over nothing of ours or over a window that shows
// nothing (minimised), it goes to the keyboard's window as keys do.
HWND WheelTarget(POINT screen) {
    const UserState& u = User();
    if (u.capture == nullptr || GetWindowObject(u.capture) == nullptr) {
        const HitResult under = HitTestScreen(screen);
        const Window* w = GetWindowObject(under.hwnd);
        const Window* top = GetWindowObject(TopLevelOf(under.hwnd));
        if (w != nullptr && !under.disabled && under.hit != HTNOWHERE && under.hit != HTERROR && top != nullptr &&
            (top->style & WS_DISABLED) == 0 && !top->minimized)
            return under.hwnd;
    }
    return KeyTarget();
}

// Turns a key event into a WM_KEY or WM_SYSKEY message for the keyboard's window. The key table
// and altAlone are updated first, so they follow the keyboard even when no window is there to
// receive the message.
bool ConvertKey(InputEvent& ev) {
    InputState& in = Input();
    // Read before SetKey changes it, because the message has to report the previous state in bit
    // 30.
    const bool wasDown = in.keys[ev.vk & 0xFF] < 0;
    SetKey(in.keys, ev.vk, ev.down);
    if (ev.down && ev.vk != VK_MENU) in.altAlone = false;
    if (ev.down && ev.vk == VK_MENU && !wasDown) in.altAlone = true;
    const HWND target = KeyTarget();
    if (target == nullptr) return false;
    // On the release of Alt the table already says up, so the key itself is checked as well; that
    // release is then still a system key.
    const bool alt = in.keys[VK_MENU] < 0 || ev.vk == VK_MENU;
    const bool ctrl = in.keys[VK_CONTROL] < 0;
    const bool noFocus = User().focus == nullptr;
    // Alt without Ctrl, F10, or any key while no window has the focus. Ctrl+Alt combinations count
    // as ordinary keys.
    const bool system = (alt && !ctrl) || ev.vk == VK_F10 || noFocus;
    ev.msg.hwnd = target;
    ev.msg.message = ev.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    ev.msg.wParam = ev.vk;
    // Starts with a repeat count of 1. Without Alt, a fresh press gives 1, an auto-repeat
    // 0x40000001 and a release of a held key 0xC0000001.
    LPARAM flags = 1;
    if (in.keys[VK_MENU] < 0 || (ev.vk == VK_MENU && !ev.down)) flags |= KF_ALTDOWN_BIT;
    if (wasDown) flags |= LPARAM{1} << 30;
    if (!ev.down) flags |= LPARAM{1} << 31;
    ev.msg.lParam = flags;
    return true;
}

// Fills in ev.msg for every kind of event; false means the event yields no message. The time and
// point are those of the event's arrival, not of the moment the message is taken.
bool Convert(InputEvent& ev) {
    ev.msg.time = ev.time;
    ev.msg.pt = ev.pt;
    switch (ev.kind) {
    case InputEvent::Kind::Move:
    case InputEvent::Kind::Button: return ConvertMouse(ev);
    case InputEvent::Kind::Wheel: {
        const HWND target = WheelTarget(ev.pt);
        if (target == nullptr) return false;
        ev.msg.hwnd = target;
        ev.msg.message = WM_MOUSEWHEEL;
        // The flags go in the low word and the signed delta in the high word: -120 becomes 0xFF88
        // there. The point stays in screen coordinates, unlike that of the client mouse messages.
        ev.msg.wParam = MAKEWPARAM(static_cast<WORD>(MouseKeyFlags()), static_cast<WORD>(static_cast<int16_t>(ev.delta)));
        ev.msg.lParam = MAKEPOINTLPARAM(ev.pt.x, ev.pt.y);
        return true;
    }
    case InputEvent::Kind::Key: return ConvertKey(ev);
    case InputEvent::Kind::Char: {
        const HWND target = KeyTarget();
        if (target == nullptr) return false;
        ev.msg.hwnd = target;
        ev.msg.message = WM_CHAR;
        ev.msg.wParam = ev.vk;
        ev.msg.lParam = 1;
        return true;
    }
    case InputEvent::Kind::Close: {
        // Checked here rather than at injection, because the window may have been destroyed or
        // disabled while the request waited, for example by a modal dialog.
        const Window* w = GetWindowObject(ev.target);
        if (w == nullptr || (w->style & WS_DISABLED) != 0) return false;
        ev.msg.hwnd = ev.target;
        ev.msg.message = WM_SYSCOMMAND;
        ev.msg.wParam = SC_CLOSE;
        ev.msg.lParam = 0;
        return true;
    }
    }
    return false;
}

// Stamps the event with its arrival time and a fresh id, then appends it. No window is looked for
// yet; that waits until the event is taken.
void Push(InputEvent ev) {
    ev.time = GetTickCount();
    ev.id = Input().nextEventId++;
    if (ev.kind != InputEvent::Kind::Move && ev.kind != InputEvent::Kind::Button &&
        ev.kind != InputEvent::Kind::Wheel)
        ev.pt = Input().cursor;
    Input().events.push_back(ev);
}

}  // namespace

// True also for events that will turn out to yield no message or not to match a filter, so
// TakeInputMessage may still find nothing.
bool HasPendingInput() { return !Input().events.empty(); }

// Returns the first event whose message passes the filters. Events are converted in order as the
// scan reaches them, since window and message are unknown before that. Those that do not match
// stay queued in converted form for a later call.
bool TakeInputMessage(HWND filter, UINT filterMin, UINT filterMax, bool remove, MSG* msg) {
    auto& events = Input().events;
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].converting) continue;  // a loop run from its conversion takes what follows
        if (!events[i].converted) {
            // Conversion sends messages, and a procedure may take or add
            // input meanwhile (a modal loop): work on a copy and find the
            // event again by its id afterwards.
            events[i].converting = true;
            InputEvent ev = events[i];
            ev.converting = false;
            // May call back into this function through a modal loop; the converting mark makes
            // that inner scan skip this event.
            const bool ok = Convert(ev);
            const auto at = std::find_if(events.begin(), events.end(), [&](const InputEvent& e) { return e.id == ev.id; });
            // The queue is no longer the one this scan was walking, so the scan begins again from
            // the front.
            if (at == events.end()) return TakeInputMessage(filter, filterMin, filterMax, remove, msg);
            *at = ev;
            at->converted = true;
            at->dropped = !ok;
            // The inner calls may have erased events ahead of this one, so the index is taken
            // afresh from where the event is now.
            i = static_cast<size_t>(at - events.begin());
        }
        if (events[i].dropped) {
            events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
            // Cancels the loop's increment, so the event that moved into this slot is looked at
            // next. At index 0 the unsigned value wraps and the ++i brings it back to 0.
            --i;
            continue;
        }
        const MSG& m = events[i].msg;
        // Both limits zero means no message filter, as in the Windows calls.
        const bool inRange = (filterMin == 0 && filterMax == 0) || (m.message >= filterMin && m.message <= filterMax);
        const bool forWindow = filter == nullptr || m.hwnd == filter || IsChild(filter, m.hwnd);
        if (!inRange || !forWindow) continue;
        *msg = m;
        if (remove) events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

// Drops messages already addressed to the window. Events not yet converted need nothing, as they
// look for their target later. Marked events are erased on the next scan that reaches them.
void ForgetWindowInput(HWND hwnd) {
    InputState& in = Input();
    for (auto& ev : in.events)
        if (ev.converted && ev.msg.hwnd == hwnd) ev.dropped = true;
    if (in.lastDownWindow == hwnd) in.haveLastDown = false;
}

// ---- Injection ------------------------------------------------------------------
void InjectMouseMove(POINT screen) {
    Input().cursor = screen;
    InputEvent ev;
    ev.kind = InputEvent::Kind::Move;
    ev.pt = screen;
    Push(ev);
}

void InjectMouseButton(MouseButton button, bool down, POINT screen) {
    Input().cursor = screen;
    // The async table follows at once; the other one waits for ConvertMouse.
    SetKey(Input().asyncKeys, VirtualKeyOf(button), down);
    InputEvent ev;
    ev.kind = InputEvent::Kind::Button;
    ev.button = button;
    ev.down = down;
    ev.pt = screen;
    Push(ev);
}

// Leaves the stored cursor position alone; the point given here is used to find the window under
// the wheel.
void InjectMouseWheel(POINT screen, int delta) {
    InputEvent ev;
    ev.kind = InputEvent::Kind::Wheel;
    ev.pt = screen;
    ev.delta = delta;
    Push(ev);
}

void InjectKey(UINT virtualKey, bool down) {
    SetKey(Input().asyncKeys, virtualKey, down);
    InputEvent ev;
    ev.kind = InputEvent::Kind::Key;
    ev.vk = virtualKey & 0xFF;
    ev.down = down;
    Push(ev);
}

// Queues one Char event per byte of the converted text, so a character that takes two bytes
// arrives as two WM_CHAR messages, in order.
void InjectText(const std::string& utf8) {
    const std::string mixed = Utf8ToMixed(utf8);
    for (char c : mixed) {
        InputEvent ev;
        ev.kind = InputEvent::Kind::Char;
        // Through unsigned char, so a byte such as 0xE9 becomes 233 and is not sign-extended.
        ev.vk = static_cast<unsigned char>(c);
        Push(ev);
    }
}

void InjectCloseRequest(HWND topLevel) {
    InputEvent ev;
    ev.kind = InputEvent::Kind::Close;
    ev.target = topLevel;
    Push(ev);
}

// Asks each unowned, visible and enabled top-level window to close, and returns whether there was
// one. A lone main window disabled by its own modal dialog gives false: it is disabled and the
// dialog is owned.
bool InjectCloseOfMainWindows() {
    constexpr int kCapacity = 1024;
    std::vector<HWND> windows(kCapacity);
    int count = 0;
    GetTopLevelWindowsBottomUp(windows.data(), &count, kCapacity);
    bool asked = false;
    // The list runs bottom up, so walking it backwards queues the topmost window's request first.
    for (int i = count - 1; i >= 0; --i) {
        HWND hwnd = windows[static_cast<size_t>(i)];
        if (GetWindow(hwnd, GW_OWNER) != nullptr || !IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd)) continue;
        InjectCloseRequest(hwnd);
        asked = true;
    }
    return asked;
}

void ResetDoubleClick() { Input().haveLastDown = false; }

bool AltPressedAlone() { return Input().altAlone; }

// ---- Key state and cursor -------------------------------------------------------
int16_t GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) return 0;
    return Input().keys[static_cast<size_t>(virtualKey)];
}

// Reports just the down bit, as 0x8000 or 0; the toggle bit is masked out.
int16_t GetAsyncKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) return 0;
    return static_cast<int16_t>(static_cast<uint16_t>(Input().asyncKeys[static_cast<size_t>(virtualKey)]) & 0x8000u);
}

BOOL GetCursorPos(POINT* screen) {
    if (screen == nullptr) return FALSE;
    *screen = Input().cursor;
    return TRUE;
}

// Changes the stored position only and queues no move event.
BOOL SetCursorPos(int x, int y) {
    Input().cursor = POINT{x, y};
    return TRUE;
}

UINT GetDoubleClickTime() { return 500; }

HCURSOR SetCursor(HCURSOR cursor) {
    InputState& in = Input();
    const HCURSOR old = in.cursorShape;
    if (cursor != old) {
        in.cursorShape = cursor;
        // The shape is remembered even while the cursor is hidden; the backend then gets null, and
        // ShowCursor passes on the remembered shape later.
        if (IWindowBackend* backend = GetWindowBackend()) backend->SetCursorShape(in.cursorShowCount >= 0 ? cursor : nullptr);
    }
    return old;
}

HCURSOR GetCursor() { return Input().cursorShape; }

// Calls nest: after two hides the count is -2, and two shows are needed to reach 0 and make the
// cursor visible again.
int ShowCursor(BOOL show) {
    InputState& in = Input();
    in.cursorShowCount += show ? 1 : -1;
    if (IWindowBackend* backend = GetWindowBackend())
        backend->SetCursorShape(in.cursorShowCount >= 0 ? in.cursorShape : nullptr);
    return in.cursorShowCount;
}

// ---- Focus, capture, activation ---------------------------------------------------
HWND GetFocus() { return User().focus; }

// Moves the focus, activating the window's top-level first if needed. The new focus is stored
// before either message goes out, so GetFocus inside a WM_KILLFOCUS handler already gives the new
// window.
HWND SetFocus(HWND hwnd) {
    UserState& u = User();
    const HWND old = u.focus;
    if (hwnd == old) return old;
    if (hwnd != nullptr) {
        Window* w = GetWindowObject(hwnd);
        if (w == nullptr) return nullptr;
        const HWND top = TopLevelOf(hwnd);
        if (top != u.active) {
            ActivateWindow(top, WA_ACTIVE);
            // Activation sends WM_ACTIVATE, whose handler may already have put the focus here;
            // doing it again would repeat the focus messages.
            if (u.focus == hwnd) return old;
            if (GetWindowObject(hwnd) == nullptr) return nullptr;
        }
    }
    // Read again, because the activation may have changed the focus since old was taken.
    const HWND previous = u.focus;
    u.focus = hwnd;
    if (previous != nullptr && GetWindowObject(previous) != nullptr)
        SendToWindow(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus on or destroyed this window; WM_SETFOCUS
    // goes out only if the focus is still here.
    if (hwnd != nullptr && u.focus == hwnd && GetWindowObject(hwnd) != nullptr)
        SendToWindow(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetCapture() { return User().capture; }

// A handle without a window leaves the capture as it was. The previous holder is told with
// WM_CAPTURECHANGED, unless it captures again itself.
HWND SetCapture(HWND hwnd) {
    UserState& u = User();
    const HWND old = u.capture;
    if (GetWindowObject(hwnd) == nullptr) return old;
    u.capture = hwnd;
    if (old != nullptr && old != hwnd && GetWindowObject(old) != nullptr)
        SendToWindow(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture() {
    UserState& u = User();
    const HWND old = u.capture;
    // Cleared before the send, so a handler that calls ReleaseCapture again finds no holder and
    // does not recurse.
    u.capture = nullptr;
    if (old != nullptr && GetWindowObject(old) != nullptr) SendToWindow(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetActiveWindow() { return User().active; }

// A null handle is passed on and deactivates the program; a handle without a window changes
// nothing and returns null.
HWND SetActiveWindow(HWND hwnd) {
    const HWND old = User().active;
    if (hwnd != nullptr && GetWindowObject(hwnd) == nullptr) return nullptr;
    ActivateWindow(hwnd, WA_ACTIVE);
    return old;
}

HWND GetForegroundWindow() { return User().active; }

HWND SetForegroundWindow(HWND hwnd) { return SetActiveWindow(hwnd); }

// Returns the popup recorded by ActivateWindow while it is visible and not being destroyed,
// otherwise the owner itself.
HWND GetLastActivePopup(HWND owner) {
    const Window* w = GetWindowObject(owner);
    if (w == nullptr) return nullptr;
    const Window* popup = GetWindowObject(w->lastActivePopup);
    if (popup != nullptr && (popup->style & WS_VISIBLE) != 0 && !popup->destroying) return popup->handle;
    return owner;
}

// Makes a top-level window active, or none when hwnd is null. The old window is deactivated first,
// then come the application change, the owners' records, the z-order and the new window's
// messages. Each send may activate something else, so u.active is compared with hwnd along the way
// and the rest is left to the inner call.
void ActivateWindow(HWND hwnd, WORD how) {
    UserState& u = User();
    if (hwnd != nullptr) {
        hwnd = TopLevelOf(hwnd);
        if (hwnd == nullptr) return;
    }
    const HWND old = u.active;
    if (hwnd == old) return;
    if (old != nullptr && GetWindowObject(old) != nullptr) {
        SendToWindow(old, WM_NCACTIVATE, FALSE, 0);
        SendToWindow(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(hwnd));
    }
    u.active = hwnd;
    // Also reached when the deactivation handlers destroyed the window; that ends like a
    // deactivation of the whole program.
    if (hwnd == nullptr || GetWindowObject(hwnd) == nullptr) {
        u.active = nullptr;
        if (u.focus != nullptr) SetFocus(nullptr);
        // WM_ACTIVATEAPP goes out only when the program as a whole gains or loses activation, not
        // on a switch between its own windows.
        if (u.appActive) {
            u.appActive = false;
            const std::vector<HWND> tops = u.topLevels;
            for (HWND top : tops) SendToWindow(top, WM_ACTIVATEAPP, FALSE, 0);
        }
        return;
    }
    if (!u.appActive) {
        u.appActive = true;
        const std::vector<HWND> tops = u.topLevels;
        for (HWND top : tops) SendToWindow(top, WM_ACTIVATEAPP, TRUE, 0);
        if (u.active != hwnd) return;
    }
    // The owners remember it, for a press on them while it is modal.
    for (Window* w = GetWindowObject(hwnd); w != nullptr;) {
        Window* owner = GetWindowObject(w->owner);
        if (owner == nullptr) break;
        // The whole owner chain is updated: if A owns B and B owns C, activating C records C in
        // both A and B.
        owner->lastActivePopup = hwnd;
        w = owner;
    }
    // SWP_NOACTIVATE keeps the raise from asking for activation again while this one is still in
    // progress.
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (u.active != hwnd) return;
    SendToWindow(hwnd, WM_NCACTIVATE, TRUE, 0);
    if (u.active != hwnd) return;
    SendToWindow(hwnd, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(hwnd) ? 1 : 0), reinterpret_cast<LPARAM>(old));
    // Keys must not keep going to a window of the one just left.
    if (u.active == hwnd && u.focus != nullptr && u.focus != hwnd && !IsChild(hwnd, u.focus)) SetFocus(nullptr);
}

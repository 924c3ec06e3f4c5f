// The message queue: posted messages, then input, then WM_PAINT, then
// timers; sending; dispatching; translating keys into characters.
#include "user_internal.h"
#include "window_internal.h"

#include "remote/remote_link.h"

#include <platform/kernel/process.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <thread>

namespace {

// Holds posted messages and the quit request. Input, paint and timer messages are not stored here;
// PeekMessage fetches or builds them when nothing earlier matches.
struct MessageQueue {
    std::deque<MSG> posted;
    // A flag rather than a queued message, so that WM_QUIT comes after the matching posted
    // messages, whenever it was requested.
    bool quitPending = false;
    int quitCode = 0;
    // Time and position of the last message removed, for GetMessageTime and GetMessagePos; a peek
    // that leaves its message in place does not change them.
    DWORD lastTime = 0;
    POINT lastPos{};
};

MessageQueue& Queue() {
    static MessageQueue queue;
    return queue;
}

bool InRange(UINT message, UINT filterMin, UINT filterMax) {
    if (filterMin == 0 && filterMax == 0) return true;
    return message >= filterMin && message <= filterMax;
}

// A filter window also lets through messages for its descendants.
bool ForWindow(HWND target, HWND filter) {
    return filter == nullptr || target == filter || IsChild(filter, target);
}

// Takes the oldest posted message that passes both filters; those skipped keep their order.
bool TakePosted(HWND filter, UINT filterMin, UINT filterMax, bool remove, MSG* msg) {
    MessageQueue& q = Queue();
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (!InRange(it->message, filterMin, filterMax) || !ForWindow(it->hwnd, filter)) continue;
        *msg = *it;
        if (remove) q.posted.erase(it);
        return true;
    }
    return false;
}

POINT CursorNow() {
    POINT p;
    GetCursorPos(&p);
    return p;
}

}  // namespace

// Calls the window procedure directly, within the caller's stack, without touching the queue. A
// missing window or procedure gives 0.
LRESULT SendToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = GetWindowObject(hwnd);
    if (w == nullptr || w->proc == nullptr) return 0;
    return w->proc(hwnd, message, wParam, lParam);
}

// A handle that stands in for another program's window goes over the remote link; others are
// called directly.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (remote_link::IsStandIn(hwnd)) return remote_link::SendRemote(hwnd, message, wParam, lParam);
    return SendToWindow(hwnd, message, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (proc == nullptr) return 0;
    return proc(hwnd, message, wParam, lParam);
}

// A null window is accepted and queues a message for no window, which DispatchMessage later
// ignores unless it is a timer callback. A non-null handle must name an existing window.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd != nullptr && GetWindowObject(hwnd) == nullptr) return FALSE;
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    msg.pt = CursorNow();
    Queue().posted.push_back(msg);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    Queue().quitPending = true;
    Queue().quitCode = exitCode;
}

void DropPostedMessages(HWND hwnd) {
    auto& posted = Queue().posted;
    for (auto it = posted.begin(); it != posted.end();) it = it->hwnd == hwnd ? posted.erase(it) : it + 1;
}

// Looks through the sources in a fixed order: posted, quit, input, paint, timers. The first match
// wins, so painting waits until no matching input is left. With PM_NOREMOVE the message stays
// available.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
    if (msg == nullptr) return FALSE;
    // Other programs' sends are served first, as sent messages always are.
    remote_link::ServeIncoming();
    MessageQueue& q = Queue();
    const bool take = (remove & PM_REMOVE) != 0;
    if (q.posted.empty() && !q.quitPending && !HasPendingInput()) {
        // A loop that only peeks must still see the desktop's input: let
        // the backend deliver what has arrived, without waiting.
        if (IWindowBackend* backend = GetWindowBackend()) backend->WaitForInput(0);
    }
    bool found = TakePosted(hwnd, filterMin, filterMax, take, msg);
    // The filters are not applied to WM_QUIT, so a loop that asks for one window or message range
    // still learns that it should end.
    if (!found && q.quitPending) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        msg->wParam = static_cast<WPARAM>(q.quitCode);
        msg->time = GetTickCount();
        msg->pt = CursorNow();
        if (take) q.quitPending = false;
        found = true;
    }
    if (!found) found = TakeInputMessage(hwnd, filterMin, filterMax, take, msg);
    // Built on the spot when a window needs painting; there is no stored paint message to remove.
    if (!found && InRange(WM_PAINT, filterMin, filterMax)) {
        if (HWND target = FindWindowToPaint(hwnd)) {
            *msg = MSG{};
            msg->hwnd = target;
            msg->message = WM_PAINT;
            msg->time = GetTickCount();
            msg->pt = CursorNow();
            found = true;
        }
    }
    if (!found) {
        // Internal timers run even when the filter excludes WM_TIMER, but only once nothing else
        // was found.
        RunInternalTimers();
        found = InRange(WM_TIMER, filterMin, filterMax) && FindDueTimer(hwnd, msg, take);
    }
    if (!found) return FALSE;
    if (take) {
        q.lastTime = msg->time;
        q.lastPos = msg->pt;
    }
    return TRUE;
}

// Waits once for input, a remote send or the next timer. It may return without a message being
// ready, so GetMessage peeks again in a loop.
void WaitForSomething() {
    const long long next = MillisecondsToNextTimer(false);
    // A zero timeout is a poll; a due timer still waits a moment so that
    // the backend gets its turn (a script step, the desktop's events).
    const DWORD timeout = next < 0 ? 0xFFFFFFFFu : static_cast<DWORD>(std::max(next, 1LL));
    IWindowBackend* backend = GetWindowBackend();
    const bool alive = backend != nullptr && backend->WaitForInput(timeout);
    if (alive) return;
    // Other programs may still send, so the wait is for them (or the timer).
    if (remote_link::WaitForIncoming(next)) return;
    if (MillisecondsToNextTimer(true) < 0) {
        // Waiting now would never end: say why instead of hanging.
        std::fprintf(stderr, "headless: the program waits for input but none is scripted\n");
        std::fflush(stderr);
        std::abort();
    }
    // Neither source of events could wait, so the time until the next timer is slept through here.
    if (next > 0) std::this_thread::sleep_for(std::chrono::milliseconds(next));
}

// Blocks until a message matches. FALSE means WM_QUIT, or a null msg.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (msg == nullptr) return FALSE;
    while (!PeekMessage(msg, hwnd, filterMin, filterMax, PM_REMOVE)) WaitForSomething();
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WaitMessage() {
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) WaitForSomething();
    return TRUE;
}

// Handles one message for a nested loop and returns false at WM_QUIT.
bool PumpOneMessage() {
    MSG msg;
    if (!GetMessage(&msg, nullptr, 0, 0)) {
        // GetMessage has used up the quit request, so it is made again with the same exit code for
        // the loop outside this one.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    return true;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (msg == nullptr) return 0;
    // A timer message with a callback carries its address in lParam; the callback is called
    // instead of the window procedure, and works without a window.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam), GetTickCount());
        return 0;
    }
    if (msg->hwnd == nullptr) return 0;
    return SendToWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessagePos() {
    const POINT p = Queue().lastPos;
    // Through int16_t, so a negative coordinate keeps its sign within the word: -5 is stored as
    // 0xFFFB.
    return MAKELONG(static_cast<WORD>(static_cast<int16_t>(p.x)), static_cast<WORD>(static_cast<int16_t>(p.y)));
}

LONG GetMessageTime() { return static_cast<LONG>(Queue().lastTime); }

// ---- Characters from keys (a US keyboard) ------------------------------------
namespace {

// Returns the character for a key, or -1 when it has none. Ctrl is decided first, so Shift makes
// no difference to Ctrl combinations.
int CharacterOfKey(UINT vk, bool shift, bool ctrl, bool caps) {
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl+A to Ctrl+Z give 1 to 26; Ctrl+C, for example, gives 3.
        if (ctrl) return static_cast<int>(vk - 'A' + 1);
        // Shift and Caps Lock cancel each other, so both together give a small letter.
        const bool upper = shift != caps;
        return static_cast<int>(upper ? vk : vk - 'A' + 'a');
    }
    if (ctrl) {
        switch (vk) {
        case VK_RETURN: return '\n';
        case VK_BACK: return 0x7F;
        case VK_SPACE: return ' ';
        case VK_ESCAPE: return 0x1B;
        case VK_OEM_4: return 0x1B;
        case VK_OEM_5: return 0x1C;
        case VK_OEM_6: return 0x1D;
        default: return -1;
        }
    }
    // The digit indexes the shifted row: Shift+2 takes position 2, which is '@'.
    if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : static_cast<int>(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return static_cast<int>('0' + (vk - VK_NUMPAD0));
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_TAB: return '\t';
    case VK_BACK: return '\b';
    case VK_ESCAPE: return 0x1B;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_2: return shift ? '?' : '/';
    case VK_OEM_3: return shift ? '~' : '`';
    case VK_OEM_4: return shift ? '{' : '[';
    case VK_OEM_5: return shift ? '|' : '\\';
    case VK_OEM_6: return shift ? '}' : ']';
    case VK_OEM_7: return shift ? '"' : '\'';
    default: return -1;
    }
}

}  // namespace

// Posts a character message for a key press and leaves the key message itself alone. Key releases
// return TRUE without posting.
BOOL TranslateMessage(const MSG* msg) {
    if (msg == nullptr) return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) {
        return msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP ? TRUE : FALSE;
    }
    // GetKeyState gives the keys as of the converted events, so Shift is judged by the message
    // stream, not by what has arrived since.
    const bool shift = GetKeyState(static_cast<int>(VK_SHIFT)) < 0;
    const bool ctrl = GetKeyState(static_cast<int>(VK_CONTROL)) < 0;
    const bool alt = GetKeyState(static_cast<int>(VK_MENU)) < 0;
    const bool caps = (GetKeyState(static_cast<int>(VK_CAPITAL)) & 1) != 0;
    // Ctrl and Alt together produce no character.
    if (ctrl && alt) return TRUE;
    const int ch = CharacterOfKey(static_cast<UINT>(msg->wParam), shift, ctrl, caps);
    if (ch < 0) return TRUE;
    MSG out = *msg;
    out.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    out.wParam = static_cast<WPARAM>(ch);
    // Posted messages are taken before input, so the character arrives ahead of the next key event
    // still waiting there.
    Queue().posted.push_back(out);
    return TRUE;
}

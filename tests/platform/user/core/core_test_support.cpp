/*
 * The shared window procedure writes each message to one process-wide log before a test's handler
 * or DefWindowProc acts on it, and the tests query that log afterwards. The fixture puts the
 * headless backend in place before it touches any window. Teardown works in the opposite order:
 * windows go first, then leftover input and messages, and the backend last.
 */
#include "core_test_support.h"

#include <algorithm>

namespace {

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logging comes before handling, so messages sent from inside the handler appear after the one
    // that caused them.
    Log().entries.push_back(LoggedMessage{hwnd, message, wParam, lParam});
    if (Log().handler) {
        LRESULT result = 0;
        if (Log().handler(hwnd, message, wParam, lParam, &result)) return result;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void RegisterTestClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = GetStockBrush(WHITE_BRUSH);
    wc.lpszClassName = kTestClass;
    RegisterClass(&wc);
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = kDoubleClickClass;
    RegisterClass(&wc);
    // The same structure is reused, so the double-click style must be cleared or the grey class
    // would get it too.
    wc.style = 0;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = kGreyClass;
    RegisterClass(&wc);
}

// Handles are only gathered here, because destroying windows inside the callback would change the
// set being enumerated.
BOOL CollectWindow(HWND hwnd, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
    return TRUE;
}

}  // namespace

std::vector<UINT> MessageLog::MessagesOf(HWND hwnd) const {
    std::vector<UINT> out;
    for (const LoggedMessage& m : entries)
        if (m.hwnd == hwnd) out.push_back(m.message);
    return out;
}

std::vector<std::pair<HWND, UINT>> MessageLog::Filtered(const std::vector<UINT>& wanted) const {
    std::vector<std::pair<HWND, UINT>> out;
    for (const LoggedMessage& m : entries)
        if (std::find(wanted.begin(), wanted.end(), m.message) != wanted.end()) out.emplace_back(m.hwnd, m.message);
    return out;
}

int MessageLog::Count(HWND hwnd, UINT message) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const LoggedMessage& m) {
        return m.hwnd == hwnd && m.message == message;
    }));
}

// The result points into the entries vector, so the next logged message or a clear may leave it
// dangling.
const LoggedMessage* MessageLog::Last(HWND hwnd, UINT message) const {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->hwnd == hwnd && it->message == message) return &*it;
    return nullptr;
}

MessageLog& Log() {
    static MessageLog log;
    return log;
}

void CoreTest::SetUp() {
    m_backend = &CHeadlessBackend::Install();
    RegisterTestClasses();
    Log().entries.clear();
    Log().handler = nullptr;
}

void CoreTest::TearDown() {
    // Dropped first: handlers may hold references to locals of the finished test body, and
    // DestroyWindow sends messages.
    Log().handler = nullptr;
    std::vector<HWND> windows;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND hwnd : windows) DestroyWindow(hwnd);
    m_backend->ClearSteps();
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    if (GetCapture() != nullptr) ReleaseCapture();
    // Cleared again, since destroying the windows logged more messages.
    Log().entries.clear();
    CHeadlessBackend::Uninstall();
}

// Takes edges, not a size: {100, 100, 300, 250} makes a window 200 by 150.
HWND CoreTest::TopLevel(DWORD style, RECT rect, const char* title, const char* cls) {
    return CreateWindow(cls, title, style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, nullptr,
                        nullptr, nullptr, nullptr);
}

HWND CoreTest::Child(HWND parent, RECT rect, int id, const char* cls, DWORD style) {
    return CreateWindow(cls, "", WS_CHILD | style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                        parent, ControlId(id), nullptr, nullptr);
}

POINT CoreTest::ScreenPoint(HWND hwnd, int clientX, int clientY) {
    POINT p{clientX, clientY};
    ClientToScreen(hwnd, &p);
    return p;
}

/*
 * Gives a test a visible parent window on the headless backend and turns the messages controls
 * send to it into records the test can check. SetUp publishes the test through g_current before it
 * creates the parent, since the window procedure reaches the test only by that pointer; TearDown
 * clears it after the windows are gone. Answers to the controls come from the test's public
 * fields, so these must be set before the message that needs them. Records pile up until
 * ClearRecords, which separates one phase of a test from the next.
 */
#include "control_test_fixture.h"

#include <algorithm>

// The core reaches the controls' registration through a weak reference,
// which a static library does not resolve by itself; naming it here links
// it in.  Registering twice does nothing.
void RegisterStandardControls();

namespace {

// Not owned. There is one pointer for the whole process, so only one test's parent window can be
// served at a time.
ControlTest* g_current = nullptr;
constexpr const char* kParentClass = "ControlTestParent";

LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlTest* t = g_current;
    if (t == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_COMMAND: {
        // The low word of wParam is the control's id, the high word its notification code.
        Notification n{LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam)), reinterpret_cast<HWND>(lParam)};
        // Recorded before the callback runs, so onCommand already finds its own notification in
        // notes.
        t->notes.push_back(n);
        if (t->onCommand) t->onCommand(n.code, n.control);
        return 0;
    }
    case WM_DRAWITEM: {
        const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // The fields are copied because the sender's structure is good only while the message is
        // being handled.
        t->draws.push_back(DrawRequest{d->CtlType, d->CtlID, d->itemID, d->itemAction, d->itemState, d->hwndItem,
                                       d->itemData, d->rcItem});
        return TRUE;
    }
    case WM_MEASUREITEM: {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        t->measures.push_back(MeasureRequest{m->CtlType, m->itemID, m->itemData});
        // Called without a check, so a test may replace measureAnswer but must not leave it empty.
        m->itemHeight = t->measureAnswer(*m);
        return TRUE;
    }
    case WM_COMPAREITEM: {
        const auto* c = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
        ++t->compares;
        // Sorts by ascending item data: 3 against 7 gives -1, equal values give 0.
        return c->itemData1 < c->itemData2 ? -1 : (c->itemData1 > c->itemData2 ? 1 : 0);
    }
    case WM_CTLCOLORSTATIC:
        if (t->staticBrush == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
        SetTextColor(reinterpret_cast<HDC>(wParam), t->staticText);
        return reinterpret_cast<LRESULT>(t->staticBrush);
    case WM_VKEYTOITEM:
        return t->keyToItemAnswer;
    case WM_DELETEITEM:
        t->deletedData.push_back(reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->itemData);
        return TRUE;
    case WM_VSCROLL:
    case WM_HSCROLL:
        // The position is signed: the cast turns a high word of 0xFFFF into -1, where a plain
        // widening would give 65535.
        t->scrolls.push_back(ScrollRequest{message, LOWORD(static_cast<DWORD>(wParam)),
                                           static_cast<int16_t>(HIWORD(static_cast<DWORD>(wParam))),
                                           reinterpret_cast<HWND>(lParam)});
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void ControlTest::SetUp() {
    hb = &CHeadlessBackend::Install();
    RegisterStandardControls();
    g_current = this;
    WNDCLASS wc;
    if (!GetClassInfo(nullptr, kParentClass, &wc)) {
        wc.lpfnWndProc = ParentProc;
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kParentClass;
        ASSERT_NE(RegisterClass(&wc), 0);
    }
    parent = CreateWindow(kParentClass, "Controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500, 400, nullptr,
                          nullptr, nullptr, nullptr);
    // A fatal failure in SetUp keeps the test body from running without a parent.
    ASSERT_NE(parent, nullptr);
    Pump();
}

void ControlTest::TearDown() {
    // The clipboard keeps the last block it was given until it is emptied.
    if (OpenClipboard(parent)) {
        EmptyClipboard();
        CloseClipboard();
    }
    // Destroying the parent destroys its remaining children, so tests need not clean up their
    // controls. g_current is still set here, so messages sent on the way out are still recorded.
    if (parent != nullptr) DestroyWindow(parent);
    Pump();
    g_current = nullptr;
}

HWND ControlTest::Make(const char* className, const char* text, DWORD style, int x, int y, int width, int height,
                       int id) {
    // For a child window the menu argument carries the control id, which comes back in the
    // notifications.
    HWND hwnd = CreateWindow(className, text, style | WS_CHILD | WS_VISIBLE, x, y, width, height, parent,
                             ControlId(id), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr) << className;
    Pump();
    return hwnd;
}

POINT ControlTest::Screen(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
}

POINT ControlTest::Centre(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    // A client rectangle starts at (0, 0), so right and bottom are its size: 100 by 30 gives the
    // point (50, 15).
    return Screen(hwnd, r.right / 2, r.bottom / 2);
}

std::string ControlTest::Text(HWND hwnd) {
    char buffer[1024] = {};
    const int n = GetWindowText(hwnd, buffer, sizeof(buffer));
    // The buffer limits the result to 1023 bytes; a negative length counts as empty.
    return std::string(buffer, static_cast<size_t>(std::max(n, 0)));
}

int ControlTest::CountOf(WORD code, int id) const {
    return static_cast<int>(
        std::count_if(notes.begin(), notes.end(), [&](const Notification& n) { return n.code == code && n.id == id; }));
}

std::vector<WORD> ControlTest::CodesOf(int id) const {
    std::vector<WORD> codes;
    for (const Notification& n : notes)
        if (n.id == id) codes.push_back(n.code);
    return codes;
}

void ControlTest::ClearRecords() {
    // Only the records are reset. The answers, such as measureAnswer, onCommand and staticBrush,
    // stay in force.
    notes.clear();
    draws.clear();
    measures.clear();
    deletedData.clear();
    scrolls.clear();
    compares = 0;
}

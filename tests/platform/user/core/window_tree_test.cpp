/*
 * Checks the life and geometry of windows: creation, destruction, coordinates, window data,
 * placement and stacking order. Windows are created through the fixture or directly, and the
 * shared log records the messages they get, so tests can compare both the resulting state and the
 * order of messages. Some tests put a handler into that log to answer a message themselves, for
 * instance to refuse creation or to destroy the window in the middle of it. Handles are kept after
 * destruction on purpose, to show that they are then rejected.
 */
#include "core_test_support.h"

#include <algorithm>

namespace {

using WindowTreeTest = CoreTest;

// Keeps the first appearance of each wanted message, in the order of arrival. With {A, B, A, C}
// and wanted {A, C} the result is {A, C}; with {C, A} it would be {C, A}, so comparing the result
// with the wanted list checks both presence and order.
std::vector<UINT> FirstOccurrences(const std::vector<UINT>& messages, const std::vector<UINT>& wanted) {
    std::vector<UINT> seen;
    for (UINT m : messages)
        if (std::find(wanted.begin(), wanted.end(), m) != wanted.end() && std::find(seen.begin(), seen.end(), m) == seen.end())
            seen.push_back(m);
    return seen;
}

TEST_F(WindowTreeTest, CreationSendsMessagesInOrderAndShowsVisibleWindows) {
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{10, 20, 310, 220});
    ASSERT_NE(top, nullptr);
    const std::vector<UINT> wanted{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW};
    // Repeats and other messages in between are ignored; a missing or misplaced one fails.
    EXPECT_EQ(FirstOccurrences(Log().MessagesOf(top), wanted), wanted);
    EXPECT_TRUE(IsWindowVisible(top));
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), top);
    char title[16];
    // The returned length leaves out the terminating zero.
    EXPECT_EQ(GetWindowText(top, title, sizeof title), 4);
    EXPECT_STREQ(title, "Test");
    EXPECT_EQ(m_backend->WindowTitle(top), "Test");

    HWND child = Child(top, RECT{5, 5, 50, 50}, 7);
    // A child's creation is reported to its parent with the event in the low word of wParam, the
    // child's id in the high word and its handle in lParam.
    const LoggedMessage* notify = Log().Last(top, WM_PARENTNOTIFY);
    ASSERT_NE(notify, nullptr);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(notify->wParam)), WM_CREATE);
    EXPECT_EQ(HIWORD(static_cast<DWORD>(notify->wParam)), 7);
    EXPECT_EQ(reinterpret_cast<HWND>(notify->lParam), child);
    EXPECT_EQ(GetDlgItem(top, 7), child);
    EXPECT_EQ(GetDlgCtrlID(child), 7);
    EXPECT_EQ(GetParent(child), top);
}

TEST_F(WindowTreeTest, DestructionOrderAndStaleHandles) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
    HWND child = Child(top, RECT{0, 0, 100, 100});
    HWND grandchild = Child(child, RECT{0, 0, 50, 50});
    HWND owned = CreateWindow(kTestClass, "owned", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, top, nullptr, nullptr, nullptr);
    // The timer and the posted message belong to windows about to die. Both must disappear with
    // them, which the empty queue at the end shows.
    SetTimer(child, 3, 10, nullptr);
    PostMessage(grandchild, WM_USER, 0, 0);
    // Drops the creation messages, so the log holds the destruction alone.
    Log().entries.clear();
    EXPECT_TRUE(DestroyWindow(top));
    const auto order = Log().Filtered({WM_DESTROY, WM_NCDESTROY});
    // The owned window goes first and completely. Then WM_DESTROY runs from the parent down to the
    // grandchild, and WM_NCDESTROY from the grandchild back up, so a parent's final message comes
    // after those of its children.
    const std::vector<std::pair<HWND, UINT>> expected{
        {owned, WM_DESTROY},     {owned, WM_NCDESTROY},     {top, WM_DESTROY},        {child, WM_DESTROY},
        {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    for (HWND h : {top, child, grandchild, owned}) EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));  // the posted message and the timer went too
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x12345))));
    // A call on a dead handle fails instead of reaching a window.
    EXPECT_FALSE(SetWindowText(top, "x"));
}

TEST_F(WindowTreeTest, CreateAnswerOfMinusOneFailsCreation) {
    HWND failing = nullptr;
    Log().handler = [&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != WM_CREATE) return false;
        // Creation returns null, so the handler is the one place where the test can get hold of
        // the handle.
        failing = hwnd;
        *result = -1;
        return true;
    };
    EXPECT_EQ(TopLevel(WS_POPUP, RECT{0, 0, 10, 10}), nullptr);
    EXPECT_NE(failing, nullptr);
    EXPECT_FALSE(IsWindow(failing));
    // The window had already been told of its creation, so it is also told once of its
    // destruction.
    EXPECT_EQ(Log().Count(failing, WM_DESTROY), 1);
    EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowTreeTest, ChildCoordinatesFollowTheParentsClientArea) {
    // Both windows have a 1-pixel border, and each border shifts the client area inside it by one.
    HWND top = TopLevel(WS_POPUP | WS_BORDER | WS_VISIBLE, RECT{100, 50, 400, 350});
    HWND child = Child(top, RECT{10, 20, 110, 70}, 1, kTestClass, WS_VISIBLE | WS_BORDER);
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 100 + 1 + 10);
    EXPECT_EQ(r.top, 50 + 1 + 20);
    EXPECT_EQ(r.right - r.left, 100);
    GetClientRect(child, &r);
    // 100 by 50 outside, less one pixel on each side, leaves 98 by 48.
    EXPECT_EQ(r.right, 98);
    EXPECT_EQ(r.bottom, 48);
    POINT p{0, 0};
    // The child's client origin seen from the parent: its position (10, 20) plus its own border,
    // so (11, 21).
    MapWindowPoints(child, top, &p, 1);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 21);
    p = POINT{0, 0};
    ClientToScreen(child, &p);
    // 100 for the parent, 1 for its border, 10 for the child's position and 1 for the child's
    // border.
    EXPECT_EQ(p.x, 112);
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 11);
    // Takes screen coordinates; the child covers 111..210 by 71..120. The call below takes client
    // coordinates of the parent instead.
    EXPECT_EQ(WindowFromPoint(POINT{115, 75}), child);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{11, 21}), child);

    MoveWindow(top, 0, 0, 300, 300, TRUE);
    GetWindowRect(child, &r);
    // The child keeps its place in the client area, so its screen position follows the parent to
    // the origin.
    EXPECT_EQ(r.left, 1 + 10);
    RECT adjusted{0, 0, 100, 100};
    AdjustWindowRect(&adjusted, WS_CAPTION, FALSE);
    // A caption style includes the border, so the top grows by the caption height plus one and the
    // left side by one.
    EXPECT_EQ(adjusted.top, -GetSystemMetrics(SM_CYCAPTION) - 1);
    EXPECT_EQ(adjusted.left, -1);
}

TEST_F(WindowTreeTest, LongsExtraBytesAndEnumeration) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.cbWndExtra = 20;
    wc.lpszClassName = "CoreTestExtra";
    RegisterClass(&wc);
    HWND a = CreateWindow("CoreTestExtra", "alpha", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND b = TopLevel(WS_POPUP, RECT{0, 0, 10, 10}, "beta");
    // Returns the previous value, and extra bytes start out as zero.
    EXPECT_EQ(SetWindowLong(a, 4, 0x1234567), 0);
    EXPECT_EQ(GetWindowLong(a, 4), 0x1234567);
    EXPECT_EQ(GetWindowLong(a, 16), 0);  // would run past the 20 bytes
    // The highest offset that fits: a word at 18 uses bytes 18 and 19 of the 20.
    SetWindowWord(a, 18, 77);
    EXPECT_EQ(GetWindowWord(a, 18), 77);
    // User data has a negative index and a slot of its own, apart from the extra bytes.
    SetWindowLong(a, GWL_USERDATA, 99);
    EXPECT_EQ(GetWindowLong(a, GWL_USERDATA), 99);
    char name[32];
    EXPECT_EQ(GetClassName(a, name, sizeof name), 13);
    // Class names are matched without regard to case.
    EXPECT_EQ(FindWindow("coretestextra", nullptr), a);
    EXPECT_EQ(FindWindow(nullptr, "beta"), b);
    std::vector<HWND> all;
    // The callback cannot capture, so the vector travels through the LPARAM. Returning TRUE keeps
    // the enumeration going.
    EnumWindows([](HWND h, LPARAM p) { reinterpret_cast<std::vector<HWND>*>(p)->push_back(h); return TRUE; },
                reinterpret_cast<LPARAM>(&all));
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(all.front(), b);  // the newer one is on top
    // A class can be unregistered only when no window of it is left, so the window goes first.
    DestroyWindow(a);
    EXPECT_TRUE(UnregisterClass("CoreTestExtra", nullptr));
}

TEST_F(WindowTreeTest, MaximiseRestoreAndPlacement) {
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 60, 450, 360});
    ShowWindow(top, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(top));
    RECT r;
    GetClientRect(top, &r);
    // Leaves room for a border of one pixel on each side.
    EXPECT_GE(r.right, GetSystemMetrics(SM_CXSCREEN) - 2);
    const LoggedMessage* size = Log().Last(top, WM_SIZE);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->wParam, SIZE_MAXIMIZED);
    WINDOWPLACEMENT wp;
    GetWindowPlacement(top, &wp);
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    // The normal position still holds the rectangle from before maximising; restoring goes back to
    // it.
    EXPECT_EQ(wp.rcNormalPosition.left, 50);
    EXPECT_EQ(wp.rcNormalPosition.bottom, 360);
    ShowWindow(top, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(top));
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.right, 450);
    // Reuses the structure filled in by GetWindowPlacement, so the members not set here hold valid
    // values.
    wp.showCmd = SW_SHOWNORMAL;
    wp.rcNormalPosition = RECT{5, 6, 105, 206};
    SetWindowPlacement(top, &wp);
    GetWindowRect(top, &r);
    EXPECT_EQ(r.top, 6);
    EXPECT_EQ(r.bottom, 206);
}

TEST_F(WindowTreeTest, OwnedAndTopmostWindowsStayAbove) {
    HWND owner = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, "owner");
    // For a popup the parent argument names the owner, which is also what GetParent returns for it
    // below.
    HWND owned = CreateWindow(kTestClass, "owned", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, owner, nullptr, nullptr, nullptr);
    HWND other = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, "other");
    HWND topmost = CreateWindowEx(WS_EX_TOPMOST, kTestClass, "topmost", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                                  nullptr, nullptr, nullptr);
    EXPECT_EQ(GetTopWindow(nullptr), topmost);
    // Lifts the owner over "other". The owned window has to come along and stay above its owner,
    // while the topmost one stays above them all.
    BringWindowToTop(owner);
    std::vector<HWND> order;
    for (HWND h = GetTopWindow(nullptr); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) order.push_back(h);
    const std::vector<HWND> expected{topmost, owned, owner, other};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    EXPECT_EQ(GetParent(owned), owner);
    SetActiveWindow(other);
    EXPECT_EQ(GetLastActivePopup(owner), owned);  // remembered from when it was active
    // A hidden popup no longer counts, so the answer falls back to the owner itself.
    ShowWindow(owned, SW_HIDE);
    EXPECT_EQ(GetLastActivePopup(owner), owner);
}

// Windows that end themselves in the middle of their own messages: nothing
// may touch them afterwards.
TEST_F(WindowTreeTest, WindowsDestroyedInsideTheirOwnMessagesAreSafe) {
    struct Case {
        // The message during which the victim destroys itself.
        UINT message;
        // True when the message needs a mouse click; the other messages come from creating,
        // showing or painting the window.
        bool click;
    };
    const Case cases[] = {{WM_CREATE, false}, {WM_SHOWWINDOW, false}, {WM_ACTIVATE, false}, {WM_SETFOCUS, false},
                          {WM_PAINT, false},  {WM_NCPAINT, false},    {WM_MOUSEACTIVATE, true}, {WM_SETCURSOR, true},
                          {WM_LBUTTONDOWN, true}, {WM_NCHITTEST, true}};
    for (const Case& c : cases) {
        HWND below = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300}, "below");
        const UINT deadly = c.message;
        Log().handler = [deadly, below](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT* result) {
            // The window below gets the same kinds of message and must survive them, so it is left
            // out.
            if (message != deadly || hwnd == below) return false;
            DestroyWindow(hwnd);
            *result = 0;
            return true;
        };
        HWND victim = CreateWindow(kTestClass, "victim", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 100, 100, nullptr,
                                   nullptr, nullptr, nullptr);
        // The victim may have died during its creation. The child handle then stays null, which
        // also passes the IsWindow check below.
        HWND child = victim != nullptr && IsWindow(victim) ? Child(victim, RECT{0, 0, 20, 20}) : nullptr;
        if (c.click) {
            // An inactive victim is needed for the click to raise WM_MOUSEACTIVATE. Activating the
            // other window lifts it, so the next call puts the victim back on top without
            // activating it.
            SetActiveWindow(below);  // the victim stays on top, but inactive
            SetWindowPos(victim, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            m_backend->Click(POINT{120, 120});  // the victim, beside its child
        }
        m_backend->PumpUntilIdle();
        EXPECT_FALSE(IsWindow(victim)) << deadly;
        EXPECT_FALSE(IsWindow(child)) << deadly;
        EXPECT_TRUE(IsWindow(below));
        // Must be cleared before the next round: the old handler knows only the old "below" and
        // would destroy the new one on the same message.
        Log().handler = nullptr;
        DestroyWindow(below);
    }
}

}  // namespace

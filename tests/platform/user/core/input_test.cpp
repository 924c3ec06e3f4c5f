/*
 * Mouse, wheel and keyboard input is scripted through the backend, pumped until idle, and then
 * judged by which window logged which message and in what order. Handlers that return false only
 * observe or add a side effect, and default processing still follows; those that return true
 * replace it. Since creating and activating windows also logs messages, some tests clear the log
 * just before the input they want to count.
 */
#include "core_test_support.h"

#include <platform/user/input.h>

namespace {

using InputTest = CoreTest;

TEST_F(InputTest, ClickReachesChildInClientCoordinates) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 250});
    HWND child = Child(top, RECT{20, 30, 70, 80});
    // The popup has no frame, so its client area starts at (100, 100). The click is at (25, 40)
    // there, and the child at (20, 30) sees it as (5, 10).
    m_backend->Click(POINT{100 + 25, 100 + 40});
    EXPECT_TRUE(m_backend->PumpUntilIdle());
    const LoggedMessage* down = Log().Last(child, WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(GET_X_LPARAM(down->lParam), 5);
    EXPECT_EQ(GET_Y_LPARAM(down->lParam), 10);
    EXPECT_EQ(down->wParam & MK_LBUTTON, MK_LBUTTON);
    const LoggedMessage* up = Log().Last(child, WM_LBUTTONUP);
    ASSERT_NE(up, nullptr);
    // The key flags describe the state after the event, so a release no longer carries its own
    // button.
    EXPECT_EQ(up->wParam & MK_LBUTTON, 0u);
    // WM_SETCURSOR came first, naming the client area and the press.
    const LoggedMessage* cursor = Log().Last(child, WM_SETCURSOR);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(cursor->lParam)), HTCLIENT);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
    // The parent heard of the press, at its own coordinates.
    const LoggedMessage* notify = Log().Last(top, WM_PARENTNOTIFY);
    ASSERT_NE(notify, nullptr);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(notify->wParam)), WM_LBUTTONDOWN);
    // 25 and not 5: the notification uses the parent's client coordinates.
    EXPECT_EQ(GET_X_LPARAM(notify->lParam), 25);
}

TEST_F(InputTest, ClickActivatesAndFocusesAnInactiveWindow) {
    HWND back = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
    HWND front = TopLevel(WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 300});
    EXPECT_EQ(GetActiveWindow(), front);
    // Creating the two windows already moved activation and focus about, and those messages must
    // not be counted below.
    Log().entries.clear();
    m_backend->Click(POINT{50, 50});
    m_backend->PumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), back);
    EXPECT_EQ(GetFocus(), back);
    EXPECT_EQ(Log().Count(back, WM_MOUSEACTIVATE), 1);
    const LoggedMessage* activate = Log().Last(back, WM_ACTIVATE);
    ASSERT_NE(activate, nullptr);
    // WA_CLICKACTIVE sets activation by mouse apart from activation by a call such as
    // SetActiveWindow.
    EXPECT_EQ(LOWORD(static_cast<DWORD>(activate->wParam)), WA_CLICKACTIVE);
    EXPECT_EQ(Log().Count(front, WM_KILLFOCUS), 1);
    EXPECT_EQ(Log().Count(back, WM_ACTIVATEAPP), 0);  // the program was active already
    // Now on top: a click where both overlap reaches it.
    m_backend->Click(POINT{150, 150});
    m_backend->PumpUntilIdle();
    // Two presses, one per click. The second lies in the 100 to 200 square that both windows
    // cover, so it proves that activation also raised the window.
    EXPECT_EQ(Log().Count(back, WM_LBUTTONDOWN), 2);
    EXPECT_EQ(Log().Count(front, WM_LBUTTONDOWN), 0);
}

TEST_F(InputTest, DisabledWindowsGetNoClicksAndTheirModalPopupComesForward) {
    HWND owner = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300});
    HWND child = Child(owner, RECT{10, 10, 60, 60}, 1, kTestClass, WS_VISIBLE | WS_DISABLED);
    HWND popup = CreateWindow(kTestClass, "modal", WS_POPUP | WS_VISIBLE, 400, 0, 100, 100, owner, nullptr, nullptr, nullptr);
    EnableWindow(owner, FALSE);
    EXPECT_EQ(GetActiveWindow(), popup);
    // Activation is taken from the popup first, so that finding it active again must be the work
    // of the clicks.
    SetActiveWindow(nullptr);
    m_backend->Click(POINT{150, 150});
    // This point is over the disabled child, the one before over the bare owner, so both kinds of
    // disabled target are tried.
    m_backend->Click(POINT{20, 20});
    m_backend->PumpUntilIdle();
    EXPECT_EQ(Log().Count(owner, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(Log().Count(child, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(GetActiveWindow(), popup);
    EXPECT_GE(m_backend->BeepCount(), 1);
    EnableWindow(owner, TRUE);
    m_backend->Click(POINT{150, 150});
    m_backend->PumpUntilIdle();
    // Exactly one: the click after enabling arrives, and the earlier refused ones are not
    // delivered late.
    EXPECT_EQ(Log().Count(owner, WM_LBUTTONDOWN), 1);
}

TEST_F(InputTest, CaptureTakesMouseMessagesOutsideTheWindow) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300});
    HWND a = Child(top, RECT{0, 0, 100, 100}, 1);
    HWND b = Child(top, RECT{150, 150, 250, 250}, 2);
    // Capture is taken and released inside the messages themselves, as a program would do it.
    // Returning false lets default processing go on.
    Log().handler = [a](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (hwnd == a && message == WM_LBUTTONDOWN) SetCapture(hwnd);
        if (hwnd == a && message == WM_LBUTTONUP) ReleaseCapture();
        return false;
    };
    m_backend->Drag(POINT{50, 50}, POINT{200, 200}, 2);
    m_backend->MoveMouse(POINT{210, 210});
    m_backend->PumpUntilIdle();
    const LoggedMessage* up = Log().Last(a, WM_LBUTTONUP);
    ASSERT_NE(up, nullptr);
    // The release happens over the other child, yet it is reported in the capturing window's
    // coordinates. That window starts at the origin, so x stays 200, beyond its own width of 100.
    EXPECT_EQ(GET_X_LPARAM(up->lParam), 200);
    EXPECT_EQ(Log().Count(b, WM_LBUTTONUP), 0);
    EXPECT_EQ(Log().Count(a, WM_CAPTURECHANGED), 1);
    EXPECT_EQ(GetCapture(), nullptr);
    // Only the move to (210, 210) counts; those made during the drag went to the capturing child.
    EXPECT_EQ(Log().Count(b, WM_MOUSEMOVE), 1);  // after the release, moves go by position again
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskForThem) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300});
    HWND plain = Child(top, RECT{0, 0, 100, 100}, 1, kTestClass);
    HWND dbl = Child(top, RECT{150, 0, 250, 100}, 2, kDoubleClickClass);
    m_backend->DoubleClick(POINT{50, 50});
    m_backend->DoubleClick(POINT{200, 50});
    m_backend->Click(POINT{200, 50});  // a new click stands apart from the one before
    m_backend->PumpUntilIdle();
    EXPECT_EQ(Log().Count(plain, WM_LBUTTONDOWN), 2);
    EXPECT_EQ(Log().Count(plain, WM_LBUTTONDBLCLK), 0);
    // The double click gives one WM_LBUTTONDOWN and one WM_LBUTTONDBLCLK, and the single click
    // after it gives the second WM_LBUTTONDOWN.
    EXPECT_EQ(Log().Count(dbl, WM_LBUTTONDOWN), 2);
    EXPECT_EQ(Log().Count(dbl, WM_LBUTTONDBLCLK), 1);
    // Presses too far apart are two clicks.
    Log().entries.clear();
    m_backend->Run([] {
        // Forgets the previous press, so that only the two presses below can pair up. They are 10
        // pixels apart, more than a double click allows.
        ResetDoubleClick();
        InjectMouseButton(MouseButton::Left, true, POINT{160, 10});
        InjectMouseButton(MouseButton::Left, false, POINT{160, 10});
        InjectMouseButton(MouseButton::Left, true, POINT{170, 10});
        InjectMouseButton(MouseButton::Left, false, POINT{170, 10});
    });
    m_backend->PumpUntilIdle();
    EXPECT_EQ(Log().Count(dbl, WM_LBUTTONDBLCLK), 0);
}

TEST_F(InputTest, KeysGoToTheFocusAndTranslateIntoCharacters) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300});
    HWND child = Child(top, RECT{0, 0, 100, 100});
    SetFocus(child);
    bool shiftSeenDown = false;
    Log().handler = [&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
        // The state has to be sampled while the message is handled, because Shift is up again once
        // the pump returns.
        if (message == WM_KEYDOWN && wParam == 'A') shiftSeenDown = GetKeyState(static_cast<int>(VK_SHIFT)) < 0;
        return false;
    };
    m_backend->Key('A', true);
    // The flags after the key are Shift, Control and Alt, so this is Ctrl+B, which arrives as
    // character 2.
    m_backend->Key('B', false, true);
    m_backend->Key('1', true);
    m_backend->Key(VK_RETURN);
    m_backend->Key('X', false, false, true);
    m_backend->Type("a\xE4\xB8\xAD");  // "a", then a Chinese character
    m_backend->PumpUntilIdle();
    EXPECT_TRUE(shiftSeenDown);
    EXPECT_FALSE(GetKeyState(static_cast<int>(VK_SHIFT)) < 0);
    std::vector<WPARAM> chars;
    for (const LoggedMessage& m : Log().entries)
        if (m.hwnd == child && m.message == WM_CHAR) chars.push_back(m.wParam);
    // The Chinese character comes as two WM_CHAR messages, one for each GB2312 byte. Alt+X is
    // missing here because it produces WM_SYSCHAR instead.
    const std::vector<WPARAM> expected{'A', 2, '!', '\r', 'a', 0xD6, 0xD0};
    EXPECT_EQ(chars, expected);
    const LoggedMessage* sys = Log().Last(child, WM_SYSKEYDOWN);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->wParam, static_cast<WPARAM>('X'));
    EXPECT_NE(sys->lParam & KF_ALTDOWN_BIT, 0);
    const LoggedMessage* syschar = Log().Last(child, WM_SYSCHAR);
    ASSERT_NE(syschar, nullptr);
    EXPECT_EQ(syschar->wParam, static_cast<WPARAM>('x'));
    const LoggedMessage* up = Log().Last(child, WM_KEYUP);
    ASSERT_NE(up, nullptr);
    // Bit 31 is the transition state, set when a key is released.
    EXPECT_NE(up->lParam & (LPARAM{1} << 31), 0);
    // Order: the character comes between its key's down and up.
    const auto order = Log().Filtered({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
    // Guards the four indexes below.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order[0].second, WM_KEYDOWN);  // Shift
    EXPECT_EQ(order[1].second, WM_KEYDOWN);  // A
    EXPECT_EQ(order[2].second, WM_CHAR);
    EXPECT_EQ(order[3].second, WM_KEYUP);
}

// The wheel turns the window under the pointer (and, unhandled, its
// parents); with nothing of ours there, a disabled window there, or the
// mouse captured, it goes to the focus window as keys do.
TEST_F(InputTest, WheelGoesToTheWindowUnderThePointerElseTheFocus) {
    struct Case {
        const char* name;
        POINT at;
        bool disableOther;
        bool capture;
        int expected;  // 0: the focus child, 1: the other child
    };
    const Case cases[] = {
        {"over the other child", POINT{150, 50}, false, false, 1},
        {"over no window", POINT{600, 600}, false, false, 0},
        {"over a disabled child", POINT{150, 50}, true, false, 0},
        {"while the mouse is captured", POINT{150, 50}, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300});
        HWND focus = Child(top, RECT{0, 0, 100, 100}, 1);
        HWND other = Child(top, RECT{120, 0, 220, 100}, 2);
        SetFocus(focus);
        if (c.disableOther) EnableWindow(other, FALSE);
        if (c.capture) SetCapture(focus);
        Log().entries.clear();
        // One wheel notch towards the user.
        m_backend->Run([&] { InjectMouseWheel(c.at, -120); });
        m_backend->PumpUntilIdle();
        const HWND target = c.expected == 1 ? other : focus;
        const LoggedMessage* wheel = Log().Last(target, WM_MOUSEWHEEL);
        ASSERT_NE(wheel, nullptr);
        // The distance is the signed high word; without the cast to 16 bits, -120 would read as
        // 65416.
        EXPECT_EQ(static_cast<int16_t>(HIWORD(static_cast<DWORD>(wheel->wParam))), -120);
        EXPECT_EQ(Log().Count(target == focus ? other : focus, WM_MOUSEWHEEL), 0);
        // The parent gets it whichever child was the target, since neither handles it and default
        // processing hands it up.
        EXPECT_EQ(Log().Count(top, WM_MOUSEWHEEL), 1);  // passed up, unhandled
        if (c.capture) ReleaseCapture();
        // Each case builds its own windows, so the old ones must not stay under the next case's
        // pointer.
        DestroyWindow(top);
    }
}

TEST_F(InputTest, TransparentWindowsLetClicksThroughAndCloseRequestsClose) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
    HWND below = Child(top, RECT{0, 0, 100, 100}, 1);
    HWND glass = Child(top, RECT{0, 0, 150, 150}, 2);  // created later: below "below" in z-order
    // Raised above its sibling, otherwise the click at (50, 50) would reach the sibling without
    // any help from the transparent answer.
    BringWindowToTop(glass);
    // HTTRANSPARENT makes the system look for the next window beneath the point.
    Log().handler = [glass](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (hwnd != glass || message != WM_NCHITTEST) return false;
        *result = HTTRANSPARENT;
        return true;
    };
    EXPECT_EQ(GetWindow(top, GW_CHILD), glass);
    m_backend->Click(POINT{50, 50});
    m_backend->Click(POINT{120, 120});
    m_backend->PumpUntilIdle();
    EXPECT_EQ(Log().Count(below, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(Log().Count(glass, WM_LBUTTONDOWN), 0);
    // The point (120, 120) is inside the transparent child but outside its sibling, so the parent
    // is the next one beneath.
    const LoggedMessage* down = Log().Last(top, WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(GET_X_LPARAM(down->lParam), 120);

    m_backend->Run([top] { InjectCloseRequest(top); });
    m_backend->PumpUntilIdle();
    EXPECT_EQ(Log().Count(top, WM_CLOSE), 1);
    // No handler takes WM_CLOSE, so default processing destroys the window.
    EXPECT_FALSE(IsWindow(top));
}

// A procedure that runs a modal loop while its click is being delivered
// (a message box on activation) still gets the input that follows.
TEST_F(InputTest, ModalLoopDuringClickDeliveryTakesLaterInput) {
    HWND a = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, "a");
    HWND b = TopLevel(WS_POPUP | WS_VISIBLE, RECT{200, 0, 300, 100}, "b");
    SetActiveWindow(a);
    bool inLoop = false;
    Log().handler = [&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT* result) {
        // The flag stays set once the loop has started, so a further activation message cannot
        // start a second loop inside the first.
        if (hwnd != b || message != WM_MOUSEACTIVATE || inLoop) return false;
        inLoop = true;
        MSG msg;
        // The first click is still waiting for its answer here. This loop fetches the second
        // click, delivers it to the other window, and ends at that window's button release.
        while (GetMessage(&msg, nullptr, 0, 0)) {
            DispatchMessage(&msg);
            if (msg.hwnd == a && msg.message == WM_LBUTTONUP) break;
        }
        *result = MA_ACTIVATE;
        return true;
    };
    m_backend->Click(POINT{250, 50});
    m_backend->Click(POINT{50, 50});
    m_backend->PumpUntilIdle();
    const auto downs = Log().Filtered({WM_LBUTTONDOWN});
    // The order is reversed compared with the clicks: the later press is delivered inside the
    // loop, and the earlier one only after MA_ACTIVATE has been returned.
    const std::vector<std::pair<HWND, UINT>> expected{{a, WM_LBUTTONDOWN}, {b, WM_LBUTTONDOWN}};
    EXPECT_EQ(downs, expected);
    EXPECT_EQ(Log().Count(b, WM_LBUTTONUP), 1);
}

}  // namespace

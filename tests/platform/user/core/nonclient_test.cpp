/*
 * The frame, caption, scroll bars and menu bar are exercised by clicking, dragging and typing at
 * screen points worked out from the system metrics. Results are read from window rectangles,
 * screen pixels and the logged messages once the backend is idle. Popup windows without a frame
 * are used for the scroll bar tests, which keeps client, window and screen coordinates equal
 * there.
 */
#include "core_test_support.h"

#include <platform/user/input.h>

namespace {

using NonClientTest = CoreTest;

TEST_F(NonClientTest, CaptionShowsActivationAndTitleBarDragMovesTheWindow) {
    HWND first = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{10, 10, 210, 160}, "First");
    HWND second = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{300, 10, 500, 160}, "Second");
    m_backend->PumpUntilIdle();
    const int frame = GetSystemMetrics(SM_CXFRAME);
    // The caption right of the system menu's box.
    const int inCaption = frame + GetSystemMetrics(SM_CYCAPTION) + 3;
    EXPECT_EQ(GetActiveWindow(), second);
    // The offset skips the frame and a box as wide as the caption is high, so the pixel is plain
    // caption background.
    EXPECT_EQ(m_backend->ScreenPixel(300 + inCaption, 10 + frame + 3), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(m_backend->ScreenPixel(10 + inCaption, 10 + frame + 3), GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_EQ(m_backend->ScreenPixel(10, 10), GetSysColor(COLOR_WINDOWFRAME));

    m_backend->Drag(POINT{60, 10 + frame + 5}, POINT{160, 110 + frame + 5});
    m_backend->PumpUntilIdle();
    RECT r;
    GetWindowRect(first, &r);
    // The pointer travels 100 pixels each way, so the left edge goes from 10 to 110 while the
    // width stays 200.
    EXPECT_EQ(r.left, 110);
    EXPECT_EQ(r.top, 110);
    EXPECT_EQ(r.right - r.left, 200);
    // Pressing the caption also activated the window, which had been the inactive one.
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(m_backend->ScreenPixel(110 + inCaption, 110 + frame + 3), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_GE(Log().Count(first, WM_MOVE), 2);
}

TEST_F(NonClientTest, FrameDragResizesWithinTheMinimumSize) {
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 300, 250});
    m_backend->PumpUntilIdle();
    // The right edge, halfway down.
    m_backend->Drag(POINT{298, 175}, POINT{348, 175});
    m_backend->PumpUntilIdle();
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left, 100);
    // The edge moves by the distance dragged and does not jump to the pointer: 300 + 50 = 350,
    // although it was grabbed 2 pixels inside.
    EXPECT_EQ(r.right, 350);
    const LoggedMessage* size = Log().Last(top, WM_SIZE);
    ASSERT_NE(size, nullptr);
    RECT client;
    GetClientRect(top, &client);
    // WM_SIZE reports the client width, not the width of the whole window.
    EXPECT_EQ(LOWORD(static_cast<DWORD>(size->lParam)), client.right);
    // The bottom-left corner dragged far inwards stops at the minimum size.
    m_backend->Drag(POINT{101, 248}, POINT{340, 110});
    // Without a limit the window would shrink to 250 - 239 = 11 by 150 - 138 = 12 pixels.
    m_backend->PumpUntilIdle();
    GetWindowRect(top, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMIN));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYMIN));
    // The top-right corner, opposite the dragged one, must stay put even when the size is held at
    // the minimum.
    EXPECT_EQ(r.right, 350);
    EXPECT_EQ(r.top, 100);
}

TEST_F(NonClientTest, HitTestAnswersEveryPart) {
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, RECT{100, 100, 400, 300});
    // Both bars need a range that is not empty, because an empty one hides the bar and its hit
    // areas.
    SetScrollRange(top, SB_VERT, 0, 10, FALSE);
    SetScrollRange(top, SB_HORZ, 0, 10, FALSE);
    const int frame = GetSystemMetrics(SM_CXFRAME);
    struct Case {
        POINT pt;
        LRESULT hit;
    };
    // Points near 400 and 300 are counted inwards from the right and bottom edges. An extra 8
    // pixels past the frame is the middle of a 16-pixel scroll bar.
    const Case cases[] = {
        {{250, 150}, HTCLIENT},         {{150, 100 + frame + 5}, HTCAPTION}, {{400 - frame - 5, 100 + frame + 5}, HTCLOSE},
        {{101, 200}, HTLEFT},           {{398, 200}, HTRIGHT},                {{250, 101}, HTTOP},
        {{250, 298}, HTBOTTOM},         {{101, 101}, HTTOPLEFT},              {{398, 298}, HTBOTTOMRIGHT},
        {{400 - frame - 8, 200}, HTVSCROLL}, {{200, 300 - frame - 8}, HTHSCROLL}, {{50, 50}, HTNOWHERE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(top, WM_NCHITTEST, 0, MAKEPOINTLPARAM(c.pt.x, c.pt.y)), c.hit) << c.pt.x << "," << c.pt.y;
}

TEST_F(NonClientTest, ScrollBarClicksSendEveryRequestCode) {
    HWND top = TopLevel(WS_POPUP | WS_VSCROLL | WS_VISIBLE, RECT{0, 0, 200, 200});
    SetScrollRange(top, SB_VERT, 0, 100, TRUE);
    Log().handler = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
        if (message != WM_VSCROLL) return false;
        // Moves the position the way a program does.
        const int pos = GetScrollPos(hwnd, SB_VERT);
        // The low word holds the request code; the high word carries a position for the thumb
        // codes.
        switch (LOWORD(static_cast<DWORD>(wParam))) {
        case SB_LINEDOWN: SetScrollPos(hwnd, SB_VERT, pos + 1, TRUE); break;
        case SB_LINEUP: SetScrollPos(hwnd, SB_VERT, pos - 1, TRUE); break;
        case SB_PAGEDOWN: SetScrollPos(hwnd, SB_VERT, pos + 10, TRUE); break;
        case SB_PAGEUP: SetScrollPos(hwnd, SB_VERT, pos - 10, TRUE); break;
        case SB_THUMBPOSITION:
            SetScrollPos(hwnd, SB_VERT, static_cast<int16_t>(HIWORD(static_cast<DWORD>(wParam))), TRUE);
            break;
        // SB_THUMBTRACK and SB_ENDSCROLL end up here and leave the position alone.
        default: break;
        }
        *result = 0;
        return true;
    };
    // The middle of the 16-pixel bar at the right edge.
    const int x = 200 - 8;
    m_backend->Click(POINT{x, 192});  // down arrow
    m_backend->Click(POINT{x, 150});  // track below the thumb
    m_backend->Click(POINT{x, 8});    // up arrow
    m_backend->Click(POINT{x, 60});   // the track below the thumb, which stands near 10 now
    m_backend->PumpUntilIdle();
    std::vector<WORD> codes;
    for (const LoggedMessage& m : Log().entries)
        if (m.message == WM_VSCROLL) codes.push_back(LOWORD(static_cast<DWORD>(m.wParam)));
    // Each click gives its request on the press and SB_ENDSCROLL on the release.
    const std::vector<WORD> expected{SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL,
                                     SB_LINEUP,   SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL};
    EXPECT_EQ(codes, expected);
    // Traced through the handler: 0 + 1 = 1, + 10 = 11, - 1 = 10, + 10 = 20.
    EXPECT_EQ(GetScrollPos(top, SB_VERT), 20);

    // Dragging the thumb: tracking positions, then the final one.
    Log().entries.clear();
    SetScrollPos(top, SB_VERT, 0, TRUE);
    // Starts 8 pixels below the up arrow, on the thumb at position 0, and ends at the mirrored
    // place above the down arrow, which covers the full range of 100.
    m_backend->Drag(POINT{x, 24}, POINT{x, 200 - 24}, 4);
    SetScrollPos(top, SB_VERT, 0, FALSE);
    m_backend->PumpUntilIdle();
    codes.clear();
    int lastTrack = -1;
    for (const LoggedMessage& m : Log().entries) {
        if (m.message != WM_VSCROLL) continue;
        codes.push_back(LOWORD(static_cast<DWORD>(m.wParam)));
        if (codes.back() == SB_THUMBTRACK) lastTrack = HIWORD(static_cast<DWORD>(m.wParam));
    }
    // At least one tracking request, the final position and the end code; the index from the back
    // below relies on this.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front(), SB_THUMBTRACK);
    EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
    EXPECT_EQ(lastTrack, 100);
    // The handler ignores tracking requests, so only SB_THUMBPOSITION can have set this.
    EXPECT_EQ(GetScrollPos(top, SB_VERT), 100);
}

TEST_F(NonClientTest, HeldArrowRepeatsUntilReleased) {
    HWND top = TopLevel(WS_POPUP | WS_VSCROLL | WS_VISIBLE, RECT{0, 0, 200, 200});
    SetScrollRange(top, SB_VERT, 0, 100, TRUE);
    const POINT arrow{192, 192};
    // The press is injected without its release, because a scripted click would let go before any
    // repeat.
    m_backend->Run([arrow] {
        InjectMouseMove(arrow);
        InjectMouseButton(MouseButton::Left, true, arrow);
    });
    // Keeps the button held, the tracking loop running on its timer, until
    // the third request has come (or a generous while has passed); then lets go.
    auto lines = [] {
        int count = 0;
        for (const LoggedMessage& m : Log().entries)
            if (m.message == WM_VSCROLL && LOWORD(static_cast<DWORD>(m.wParam)) == SB_LINEDOWN) ++count;
        return count;
    };
    const DWORD start = GetTickCount();
    // Declared before it is assigned so that the lambda can name itself and queue itself again. It
    // is captured by reference and must outlive the pump below.
    std::function<void()> hold;
    hold = [&] {
        // The unsigned difference stays right even when the tick count wraps around.
        if (lines() < 3 && GetTickCount() - start < 10000) m_backend->Run(hold);
        else InjectMouseButton(MouseButton::Left, false, arrow);
    };
    m_backend->Run(hold);
    m_backend->PumpUntilIdle();
    EXPECT_GE(lines(), 3);
    const LoggedMessage* last = Log().Last(top, WM_VSCROLL);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(last->wParam)), SB_ENDSCROLL);
    // The release must also have ended the tracking loop's hold on the mouse.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(NonClientTest, EmptyRangeHidesTheScrollBar) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
    RECT client;
    // The window was created without WS_VSCROLL; a range that is not empty adds the style and
    // takes the bar's width from the client area.
    SetScrollRange(top, SB_VERT, 0, 50, TRUE);
    GetClientRect(top, &client);
    EXPECT_EQ(client.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_NE(GetWindowLong(top, GWL_STYLE) & WS_VSCROLL, 0);
    SetScrollPos(top, SB_VERT, 80, FALSE);
    // Positions are limited to the range, so 80 becomes 50.
    EXPECT_EQ(GetScrollPos(top, SB_VERT), 50);
    SetScrollRange(top, SB_VERT, 0, 0, TRUE);
    GetClientRect(top, &client);
    EXPECT_EQ(client.right, 200);
    const LoggedMessage* size = Log().Last(top, WM_SIZE);
    ASSERT_NE(size, nullptr);
    // Hiding the bar widens the client area, and the window is told so through WM_SIZE.
    EXPECT_EQ(LOWORD(static_cast<DWORD>(size->lParam)), 200);
}

TEST_F(NonClientTest, CloseBoxClosesOnRelease) {
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 200, 150});
    const int frame = GetSystemMetrics(SM_CXFRAME);
    // Five pixels inside the frame at the top right, within the close box.
    m_backend->Click(POINT{200 - frame - 5, frame + 5});
    m_backend->PumpUntilIdle();
    EXPECT_FALSE(IsWindow(top));
}

}  // namespace

namespace {

// The popup belongs to the bar once it is appended, and the bar to the window created with it, so
// callers destroy neither. The ampersands set the letters that the keyboard test uses.
HMENU FileMenu() {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 100, "&Open");
    AppendMenu(file, MF_STRING, 101, "E&xit");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    return bar;
}

// Returns 0 when no command was logged, which works because no item has that id.
WORD LastCommand(HWND hwnd) {
    const LoggedMessage* command = Log().Last(hwnd, WM_COMMAND);
    return command == nullptr ? 0 : LOWORD(static_cast<DWORD>(command->wParam));
}

TEST_F(NonClientTest, MenuBarTakesItsRowAndOpensByKeyboardAndMouse) {
    HWND top = CreateWindow(kTestClass, "Menu", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, FileMenu(),
                            nullptr, nullptr);
    ASSERT_NE(GetMenu(top), nullptr);
    m_backend->PumpUntilIdle();
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    const int frame = GetSystemMetrics(SM_CYFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    EXPECT_GT(origin.y, frame + caption);  // the bar lies between caption and client area
    // Three pixels below the caption is already inside the menu's row.
    EXPECT_EQ(SendMessage(top, WM_NCHITTEST, 0, MAKEPOINTLPARAM(frame + 10, frame + caption + 3)), HTMENU);

    // Alt+F opens the File menu, Enter chooses its first item.
    m_backend->Key('F', false, false, true);
    m_backend->Key(VK_RETURN);
    m_backend->PumpUntilIdle();
    EXPECT_EQ(LastCommand(top), 100);

    // Alt alone, then Down and Enter; a press on the bar, then Escape twice.
    m_backend->Key(VK_MENU);
    // After Alt alone the first Down opens the menu on its first item, and the second moves on to
    // the item with id 101.
    m_backend->Key(VK_DOWN);
    m_backend->Key(VK_DOWN);
    m_backend->Key(VK_RETURN);
    m_backend->PumpUntilIdle();
    EXPECT_EQ(LastCommand(top), 101);
    // The earlier commands must go, or the check for no command would find 101.
    Log().entries.clear();
    m_backend->Click(POINT{frame + 10, frame + caption + 3});
    m_backend->Key(VK_ESCAPE);
    // The first Escape closes the popup and the second leaves the bar.
    m_backend->Key(VK_ESCAPE);
    m_backend->PumpUntilIdle();
    EXPECT_EQ(LastCommand(top), 0);
    // Shows that the press did open the menu, so the missing command comes from the Escapes and
    // not from a missed click.
    EXPECT_GE(Log().Count(top, WM_INITMENUPOPUP), 1);
}

}  // namespace

// The boxes of a program's frame (system menu, minimise, maximise or
// restore, close) and its system menu, from the mouse and the keyboard;
// dialogs keep only their close box and still have the menu on Alt+Space.
#include "core_test_support.h"

namespace {

using CaptionBoxTest = CoreTest;

constexpr RECT kFrameRect{100, 100, 400, 300};

// The centre of the n-th box from the caption's right end (0: close), and
// of the system menu's box at its left end.
POINT BoxFromRight(const RECT& window, int n) {
    const int frame = GetSystemMetrics(SM_CXFRAME);
    const int side = GetSystemMetrics(SM_CYCAPTION) - 1;
    return POINT{window.right - frame - side * n - n - side / 2, window.top + frame + side / 2};
}
POINT SystemBox(const RECT& window) {
    const int frame = GetSystemMetrics(SM_CXFRAME);
    const int side = GetSystemMetrics(SM_CYCAPTION) - 1;
    return POINT{window.left + frame + side / 2, window.top + frame + side / 2};
}

int VisibleTopLevels() {
    HWND windows[64];
    int count = 0;
    GetTopLevelWindowsBottomUp(windows, &count, 64);
    int visible = 0;
    for (int i = 0; i < count; ++i) visible += IsWindowVisible(windows[i]) ? 1 : 0;
    return visible;
}

TEST_F(CaptionBoxTest, FramesHaveEveryBoxDialogsOnlyTheCloseBox) {
    HWND frame = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, kFrameRect);
    HWND dialog = TopLevel(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, RECT{100, 400, 400, 500});
    RECT dialogRect{};
    GetWindowRect(dialog, &dialogRect);
    struct Case {
        HWND hwnd;
        POINT pt;
        LRESULT hit;
    };
    const Case cases[] = {
        {frame, BoxFromRight(kFrameRect, 0), HTCLOSE},     {frame, BoxFromRight(kFrameRect, 1), HTMAXBUTTON},
        {frame, BoxFromRight(kFrameRect, 2), HTMINBUTTON}, {frame, BoxFromRight(kFrameRect, 3), HTCAPTION},
        {frame, SystemBox(kFrameRect), HTSYSMENU},         {dialog, BoxFromRight(dialogRect, 0), HTCLOSE},
        {dialog, BoxFromRight(dialogRect, 1), HTCAPTION},  {dialog, SystemBox(dialogRect), HTCAPTION},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(c.hwnd, WM_NCHITTEST, 0, MAKEPOINTLPARAM(c.pt.x, c.pt.y)), c.hit)
            << (c.hwnd == frame ? "frame " : "dialog ") << c.pt.x << "," << c.pt.y;
}

// Minimise, maximise, then the same box (now restore) gives the normal
// place back; each box acts on release over it.
TEST_F(CaptionBoxTest, BoxesMinimiseMaximiseAndRestore) {
    HWND frame = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, kFrameRect);
    m_backend->PumpUntilIdle();
    bool maximised = false;
    bool minimised = false;
    m_backend->Click(BoxFromRight(kFrameRect, 1));
    m_backend->Run([&] { maximised = IsZoomed(frame) != FALSE; });
    // The restore box is where the maximise box was, on the whole screen.
    m_backend->Run([&] {
        RECT r{};
        GetWindowRect(frame, &r);
        m_backend->Click(BoxFromRight(r, 1));
    });
    m_backend->PumpUntilIdle();
    EXPECT_TRUE(maximised);
    EXPECT_FALSE(IsZoomed(frame));
    RECT r{};
    GetWindowRect(frame, &r);
    EXPECT_EQ(r.left, kFrameRect.left);
    EXPECT_EQ(r.right, kFrameRect.right);
    m_backend->Click(BoxFromRight(kFrameRect, 2));
    m_backend->Run([&] { minimised = IsIconic(frame) != FALSE; });
    m_backend->PumpUntilIdle();
    EXPECT_TRUE(minimised);
    // A press that leaves the box before the release does nothing.
    ShowWindow(frame, SW_RESTORE);
    const POINT close = BoxFromRight(kFrameRect, 0);
    m_backend->Drag(close, POINT{close.x - 60, close.y});
    m_backend->PumpUntilIdle();
    EXPECT_TRUE(IsWindow(frame));
}

// The system menu offers what applies now, and its commands act.
TEST_F(CaptionBoxTest, SystemMenuFromTheKeyboardAndTheBox) {
    HWND frame = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, kFrameRect, "Frame");
    SetFocus(frame);
    m_backend->PumpUntilIdle();
    struct Step {
        const char* name;
        bool byClick;     // the system box, else Alt+Space
        UINT key;         // the item's letter
        int arrows;       // Right presses after it (move and size)
        RECT expected;    // the window's rectangle afterwards
        bool zoomed;
    };
    const Step steps[] = {
        {"move by the keyboard", false, 'M', 2, RECT{116, 100, 416, 300}, false},
        {"size by the keyboard", true, 'S', 1, RECT{116, 100, 424, 300}, false},
        {"restore is greyed while restored", false, 'R', 0, RECT{116, 100, 424, 300}, false},
        {"maximise", true, 'X', 0, RECT{}, true},
        {"move is greyed while maximised", false, 'M', 2, RECT{}, true},
        {"restore", false, 'R', 0, RECT{116, 100, 424, 300}, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        int shown = 0;
        if (s.byClick) {
            RECT r{};
            GetWindowRect(frame, &r);
            m_backend->Click(SystemBox(r));
        } else {
            m_backend->Key(VK_SPACE, false, false, true);
        }
        m_backend->Run([&] { shown = VisibleTopLevels(); });
        m_backend->Key(s.key);
        for (int i = 0; i < s.arrows; ++i) m_backend->Key(VK_RIGHT);
        if (s.arrows > 0) m_backend->Key(VK_RETURN);
        m_backend->PumpUntilIdle();
        // A greyed item leaves the menu open: it goes with Escape.
        if (VisibleTopLevels() > 1) {
            m_backend->Key(VK_ESCAPE);
            m_backend->PumpUntilIdle();
        }
        EXPECT_EQ(shown, 2) << "the menu beside the frame";
        EXPECT_EQ(IsZoomed(frame) != FALSE, s.zoomed);
        if (!s.zoomed) {
            RECT r{};
            GetWindowRect(frame, &r);
            EXPECT_EQ(r.left, s.expected.left);
            EXPECT_EQ(r.top, s.expected.top);
            EXPECT_EQ(r.right, s.expected.right);
            EXPECT_EQ(r.bottom, s.expected.bottom);
        }
    }
    m_backend->Key(VK_SPACE, false, false, true);
    m_backend->Key('C');
    m_backend->PumpUntilIdle();
    EXPECT_FALSE(IsWindow(frame));
}

// A dialog's system menu moves and closes it; it has nothing to size,
// minimise or maximise.
TEST_F(CaptionBoxTest, DialogSystemMenuMovesAndCloses) {
    HWND dialog = TopLevel(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, RECT{100, 100, 300, 200}, "Dialog");
    SetFocus(dialog);
    for (UINT greyed : {'S', 'N', 'X'}) {
        m_backend->Key(VK_SPACE, false, false, true);
        m_backend->Key(greyed);
        m_backend->Key(VK_ESCAPE);
    }
    m_backend->Key(VK_SPACE, false, false, true);
    m_backend->Key('M');
    m_backend->Key(VK_DOWN);
    m_backend->Key(VK_RETURN);
    m_backend->PumpUntilIdle();
    RECT r{};
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 108);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_FALSE(IsIconic(dialog));
    EXPECT_FALSE(IsZoomed(dialog));
    m_backend->Key(VK_SPACE, false, false, true);
    m_backend->Key('C');
    m_backend->PumpUntilIdle();
    EXPECT_FALSE(IsWindow(dialog));
}

}  // namespace

/*
 * Checks painting from the outside: each test builds windows, lets the headless backend run the
 * message loop until it is idle, and then reads single screen pixels or update rectangles. What a
 * window draws comes either from its class brush or from a handler put into the shared message
 * log, which sees messages first and may answer them. Pixels change only once WM_PAINT has been
 * pumped, so invalidation and its result are checked on either side of a pump. Most test windows
 * sit at the screen origin without a border, which makes client and screen coordinates the same.
 */
#include "core_test_support.h"

namespace {

using PaintTest = CoreTest;

TEST_F(PaintTest, ErasesWithClassBrushesAndPaintsChildrenOverParents) {
    HWND top = TopLevel(WS_POPUP | WS_BORDER | WS_VISIBLE, RECT{100, 100, 300, 250});
    HWND child = Child(top, RECT{20, 30, 70, 80}, 1, kGreyClass);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(m_backend->PumpUntilIdle());
    // The 1-pixel border takes up column and row 100, so the client area starts at (101, 101).
    EXPECT_EQ(m_backend->ScreenPixel(100, 100), RGB(0, 0, 0));            // the border
    EXPECT_EQ(m_backend->ScreenPixel(110, 110), RGB(255, 255, 255));      // parent's white
    // Screen position of a child pixel: client origin 101, plus the child's offset of 20 or 30,
    // plus 5 to get inside it, giving (126, 136).
    EXPECT_EQ(m_backend->ScreenPixel(101 + 20 + 5, 101 + 30 + 5), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(m_backend->ScreenPixel(50, 50), CHeadlessBackend::kDesktopColour);
    // The parent was painted before the child.
    const auto order = Log().Filtered({WM_PAINT});
    // Fatal on purpose, because the next lines index the first two entries.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0].first, top);
    EXPECT_EQ(order[1].first, child);
}

}  // namespace

namespace {

// A window that fills what it is asked to paint with a colour of its own
// and remembers the rectangles it was asked for.
struct Painter {
    COLORREF colour = RGB(255, 0, 0);
    // One rcPaint for each WM_PAINT answered, in order, so its size doubles as the paint count.
    std::vector<RECT> asked;
};

// Replaces the log's handler. The painter is held by pointer and its colour read at each paint, so
// a test can change the colour between paints, but the object must outlive the messages handled
// here.
void InstallPainter(HWND target, Painter* painter) {
    Log().handler = [target, painter](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (hwnd != target || message != WM_PAINT) return false;
        PAINTSTRUCT ps;
        // BeginPaint also validates the update area; without it WM_PAINT would be produced again
        // and again and the queue would not become idle.
        HDC hdc = BeginPaint(hwnd, &ps);
        painter->asked.push_back(ps.rcPaint);
        HBRUSH brush = CreateSolidBrush(painter->colour);
        RECT all{0, 0, 1000, 1000};
        FillRect(hdc, &all, brush);  // clipped to the update area
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        *result = 0;
        return true;
    };
}

TEST_F(PaintTest, InvalidationRepaintsOnlyTheUpdateArea) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100});
    Painter painter;
    InstallPainter(top, &painter);
    m_backend->PumpUntilIdle();
    ASSERT_EQ(painter.asked.size(), 1u);
    EXPECT_EQ(m_backend->ScreenPixel(150, 50), RGB(255, 0, 0));

    // A new colour tells the second paint apart from what the first one left on the screen.
    painter.colour = RGB(0, 0, 255);
    const RECT part{10, 10, 40, 30};
    InvalidateRect(top, &part, FALSE);
    RECT update;
    // Read before pumping, since painting empties the update area.
    EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    m_backend->PumpUntilIdle();
    ASSERT_EQ(painter.asked.size(), 2u);
    EXPECT_EQ(painter.asked[1].left, 10);
    EXPECT_EQ(painter.asked[1].bottom, 30);
    EXPECT_EQ(m_backend->ScreenPixel(20, 20), RGB(0, 0, 255));
    EXPECT_EQ(m_backend->ScreenPixel(50, 20), RGB(255, 0, 0));  // outside: untouched

    InvalidateRect(top, nullptr, FALSE);
    // Validating takes back the pending paint before the loop sees it, so the count below stays at
    // 2.
    ValidateRect(top, nullptr);
    EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
    m_backend->PumpUntilIdle();
    EXPECT_EQ(painter.asked.size(), 2u);
}

TEST_F(PaintTest, InvalidatingAParentRepaintsTheChildrenOverIt) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100});
    HWND child = Child(top, RECT{50, 10, 100, 60}, 1, kGreyClass);
    m_backend->PumpUntilIdle();
    Log().entries.clear();
    // Overlaps the child, which starts at (50, 10), only in columns 50..59 and rows 10..19. The
    // pixel (55, 15) lies in that corner, where the parent's erase would show if the child were
    // not painted again.
    const RECT part{0, 0, 60, 20};
    InvalidateRect(top, &part, TRUE);
    m_backend->PumpUntilIdle();
    EXPECT_EQ(Log().Count(child, WM_PAINT), 1);
    EXPECT_EQ(m_backend->ScreenPixel(55, 15), GetSysColor(COLOR_BTNFACE));
    Log().entries.clear();
    ShowWindow(child, SW_HIDE);
    m_backend->PumpUntilIdle();
    EXPECT_EQ(m_backend->ScreenPixel(55, 15), RGB(255, 255, 255));  // the parent shows again
}

TEST_F(PaintTest, ScrollWindowMovesPixelsAndInvalidatesTheBand) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    m_backend->PumpUntilIdle();
    // A red stripe in rows 40..49, drawn outside painting.
    HDC hdc = GetDC(top);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT stripe{0, 40, 100, 50};
    FillRect(hdc, &stripe, red);
    DeleteObject(red);
    ReleaseDC(top, hdc);
    Painter painter;
    painter.colour = RGB(0, 255, 0);
    // Installed after the first paint, so green can only come from the area that the scroll
    // uncovers.
    InstallPainter(top, &painter);
    // Rows 30..99 move to 0..69 and leave 70..99 to repaint. The stripe goes from 40..49 to
    // 10..19, and row 45 now shows the white of old row 75.
    ScrollWindow(top, 0, -30, nullptr, nullptr);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update.top, 70);
    EXPECT_EQ(update.bottom, 100);
    m_backend->PumpUntilIdle();
    EXPECT_EQ(m_backend->ScreenPixel(50, 15), RGB(255, 0, 0));    // moved up by 30
    EXPECT_EQ(m_backend->ScreenPixel(50, 45), RGB(255, 255, 255));
    EXPECT_EQ(m_backend->ScreenPixel(50, 85), RGB(0, 255, 0));    // the band, repainted

    // Children ride along when the whole client area scrolls, not with a rectangle.
    HWND child = Child(top, RECT{10, 60, 30, 80});
    // The child moves from (10, 60) to (15, 40).
    ScrollWindow(top, 5, -20, nullptr, nullptr);
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 15);
    EXPECT_EQ(r.top, 40);
    const RECT part{0, 0, 100, 50};
    ScrollWindow(top, 0, 10, &part, nullptr);
    GetWindowRect(child, &r);
    EXPECT_EQ(r.top, 40);
}

TEST_F(PaintTest, APaintingChildDoesNotCoverTheSiblingAboveIt) {
    // The siblings overlap in columns 40..59, where (50, 30) lies; (80, 30) belongs to the lower
    // one alone.
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100});
    HWND above = Child(top, RECT{10, 10, 60, 60}, 1, kGreyClass);  // first created: on top
    HWND below = Child(top, RECT{40, 10, 120, 60}, 2, kTestClass);
    EXPECT_EQ(GetWindow(top, GW_CHILD), above);
    m_backend->PumpUntilIdle();
    EXPECT_EQ(m_backend->ScreenPixel(50, 30), GetSysColor(COLOR_BTNFACE));
    // Only the lower sibling is repainted, so the grey pixel survives only if its drawing is
    // clipped by the window above it.
    InvalidateRect(below, nullptr, TRUE);
    m_backend->PumpUntilIdle();
    EXPECT_EQ(m_backend->ScreenPixel(50, 30), GetSysColor(COLOR_BTNFACE));  // still the grey one
    EXPECT_EQ(m_backend->ScreenPixel(80, 30), RGB(255, 255, 255));
}

}  // namespace

// Lines, rectangles, ellipses, focus frames and scrolling, pixel by pixel.
#include "memory_canvas.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Gives each test a fresh white monochrome canvas, 7 wide and 5 high, so drawings never carry
// over. Tests draw through Dc() and compare Picture(), which returns one string per row, indexed
// [y][x], with '#' for black and '.' for white.
class ShapeCanvas : public ::testing::Test {
protected:
    ShapeCanvas() : m_canvas(7, 5, true) { m_canvas.Fill(kWhite); }
    HDC Dc() const { return m_canvas.Dc(); }
    std::vector<std::string> Picture() const { return m_canvas.Picture(7, 5); }
    CMemoryCanvas m_canvas;
};

TEST_F(ShapeCanvas, LineToExcludesItsEndPointAndMovesTheCurrentPosition) {
    MoveTo(Dc(), 0, 0);
    // Paints columns 0 to 3 and leaves the position at (4, 0). The corner pixel comes from the
    // next line, which paints rows 0 to 2 of column 4.
    LineTo(Dc(), 4, 0);
    LineTo(Dc(), 4, 3);
    // The second line starts where the first one stopped short.
    EXPECT_EQ(Picture(), (std::vector<std::string>{"#####..", "....#..", "....#..", ".......", "......."}));
}

TEST_F(ShapeCanvas, DiagonalLineSteps) {
    MoveTo(Dc(), 0, 0);
    LineTo(Dc(), 6, 3);
    // One pixel per column, within half a pixel of y = x / 2, none at the end.
    const std::vector<std::string> p = Picture();
    int lastY = 0;
    for (int x = 0; x < 7; ++x) {
        int count = 0;
        int y = -1;
        for (int row = 0; row < 5; ++row)
            if (p[row][x] == '#') ++count, y = row;
        // Column 6 holds the end point, which LineTo leaves unpainted.
        if (x == 6) {
            EXPECT_EQ(count, 0);
            continue;
        }
        ASSERT_EQ(count, 1) << x;
        // The distance |y - x / 2| <= 1/2 doubled to stay in integers. At x = 3 both y = 1 and y =
        // 2 pass; at x = 2 only y = 1 does.
        EXPECT_LE(std::abs(2 * y - x), 1) << x;
        // Rows may repeat but never go back up, so the line cannot zigzag within the tolerance.
        EXPECT_GE(y, lastY);
        lastY = y;
    }
}

TEST_F(ShapeCanvas, DottedPenSkipsEveryOtherPixel) {
    HPEN pen = CreatePen(PS_DOT, 1, kBlack);
    HPEN old = SelectObject(Dc(), pen);
    MoveTo(Dc(), 0, 2);
    // The end lies one past the last column, because the end point is excluded and column 6 should
    // still be reached.
    LineTo(Dc(), 7, 2);
    EXPECT_EQ(Picture()[2], "#.#.#.#");
    SelectObject(Dc(), old);
    DeleteObject(pen);
}

TEST_F(ShapeCanvas, RectangleOutlinesWithPenAndFillsWithBrush) {
    HGDIOBJ old = SelectObject(Dc(), GetStockObject(WHITE_BRUSH));
    // Right and bottom are exclusive: the outline occupies columns 1 to 5 and rows 0 to 3.
    Rectangle(Dc(), 1, 0, 6, 4);
    EXPECT_EQ(Picture(), (std::vector<std::string>{".#####.", ".#...#.", ".#...#.", ".#####.", "......."}));
    SelectObject(Dc(), GetStockObject(BLACK_BRUSH));
    // The brush returned by the first SelectObject is still in old, so these two results can be
    // dropped.
    SelectObject(Dc(), GetStockObject(NULL_PEN));
    m_canvas.Fill(kWhite);
    // Without a pen the filled area ends one pixel earlier.
    Rectangle(Dc(), 1, 0, 6, 4);
    EXPECT_EQ(Picture(), (std::vector<std::string>{".####..", ".####..", ".####..", ".......", "......."}));
    // Black is the pen a new device context starts with, so selecting the stock pen restores it
    // without a saved handle.
    SelectObject(Dc(), GetStockObject(BLACK_PEN));
    SelectObject(Dc(), old);
}

TEST_F(ShapeCanvas, FrameRectDrawsTheBorderOnly) {
    RECT r{0, 0, 5, 4};
    // The border is painted with the brush passed in, not with the selected pen. Right and bottom
    // are exclusive here too, giving columns 0 to 4 and rows 0 to 3.
    FrameRect(Dc(), &r, GetStockBrush(BLACK_BRUSH));
    EXPECT_EQ(Picture(), (std::vector<std::string>{"#####..", "#...#..", "#...#..", "#####..", "......."}));
}

TEST_F(ShapeCanvas, FocusRectIsDottedAndRemovedByDrawingItAgain) {
    RECT r{0, 0, 7, 5};
    DrawFocusRect(Dc(), &r);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"#.#.#.#", ".......", "#.....#", ".......", "#.#.#.#"}));
    // The frame is drawn by XOR, so a second call with the same rectangle flips the same dots
    // back.
    DrawFocusRect(Dc(), &r);
    EXPECT_EQ(Picture(), (std::vector<std::string>(5, ".......")));
}

TEST_F(ShapeCanvas, EllipseIsSymmetricAndOutlined) {
    HGDIOBJ old = SelectObject(Dc(), GetStockObject(WHITE_BRUSH));
    // The box spans columns 0 to 6 and rows 0 to 4, which puts the centre at (3, 2). Mirroring is
    // therefore x to 6 - x and y to 4 - y.
    Ellipse(Dc(), 0, 0, 7, 5);
    const std::vector<std::string> p = Picture();
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(p[y][x], p[4 - y][x]) << x << "," << y;
            EXPECT_EQ(p[y][x], p[y][6 - x]) << x << "," << y;
        }
    }
    EXPECT_EQ(p[2][0], '#');  // left and right extremes touch the box
    EXPECT_EQ(p[0][3], '#');
    EXPECT_EQ(p[0][0], '.');  // corners stay outside
    EXPECT_EQ(p[2][3], '.');  // the inside takes the white brush
    SelectObject(Dc(), old);
}

TEST(ScrollDC, MovesBitsAndReportsTheUncoveredStrip) {
    CMemoryCanvas canvas(4, 4, false);
    // Each pixel stores its own coordinates in red and green, so after the scroll its value tells
    // where it came from.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) SetPixel(canvas.Dc(), x, y, RGB(static_cast<BYTE>(x), static_cast<BYTE>(y), 9));
    RECT area{0, 0, 4, 4};
    RECT update{};
    // Moves everything up one row, so row y should hold what was in row y + 1. Row 3 has nothing
    // below it to take and is reported as the update rectangle, with an exclusive bottom of 4.
    ASSERT_TRUE(ScrollDC(canvas.Dc(), 0, -1, &area, &area, nullptr, &update));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(canvas.At(x, y), RGB(static_cast<BYTE>(x), static_cast<BYTE>(y + 1), 9));
    EXPECT_EQ(update.top, 3);
    EXPECT_EQ(update.bottom, 4);
    EXPECT_EQ(update.left, 0);
    EXPECT_EQ(update.right, 4);
}

}  // namespace

namespace {

TEST(ScrollDC, SidewaysScrollStaysInsideTheClipRectangle) {
    CMemoryCanvas canvas(6, 1, false);
    for (int x = 0; x < 6; ++x) SetPixel(canvas.Dc(), x, 0, RGB(static_cast<BYTE>(10 * x), 0, 0));
    RECT area{0, 0, 6, 1};
    RECT clip{1, 0, 5, 1};
    RECT update{};
    // Pixel x takes its value from x - 2. The clip limits what is written, not what is read: pixel
    // 2 receives the 0 of pixel 0, which lies outside the clip. Pixel 1 would need pixel -1, so it
    // keeps its 10 and becomes the update strip.
    ASSERT_TRUE(ScrollDC(canvas.Dc(), 2, 0, &area, &clip, nullptr, &update));
    // Pixels land only inside the clip; those outside keep their values.
    const BYTE expected[6] = {0, 10, 0, 10, 20, 50};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(canvas.At(x, 0), RGB(expected[x], 0, 0)) << x;
    EXPECT_EQ(update.left, 1);
    EXPECT_EQ(update.right, 2);  // only pixel 1 was left uncovered
}

}  // namespace

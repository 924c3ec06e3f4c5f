/*
 * These tests check cursor and icon masks, the caret, and system metrics by their visible results
 * on the headless screen. Images are read back bit by bit or pixel by pixel after the backend has
 * been pumped, so that window painting is finished before a pixel is compared. Class cursors and
 * the caret blink time are changed along the way and set back at the end of the test that changed
 * them.
 */
#include "core_test_support.h"

#include <platform/user/backend.h>

namespace {

using CursorCaretTest = CoreTest;

// Rows are padded to whole 16-bit words and the leftmost pixel is the highest bit. For width 8 the
// stride is (8 + 15) / 16 * 2 = 2 bytes, so pixel (4, 1) is bit 3 of byte 2.
bool MaskBit(const std::vector<BYTE>& mask, int width, int x, int y) {
    const int stride = (width + 15) / 16 * 2;
    return (mask[static_cast<size_t>(y * stride + x / 8)] >> (7 - x % 8)) & 1;
}

TEST_F(CursorCaretTest, BuiltInCursorsAreSharedShapes) {
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), arrow);
    EXPECT_NE(LoadCursor(nullptr, IDC_IBEAM), arrow);
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(999)), nullptr);
    CursorImage image;
    ASSERT_TRUE(GetCursorImage(arrow, &image));
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.hotX, 1);
    // The tip is drawn (not transparent), the far corner is transparent.
    EXPECT_FALSE(MaskBit(image.andMask, 32, 1, 2));
    // Transparent needs both masks: AND 1 keeps the screen pixel and XOR 0 leaves it unchanged,
    // while XOR 1 would invert it.
    EXPECT_TRUE(MaskBit(image.andMask, 32, 31, 31));
    EXPECT_FALSE(MaskBit(image.xorMask, 32, 31, 31));

    const std::vector<BYTE> andMask(32 * 4, 0x00);
    const std::vector<BYTE> xorMask(32 * 4, 0xFF);
    RegisterCursorResource(7, 3, 4, andMask, xorMask);
    const HCURSOR mine = LoadCursor(reinterpret_cast<HINSTANCE>(1), MAKEINTRESOURCE(7));
    ASSERT_TRUE(GetCursorImage(mine, &image));
    EXPECT_EQ(image.hotY, 4);
    EXPECT_TRUE(MaskBit(image.xorMask, 32, 10, 10));
    // Two rows of 8 pixels, each padded to 2 bytes: the left half of row 0 and the right half of
    // row 1 are set.
    const BYTE small[4] = {0xF0, 0x00, 0x0F, 0x00};
    const HCURSOR created = CreateCursor(nullptr, 0, 0, 8, 2, small, small);
    ASSERT_TRUE(GetCursorImage(created, &image));
    EXPECT_EQ(image.andMask.size(), 4u);
    EXPECT_TRUE(MaskBit(image.andMask, 8, 0, 0));
    EXPECT_TRUE(MaskBit(image.andMask, 8, 4, 1));
}

TEST_F(CursorCaretTest, FrameEdgesShowSizingCursors) {
    TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 300, 300});
    HWND child = Child(GetActiveWindow(), RECT{0, 0, 50, 50}, 1, kDoubleClickClass);  // its class alone changes
    SetClassLong(child, GCL_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursor(nullptr, IDC_CROSS)));
    struct Case {
        POINT pt;
        LPCSTR shape;
    };
    // The window ends before 300, so 298 falls in the right or bottom frame and 101 in the left or
    // top one. Corners take the diagonal shapes, and the middle falls back to the class arrow.
    const Case cases[] = {{{101, 200}, IDC_SIZEWE}, {{200, 298}, IDC_SIZENS}, {{101, 101}, IDC_SIZENWSE},
                          {{298, 101}, IDC_SIZENESW}, {{200, 200}, IDC_ARROW}};
    for (const Case& c : cases) {
        m_backend->MoveMouse(c.pt);
        m_backend->PumpUntilIdle();
        EXPECT_EQ(m_backend->CursorShape(), LoadCursor(nullptr, c.shape)) << c.pt.x << "," << c.pt.y;
    }
    m_backend->MoveMouse(ScreenPoint(child, 5, 5));
    m_backend->PumpUntilIdle();
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_CROSS));
    // The class is registered once for the whole process, so a cross left here would show up in
    // later tests.
    SetClassLong(child, GCL_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursor(nullptr, IDC_ARROW)));
}

TEST_F(CursorCaretTest, CaretInvertsPixelsAndStaysOutOfPaintedArea) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    m_backend->PumpUntilIdle();
    SetCaretBlinkTime(0);  // steady, so the pixels can be checked
    // At (10, 10) this caret covers x 10 to 11 and y 10 to 25, so pixel (10, 12) is inside it and
    // (12, 12) just outside.
    ASSERT_TRUE(CreateCaret(top, nullptr, 2, 16));
    SetCaretPos(10, 10);
    EXPECT_EQ(m_backend->ScreenPixel(10, 12), RGB(255, 255, 255));  // a new caret is hidden
    ShowCaret(top);
    EXPECT_EQ(m_backend->ScreenPixel(10, 12), RGB(0, 0, 0));
    EXPECT_EQ(m_backend->ScreenPixel(12, 12), RGB(255, 255, 255));
    // Painting under the caret leaves exactly one caret on the screen.
    InvalidateRect(top, nullptr, TRUE);
    // The caret is drawn by inverting, so a repaint that did not take it into account could leave
    // it erased or doubled.
    m_backend->PumpUntilIdle();
    EXPECT_EQ(m_backend->ScreenPixel(10, 12), RGB(0, 0, 0));
    SetCaretPos(50, 50);
    EXPECT_EQ(m_backend->ScreenPixel(10, 12), RGB(255, 255, 255));
    EXPECT_EQ(m_backend->ScreenPixel(51, 60), RGB(0, 0, 0));
    POINT p;
    GetCaretPos(&p);
    EXPECT_EQ(p.x, 50);
    HideCaret(top);
    EXPECT_EQ(m_backend->ScreenPixel(51, 60), RGB(255, 255, 255));
    // Shown again so that DestroyCaret has a visible caret to remove.
    ShowCaret(top);
    DestroyCaret();
    EXPECT_EQ(m_backend->ScreenPixel(51, 60), RGB(255, 255, 255));
    SetCaretBlinkTime(530);
}

TEST_F(CursorCaretTest, MetricsAndDialogUnits) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
    const LONG units = GetDialogBaseUnits();
    // The low word is the horizontal unit and the high word the vertical one. Both depend on the
    // system font, hence ranges and not exact values.
    EXPECT_GE(LOWORD(static_cast<DWORD>(units)), 4);
    EXPECT_LE(LOWORD(static_cast<DWORD>(units)), 12);
    EXPECT_GE(HIWORD(static_cast<DWORD>(units)), 10);
    EXPECT_LE(HIWORD(static_cast<DWORD>(units)), 24);
}

TEST_F(CursorCaretTest, IconsDrawThroughTheirMask) {
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    m_backend->PumpUntilIdle();
    std::vector<uint32_t> red(32 * 32, 0x00FF0000u);  // 0x00RRGGBB words
    std::vector<BYTE> mask(32 * 4, 0x00);
    // Each mask row is 4 bytes, and filling its first byte sets columns 0 to 7.
    for (int y = 0; y < 32; ++y) mask[static_cast<size_t>(y * 4)] = 0xFF;  // the first 8 columns transparent
    HBITMAP colour = CreateBitmap(32, 32, 1, 32, red.data());
    HBITMAP monochrome = CreateBitmap(32, 32, 1, 1, mask.data());
    RegisterIconResource(9, colour, monochrome);
    HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(9));
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(LoadIcon(nullptr, IDI_APPLICATION), nullptr);
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(10)), nullptr);
    HDC hdc = GetDC(top);
    EXPECT_TRUE(DrawIcon(hdc, 10, 10, icon));
    ReleaseDC(top, hdc);
    // The icon is drawn at x 10, so screen x 12 is its column 2, where the white window shows
    // through, and x 30 is its column 20, which is red.
    EXPECT_EQ(m_backend->ScreenPixel(12, 20), RGB(255, 255, 255));
    EXPECT_EQ(m_backend->ScreenPixel(30, 20), RGB(255, 0, 0));
    EXPECT_FALSE(DrawIcon(hdc, 0, 0, reinterpret_cast<HICON>(static_cast<uintptr_t>(8))));
    DeleteObject(colour);
    DeleteObject(monochrome);
}

}  // namespace

// Device context state: clipping, origins, map modes and object lifetime.
#include "memory_canvas.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

TEST(Clipping, FillStopsAtTheClipRectangle) {
    CMemoryCanvas canvas(6, 4, true);
    canvas.Fill(kWhite);
    // Right and bottom are exclusive, so the fill can reach columns 1 to 3 and rows 1 to 2 only.
    EXPECT_EQ(IntersectClipRect(canvas.Dc(), 1, 1, 4, 3), SIMPLEREGION);
    RECT all{0, 0, 6, 4};
    FillRect(canvas.Dc(), &all, GetStockBrush(BLACK_BRUSH));
    SelectClipRgn(canvas.Dc(), nullptr);
    EXPECT_EQ(canvas.Picture(6, 4), (std::vector<std::string>{"......", ".###..", ".###..", "......"}));
}

TEST(Clipping, ClipsNarrowAndAreReportedInLogicalUnits) {
    CMemoryCanvas canvas(20, 20, false);
    IntersectClipRect(canvas.Dc(), 2, 2, 15, 15);
    // A second call narrows the existing clip and does not replace it: left max(2, 5) = 5, top
    // max(2, 0) = 2, right min(15, 30) = 15, bottom min(15, 10) = 10.
    IntersectClipRect(canvas.Dc(), 5, 0, 30, 10);
    RECT box;
    EXPECT_EQ(GetClipBox(canvas.Dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.top, 2);
    EXPECT_EQ(box.right, 15);
    EXPECT_EQ(box.bottom, 10);
    // The clip stays put on the device when the origin moves, so its logical position shifts the
    // other way: 5 - 3 = 2 and 2 - 1 = 1.
    SetViewportOrgEx(canvas.Dc(), 3, 1, nullptr);
    GetClipBox(canvas.Dc(), &box);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.top, 1);
}

TEST(Clipping, RegionSelectsDeviceRectangle) {
    CMemoryCanvas canvas(4, 1, true);
    canvas.Fill(kWhite);
    HRGN region = CreateRectRgn(1, 0, 3, 1);
    EXPECT_EQ(SelectClipRgn(canvas.Dc(), region), SIMPLEREGION);
    // The context works with its own copy of the region, so the handle can go before the drawing
    // call; the clip still holds below.
    DeleteObject(region);
    PatBlt(canvas.Dc(), 0, 0, 4, 1, BLACKNESS);
    EXPECT_EQ(canvas.Picture(4, 1)[0], ".##.");
}

TEST(ViewportOrigin, ShiftsEveryDrawingCall) {
    CMemoryCanvas canvas(5, 3, true);
    canvas.Fill(kWhite);
    POINT old{};
    SetViewportOrgEx(canvas.Dc(), 2, 1, &old);
    EXPECT_EQ(old.x, 0);
    SetPixel(canvas.Dc(), 0, 0, kBlack);
    // Logical (1, 1) plus the origin (2, 1) is device (3, 2), and the bar is two pixels wide.
    PatBlt(canvas.Dc(), 1, 1, 2, 1, BLACKNESS);
    EXPECT_EQ(canvas.Picture(5, 3), (std::vector<std::string>{".....", "..#..", "...##"}));
    EXPECT_EQ(GetPixel(canvas.Dc(), 0, 0), kBlack);
}

TEST(ViewportOrigin, WindowOriginMovesTheOtherWay) {
    CMemoryCanvas canvas(4, 1, true);
    canvas.Fill(kWhite);
    // The window origin is subtracted where the viewport origin is added, so logical 12 lands on
    // device 12 - 10 = 2.
    SetWindowOrgEx(canvas.Dc(), 10, 0, nullptr);
    SetPixel(canvas.Dc(), 12, 0, kBlack);
    EXPECT_EQ(canvas.Picture(4, 1)[0], "..#.");
}

TEST(MapModeLometric, TenthsOfMillimetresWithYUpwards) {
    CMemoryCanvas canvas(400, 400, true);
    // One logical unit is 0.1 mm, which makes one dot across but only half a dot down. With the
    // origin at 300 and y pointing up, logical y 100 gives 300 - 50 = 250, and -200 gives 300 +
    // 100 = 400.
    SetDeviceResolution(canvas.Dc(), 254, 127);  // 10 and 5 dots per millimetre
    EXPECT_EQ(SetMapMode(canvas.Dc(), MM_LOMETRIC), MM_TEXT);
    SetViewportOrgEx(canvas.Dc(), 0, 300, nullptr);
    struct Case {
        POINT logical;
        POINT device;
    } cases[] = {{{0, 0}, {0, 300}}, {{10, 0}, {10, 300}}, {{100, 100}, {100, 250}},
                 {{-30, -200}, {-30, 400}}, {{254, 508}, {254, 46}}};
    for (const Case& c : cases) {
        POINT p = c.logical;
        ASSERT_TRUE(LPtoDP(canvas.Dc(), &p, 1));
        EXPECT_EQ(p.x, c.device.x) << c.logical.x << "," << c.logical.y;
        EXPECT_EQ(p.y, c.device.y) << c.logical.x << "," << c.logical.y;
        // The way back is exact only because the logical y values in the table are even; an odd
        // one would fall on half a dot and could not survive the round trip.
        ASSERT_TRUE(DPtoLP(canvas.Dc(), &p, 1));
        EXPECT_EQ(p.x, c.logical.x);
        EXPECT_EQ(p.y, c.logical.y);
    }
}

TEST(MapModeLometric, RectanglesAreDrawnWithYFlipped) {
    CMemoryCanvas canvas(10, 10, true);
    canvas.Fill(kWhite);
    SetDeviceResolution(canvas.Dc(), 254, 254);  // one dot per tenth of a millimetre
    SetMapMode(canvas.Dc(), MM_LOMETRIC);
    SetViewportOrgEx(canvas.Dc(), 0, 10, nullptr);
    // Logical y 6 maps to 10 - 6 = 4 and y 3 to 7, so rows 4 to 6 are filled. The whole canvas is
    // compared, which also catches pixels painted outside.
    RECT r{2, 6, 5, 3};  // top above bottom in upward units
    FillRect(canvas.Dc(), &r, GetStockBrush(BLACK_BRUSH));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(canvas.At(x, y), (x >= 2 && x < 5 && y >= 4 && y < 7) ? kBlack : kWhite) << x << "," << y;
}

TEST(Objects, SelectedBitmapIsNotDeletedAndSelectReturnsPrevious) {
    HDC hdc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(3, 2, 1, 32, nullptr);
    // The returned initial bitmap has to be kept: putting it back is what releases this one, and
    // until then deletion is refused.
    HBITMAP initial = SelectObject(hdc, bitmap);
    ASSERT_NE(initial, nullptr);
    EXPECT_FALSE(DeleteObject(bitmap));
    // A bitmap sits in one memory context at a time.
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);
    EXPECT_EQ(SelectObject(hdc, initial), bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));  // stale handle
    // The deleted handle is refused here too, so the context keeps its initial bitmap and can be
    // deleted cleanly.
    EXPECT_EQ(SelectObject(hdc, bitmap), nullptr);
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_TRUE(DeleteDC(hdc));
    EXPECT_FALSE(DeleteDC(hdc));
}

TEST(Objects, GetObjectDescribesBitmaps) {
    HBITMAP mono = CreateBitmap(17, 3, 1, 1, nullptr);
    HBITMAP colour = CreateBitmap(5, 4, 1, 32, nullptr);
    BITMAP bm;
    ASSERT_EQ(GetObject(mono, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 17);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmWidthBytes, 4);  // 17 bits padded to an even number of bytes
    EXPECT_EQ(bm.bmBitsPixel, 1);
    ASSERT_EQ(GetObject(colour, sizeof bm, &bm), static_cast<int>(sizeof bm));
    // Five pixels at 4 bytes each give 20, already an even number.
    EXPECT_EQ(bm.bmWidthBytes, 20);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    // A buffer too small for the whole structure yields 0 and not a partial copy.
    EXPECT_EQ(GetObject(colour, 4, &bm), 0);
    DeleteObject(mono);
    DeleteObject(colour);
}

TEST(Objects, MonochromeBitsKeepTheirLayout) {
    // A set bit shows as white, starting from the high bit of a byte. The low seven bits of a
    // row's second byte are padding and do not appear in the picture.
    const uint8_t bits[6] = {0x80, 0x01, 0x00, 0x7F, 0xFE, 0x00};  // 9 wide: two bytes a row
    HBITMAP bitmap = CreateBitmap(9, 3, 1, 1, bits);
    CMemoryCanvas canvas(bitmap);
    EXPECT_EQ(canvas.Picture(9, 3), (std::vector<std::string>{".########", "#########", ".......##"}));
    uint8_t back[6] = {};
    EXPECT_EQ(GetBitmapBits(bitmap, sizeof back, back), 6);
    EXPECT_EQ(back[0], 0x80);
    EXPECT_EQ(back[4], 0xFE);
}

TEST(Objects, ImpossibleBitmapsAreRefused) {
    EXPECT_EQ(CreateBitmap(0, 5, 1, 1, nullptr), nullptr);
    // At 4 bytes a pixel this would need 40,000,000,000 bytes, more than a 32-bit size can hold,
    // so the size must be checked without wrapping.
    EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 2, 1, nullptr), nullptr);
}

TEST(Objects, CompatibleBitmapFollowsTheContext) {
    HDC hdc = CreateCompatibleDC(nullptr);
    BITMAP bm;
    HBITMAP first = CreateCompatibleBitmap(hdc, 4, 4);
    GetObject(first, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);  // the initial bitmap is monochrome
    HBITMAP colour = CreateBitmap(1, 1, 1, 32, nullptr);
    // The selected bitmap decides the depth of compatible ones, so the same call made after this
    // selection yields 32 bits instead of 1.
    HBITMAP old = SelectObject(hdc, colour);
    HBITMAP second = CreateCompatibleBitmap(hdc, 4, 4);
    GetObject(second, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    // The colour bitmap must leave the context before the loop below, since a selected bitmap
    // cannot be deleted.
    SelectObject(hdc, old);
    for (HBITMAP b : {first, second, colour}) DeleteObject(b);
    DeleteDC(hdc);
}

TEST(StockObjects, BrushesAndSystemColoursHaveClassicValues) {
    CMemoryCanvas canvas(1, 1, false);
    struct Case {
        int stock;
        COLORREF colour;
    } brushes[] = {{WHITE_BRUSH, kWhite}, {LTGRAY_BRUSH, RGB(192, 192, 192)}, {GRAY_BRUSH, RGB(128, 128, 128)},
                   {BLACK_BRUSH, kBlack}};
    RECT r{0, 0, 1, 1};
    for (const Case& c : brushes) {
        FillRect(canvas.Dc(), &r, GetStockBrush(c.stock));
        EXPECT_EQ(canvas.At(0, 0), c.colour) << c.stock;
    }
    // Deleting a stock object reports success but has no effect, so the brush can still be fetched
    // afterwards.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    EXPECT_NE(GetStockObject(BLACK_BRUSH), nullptr);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), kWhite);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), kWhite);
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), kBlack);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), kWhite);
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWFRAME), kBlack);
}

TEST(Palette, IndexColoursResolveThroughTheSelectedPalette) {
    // LOGPALETTE already contains room for one entry, so space for one more makes the two that are
    // used.
    std::vector<uint8_t> bytes(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(bytes.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 2;
    const PALETTEENTRY entries[2] = {{9, 8, 7, 0}, {200, 100, 50, 0}};
    // Copying by byte offset fills both entries without indexing past the one-element array that
    // the structure declares.
    std::memcpy(bytes.data() + offsetof(LOGPALETTE, palPalEntry), entries, sizeof entries);
    HPALETTE palette = CreatePalette(lp);
    CMemoryCanvas canvas(1, 1, false);
    HPALETTE old = SelectPalette(canvas.Dc(), palette, FALSE);
    EXPECT_EQ(RealizePalette(canvas.Dc()), 0u);
    // The brush holds an index, not a colour. It is resolved when drawing, through the palette
    // selected in the context, where entry 1 is (200, 100, 50).
    HBRUSH brush = CreateSolidBrush(PALETTEINDEX(1));
    RECT r{0, 0, 1, 1};
    FillRect(canvas.Dc(), &r, brush);
    EXPECT_EQ(canvas.At(0, 0), RGB(200, 100, 50));
    // The colour differs from entry 1 by 10 in each channel, but from entry 0 by 181, 82 and 53.
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(190, 90, 60)), 1u);
    PALETTEENTRY back[2];
    EXPECT_EQ(GetPaletteEntries(palette, 0, 2, back), 2u);
    EXPECT_EQ(back[0].peRed, 9);
    EXPECT_FALSE(DeleteObject(palette));  // still selected
    // Selecting the old palette back releases this one, which the deletion below requires.
    SelectPalette(canvas.Dc(), old, FALSE);
    EXPECT_TRUE(DeleteObject(palette));
    DeleteObject(brush);
}

}  // namespace

namespace {

TEST(SurfaceContext, DrawsRelativeToItsOriginWithinItsBounds) {
    // A context like a window's: device (0, 0) at (2, 1) of a shared
    // surface, allowed to touch only its own rectangle.
    CSurface surface;
    ASSERT_TRUE(surface.Create(8, 4, CSurface::Format::Colour));
    // The origin and the bounds are both in surface coordinates. With right and bottom exclusive,
    // the context covers 4 by 2 pixels.
    HDC hdc = CreateSurfaceDC(&surface, POINT{2, 1}, RECT{2, 1, 6, 3});
    ASSERT_NE(hdc, nullptr);
    // The fill is far larger than the surface on all sides, so only the bounds can limit it; the
    // pixels around them keep the black of a new surface.
    PatBlt(hdc, -5, -5, 50, 50, WHITENESS);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(surface.Pixel(x, y), (x >= 2 && x < 6 && y >= 1 && y < 3) ? kWhite : kBlack) << x << "," << y;
    SetPixel(hdc, 0, 0, RGB(1, 2, 3));
    EXPECT_EQ(surface.Pixel(2, 1), RGB(1, 2, 3));
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 4);

    // The same handle is pointed at the bottom row: logical (7, 0) becomes (7, 3), while logical y
    // 1 would be row 4, outside the new bounds.
    ASSERT_TRUE(SetSurfaceDCTarget(hdc, &surface, POINT{0, 3}, RECT{0, 3, 8, 4}));
    SetPixel(hdc, 7, 0, RGB(4, 5, 6));
    EXPECT_EQ(surface.Pixel(7, 3), RGB(4, 5, 6));
    EXPECT_EQ(SetPixel(hdc, 0, 1, kWhite), CLR_INVALID);  // below its bounds
    DeleteDC(hdc);
}

}  // namespace

namespace {

TEST(Objects, StaleHandleIsRefusedEvenWhenItsSlotIsReused) {
    HBRUSH first = CreateSolidBrush(RGB(1, 1, 1));
    ASSERT_TRUE(DeleteObject(first));
    HBRUSH second = CreateSolidBrush(RGB(2, 2, 2));  // takes the freed slot
    // A handle has to carry more than its slot number, or the old value would now quietly name the
    // new brush. The fills below show that only the second one draws.
    EXPECT_NE(first, second);
    CMemoryCanvas canvas(1, 1, false);
    RECT r{0, 0, 1, 1};
    EXPECT_FALSE(FillRect(canvas.Dc(), &r, first));
    EXPECT_TRUE(FillRect(canvas.Dc(), &r, second));
    EXPECT_EQ(canvas.At(0, 0), RGB(2, 2, 2));
    // Made-up handles and handles of another kind are refused too.
    EXPECT_EQ(SelectObject(canvas.Dc(), reinterpret_cast<HGDIOBJ>(uintptr_t{2})), nullptr);
    EXPECT_EQ(GetObject(second, sizeof(BITMAP), nullptr), 0);
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(second)));
    DeleteObject(second);
}

}  // namespace

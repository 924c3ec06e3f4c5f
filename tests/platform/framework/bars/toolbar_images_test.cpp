/*
 * Checks cutting single images out of a toolbar strip and drawing them normally, as a mask and in
 * the disabled look. The fixture builds one strip with a distinct red pixel per image and a black
 * 10 x 10 target, so a wrong slice or offset shows up in single pixel reads.
 */
#include "toolbar_images.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform::framework;

namespace {

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr SIZE kImage{4, 3};

// 32-bit pixels are 0x00RRGGBB words in CreateBitmap's layout.
uint32_t Word(COLORREF c) { return (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c); }

// Three 4 x 3 images on the face colour: image i has a red pixel at (i, 1).
HBITMAP MakeStrip() {
    std::vector<uint32_t> bits(12 * 3, Word(kFace));
    // Row 1 starts at word 12 and image i at column 4 * i, so the red pixels are words 12, 17 and
    // 22.
    for (int i = 0; i < 3; ++i) bits[static_cast<size_t>(12 + i * 4 + i)] = Word(kRed);
    bits[0] = Word(RGB(255, 255, 255));  // white counts as background
    return CreateBitmap(12, 3, 1, 32, bits.data());
}

class ToolbarImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        strip = MakeStrip();
        dc = CreateCompatibleDC(nullptr);
        target = CreateBitmap(10, 10, 1, 32, nullptr);
        old = SelectObject(dc, target);
        RECT all{0, 0, 10, 10};
        FillRect(dc, &all, GetStockBrush(BLACK_BRUSH));
    }
    void TearDown() override {
        // The old bitmap goes back first, because GDI does not allow a bitmap to be deleted while
        // it is selected into a context.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(target);
        DeleteObject(strip);
    }
    HBITMAP strip = nullptr;
    HBITMAP target = nullptr;
    HBITMAP old = nullptr;
    HDC dc = nullptr;
};

TEST_F(ToolbarImagesTest, CountsWholeImagesOnly) {
    EXPECT_EQ(ToolbarImageCount(strip, kImage), 3);
    // The strip is 12 wide: two images of 5 fit and the remaining 2 columns are not counted. A
    // height above the strip's 3 rows, a null strip or a zero width gives 0.
    EXPECT_EQ(ToolbarImageCount(strip, SIZE{5, 3}), 2);
    EXPECT_EQ(ToolbarImageCount(strip, SIZE{4, 4}), 0);
    EXPECT_EQ(ToolbarImageCount(nullptr, kImage), 0);
    EXPECT_EQ(ToolbarImageCount(strip, SIZE{0, 3}), 0);
}

TEST_F(ToolbarImagesTest, DrawsTheChosenSlice) {
    ASSERT_TRUE(DrawToolbarImage(dc, 2, 2, strip, 2, kImage));
    // Image 2 has its red pixel at (2, 1); drawn at (2, 2), it lands on (4, 3).
    EXPECT_EQ(GetPixel(dc, 2 + 2, 2 + 1), kRed);
    EXPECT_EQ(GetPixel(dc, 2 + 0, 2 + 1), kFace);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0));  // nothing outside the image
    // The image covers columns 2 to 5, so column 6 must still be black.
    EXPECT_EQ(GetPixel(dc, 6, 2), RGB(0, 0, 0));
    EXPECT_FALSE(DrawToolbarImage(dc, 0, 0, strip, 3, kImage));
    EXPECT_FALSE(DrawToolbarImage(dc, 0, 0, strip, -1, kImage));
}

TEST_F(ToolbarImagesTest, MaskMarksShapeBlack) {
    HBITMAP mask = CreateToolbarShapeMask(strip, 1, kImage);
    ASSERT_NE(mask, nullptr);
    const CSurface* bits = GetBitmapSurface(mask);
    ASSERT_NE(bits, nullptr);
    ASSERT_TRUE(bits->IsMono());
    // Image 1 has its shape at (1, 1): that bit is 0, and each background bit is 1.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(bits->MonoBit(x, y), !(x == 1 && y == 1)) << x << "," << y;
    DeleteObject(mask);
}

TEST_F(ToolbarImagesTest, DisabledLookIsEmbossedShape) {
    RECT all{0, 0, 10, 10};
    // The target starts as button face, so that pixels outside the shape compare equal to kFace
    // whether they are painted or left alone.
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    ASSERT_TRUE(DrawDisabledToolbarImage(dc, 2, 2, strip, 0, kImage));
    // The red pixel of image 0 sits at (0, 1): shadow there, highlight one
    // pixel right and down, the face everywhere else.
    EXPECT_EQ(GetPixel(dc, 2, 3), static_cast<COLORREF>(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(GetPixel(dc, 3, 4), static_cast<COLORREF>(GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(GetPixel(dc, 2, 2), kFace);  // white of the image is background too
    EXPECT_EQ(GetPixel(dc, 4, 3), kFace);
    EXPECT_NE(GetPixel(dc, 2, 3), kRed);
}

}  // namespace

// Cursor masks of the layer in SDL's form.
#include <platform/sdl/cursor_masks.h>

#include <gtest/gtest.h>

namespace {

TEST(SdlCursorMasks, EachPixelKindKeepsItsMeaning) {
    // Pixels 0..3: transparent, black, white, inverted; the rest transparent.
    CursorImage image;
    image.width = 16;
    image.height = 2;
    image.andMask = {0x9F, 0xFF, 0xFF, 0xFF};
    image.xorMask = {0x30, 0x00, 0x00, 0x00};
    SdlCursorBits bits;
    ASSERT_TRUE(ConvertCursorMasks(image, &bits));
    EXPECT_EQ(bits.width, 16);
    EXPECT_EQ(bits.height, 2);
    EXPECT_EQ(bits.data, (std::vector<uint8_t>{0x50, 0x00, 0x00, 0x00}));
    EXPECT_EQ(bits.mask, (std::vector<uint8_t>{0x60, 0x00, 0x00, 0x00}));
}

TEST(SdlCursorMasks, OddWidthsDropTheLayersRowPadding) {
    // 10 pixels wide: the layer's rows are 2 bytes, SDL's too (16 columns),
    // and the columns past 10 stay transparent even where the padding has
    // stray bits.
    CursorImage image;
    image.width = 10;
    image.height = 1;
    image.andMask = {0x00, 0x00};  // opaque, and so is the padding
    image.xorMask = {0x00, 0x00};  // black
    SdlCursorBits bits;
    ASSERT_TRUE(ConvertCursorMasks(image, &bits));
    EXPECT_EQ(bits.width, 16);
    EXPECT_EQ(bits.data, (std::vector<uint8_t>{0xFF, 0xC0}));
    EXPECT_EQ(bits.mask, (std::vector<uint8_t>{0xFF, 0xC0}));
}

TEST(SdlCursorMasks, RefusesEmptyOrShortPictures) {
    SdlCursorBits bits;
    CursorImage empty;
    EXPECT_FALSE(ConvertCursorMasks(empty, &bits));
    CursorImage shortMasks;
    shortMasks.width = 32;
    shortMasks.height = 32;
    shortMasks.andMask.assign(127, 0xFF);  // 128 needed
    shortMasks.xorMask.assign(128, 0);
    EXPECT_FALSE(ConvertCursorMasks(shortMasks, &bits));
    CursorImage huge;
    huge.width = 100000;
    huge.height = 1;
    EXPECT_FALSE(ConvertCursorMasks(huge, &bits));
}

}  // namespace

// The six button images as packed bitmaps: their format, the pressed ones
// plain dark blue, the normal ones standing out with light top and left
// edges and dark bottom and right ones around a drawing.
#include "resources/button_pictures.h"

#include <platform/gdi/gdi.h>
#include <platform/user/resources.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

namespace {

using tavrin_res::MediaButton;

uint32_t Read32(const std::vector<BYTE>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Reads the packed 4-bit bitmap back, independently of how it was drawn.
struct Decoded {
    int width = 0, height = 0, bits = 0;
    std::vector<std::tuple<int, int, int>> table;
    std::vector<BYTE> raw;

    explicit Decoded(std::vector<BYTE> bytes) : raw(std::move(bytes)) {
        width = static_cast<int>(Read32(raw, 4));
        height = static_cast<int>(Read32(raw, 8));
        bits = raw[14] | (raw[15] << 8);
        const uint32_t used = Read32(raw, 32);
        const uint32_t colours = used != 0 ? used : (1u << bits);
        for (uint32_t i = 0; i < colours; ++i) {
            const size_t at = 40 + i * 4;
            table.emplace_back(raw[at + 2], raw[at + 1], raw[at]);
        }
    }
    size_t RowSize() const { return static_cast<size_t>((width * bits + 31) / 32 * 4); }
    // (red, green, blue) of the pixel at (x, y), y from the top.
    std::tuple<int, int, int> At(int x, int y) const {
        const size_t rowStart = 40 + table.size() * 4 + static_cast<size_t>(height - 1 - y) * RowSize();
        const BYTE pair = raw.at(rowStart + static_cast<size_t>(x / 2));
        const int index = x % 2 == 0 ? pair >> 4 : pair & 0x0F;
        return table.at(static_cast<size_t>(index));
    }
    int Brightness(int x, int y) const {
        const auto [r, g, b] = At(x, y);
        return r + g + b;
    }
};

const MediaButton kButtons[] = {MediaButton::Sound, MediaButton::Clip, MediaButton::Other};

TEST(ButtonPictures, EveryImageIs40By20With16ColoursAndWholeRows) {
    for (MediaButton button : kButtons) {
        for (bool pressed : {false, true}) {
            const Decoded d(tavrin_res::MakeMediaButtonDib(button, pressed));
            EXPECT_EQ(Read32(d.raw, 0), 40u);
            EXPECT_EQ(d.width, 40);
            EXPECT_EQ(d.height, 20);
            EXPECT_EQ(d.bits, 4);
            ASSERT_EQ(d.table.size(), 16u);
            EXPECT_EQ(d.raw.size(), 40u + 16u * 4u + d.RowSize() * 20u);
            // The VGA palette's dark blue and light grey are among the colours.
            EXPECT_EQ(d.table[4], std::make_tuple(0, 0, 128));
            EXPECT_EQ(d.table[7], std::make_tuple(192, 192, 192));
        }
    }
}

TEST(ButtonPictures, PressedImagesArePlainDarkBlue) {
    for (MediaButton button : kButtons) {
        const Decoded d(tavrin_res::MakeMediaButtonDib(button, true));
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x) ASSERT_EQ(d.At(x, y), std::make_tuple(0, 0, 128)) << x << "," << y;
    }
}

TEST(ButtonPictures, NormalImagesAreRaisedGreyFacesWithDifferentDrawings) {
    std::set<std::vector<BYTE>> distinct;
    for (MediaButton button : kButtons) {
        const Decoded d(tavrin_res::MakeMediaButtonDib(button, false));
        distinct.insert(d.raw);
        // Light along the top and the left, dark along the bottom and right.
        for (int x = 0; x < 39; ++x) {
            EXPECT_GT(d.Brightness(x, 0), 3 * 192) << x;
            EXPECT_LT(d.Brightness(x + 1, 19), 3 * 192) << x;
        }
        for (int y = 0; y < 19; ++y) {
            EXPECT_GT(d.Brightness(0, y), 3 * 192) << y;
            EXPECT_LT(d.Brightness(39, y + 1), 3 * 192) << y;
        }
        // The face is grey near its corners, and something is drawn on it.
        EXPECT_EQ(d.At(3, 3), std::make_tuple(192, 192, 192));
        EXPECT_EQ(d.At(36, 16), std::make_tuple(192, 192, 192));
        int drawn = 0;
        for (int y = 2; y < 18; ++y)
            for (int x = 2; x < 38; ++x) drawn += d.At(x, y) != std::make_tuple(192, 192, 192);
        EXPECT_GT(drawn, 30);
    }
    EXPECT_EQ(distinct.size(), 3u) << "loudspeaker, camera and landscape differ";
}

TEST(ButtonPictures, RegisteredUnderTheirNamesAndLoadable) {
    tavrin_res::RegisterButtonPictures();
    for (const char* name : {"BTN1_0", "BTN1_1", "BTN2_0", "BTN2_1", "btn3_0", "BTN3_1"}) {
        HBITMAP bitmap = LoadBitmap(nullptr, name);
        ASSERT_NE(bitmap, nullptr) << name;
        BITMAP info{};
        ASSERT_NE(GetObject(bitmap, sizeof info, &info), 0);
        EXPECT_EQ(info.bmWidth, 40) << name;
        EXPECT_EQ(info.bmHeight, 20) << name;
        DeleteObject(bitmap);
    }
}

}  // namespace

/*
 * Draws the toolbar pictures as coloured rectangles and packs them into a bitmap held in memory.
 * MakeToolbarStrip paints each picture on one shared Canvas, which keeps plain RGB pixels in
 * top-down order. Packed then turns the canvas into a 40-byte header followed by the pixel rows in
 * the order a device-independent bitmap needs. Later boxes paint over earlier ones, so the order
 * of the drawing calls matters.
 */
#include "demo_bitmap.h"

#include <cstring>

namespace demo {

namespace {

struct Rgb {
    BYTE r, g, b;
};

constexpr Rgb kFace{192, 192, 192};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kNavy{0, 0, 128};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kTeal{0, 128, 128};

class Canvas {
public:
    Canvas() : m_pixels(static_cast<size_t>(kWidth * kImageHeight), kFace) {}
    // A filled box of image `image`, in the image's own coordinates.
    void Box(int image, int left, int top, int right, int bottom, Rgb colour) {
        // Right and bottom are exclusive. Nothing is clipped, so callers must stay inside 16 x 15.
        // Pixel (1, 2) of image 2 lands at 2 * 96 + 2 * 16 + 1 = 225.
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) m_pixels[static_cast<size_t>(y * kWidth + image * kImageWidth + x)] = colour;
    }
    // The one-pixel border lies inside the given box, so the same coordinates serve for Box and
    // Frame.
    void Frame(int image, int left, int top, int right, int bottom, Rgb colour) {
        Box(image, left, top, right, top + 1, colour);
        Box(image, left, bottom - 1, right, bottom, colour);
        Box(image, left, top, left + 1, bottom, colour);
        Box(image, right - 1, top, right, bottom, colour);
    }
    std::vector<BYTE> Packed() const {
        // Rows are padded to a multiple of four bytes. Six images make 96 pixels or 288 bytes,
        // which needs no padding, but another image width might.
        const int stride = (kWidth * 3 + 3) / 4 * 4;
        std::vector<BYTE> bytes(40 + static_cast<size_t>(stride * kImageHeight), 0);
        auto put32 = [&bytes](size_t at, uint32_t v) {
            // Writes the value low byte first, as the header requires: 40 becomes 28 00 00 00.
            for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
        };
        put32(0, 40);
        put32(4, kWidth);
        // A positive height announces bottom-up rows, so it has to agree with the row order used
        // below. Header fields not set here stay zero, which means no compression.
        put32(8, kImageHeight);
        bytes[12] = 1;   // planes
        bytes[14] = 24;  // bits per pixel
        for (int y = 0; y < kImageHeight; ++y) {
            // Rows are stored bottom-up.
            BYTE* row = bytes.data() + 40 + static_cast<size_t>((kImageHeight - 1 - y) * stride);
            for (int x = 0; x < kWidth; ++x) {
                const Rgb& c = m_pixels[static_cast<size_t>(y * kWidth + x)];
                // 24-bit pixels are stored blue first.
                row[x * 3] = c.b;
                row[x * 3 + 1] = c.g;
                row[x * 3 + 2] = c.r;
            }
        }
        return bytes;
    }

private:
    static constexpr int kWidth = kImageWidth * kImageCount;
    std::vector<Rgb> m_pixels;
};

}  // namespace

std::vector<BYTE> MakeToolbarStrip() {
    Canvas c;
    // Open: a yellow folder.
    c.Box(kImageOpen, 1, 5, 14, 13, kYellow);
    // The outline comes after the fill, which would otherwise cover it.
    c.Frame(kImageOpen, 1, 5, 14, 13, kBlack);
    c.Box(kImageOpen, 2, 3, 7, 5, kBlack);
    // Save: a disk with its label and shutter.
    c.Box(kImageSave, 2, 1, 14, 14, kNavy);
    c.Box(kImageSave, 4, 2, 12, 7, kWhite);
    c.Box(kImageSave, 5, 9, 11, 14, kFace);
    // Modal dialog: a window with a caption.
    c.Box(kImageModal, 1, 2, 15, 13, kWhite);
    c.Frame(kImageModal, 1, 2, 15, 13, kBlack);
    c.Box(kImageModal, 2, 3, 14, 5, kNavy);
    // Modeless dialog: two overlapping windows.
    c.Box(kImageModeless, 5, 1, 15, 9, kWhite);
    c.Frame(kImageModeless, 5, 1, 15, 9, kBlack);
    // Drawn second so that this window hides the corner of the one behind it.
    c.Box(kImageModeless, 1, 6, 11, 14, kWhite);
    c.Frame(kImageModeless, 1, 6, 11, 14, kBlack);
    c.Box(kImageModeless, 2, 7, 10, 8, kTeal);
    // Message box: a red sign with an exclamation mark.
    c.Box(kImageMessage, 3, 1, 13, 14, kRed);
    c.Box(kImageMessage, 7, 3, 9, 9, kWhite);
    c.Box(kImageMessage, 7, 10, 9, 12, kWhite);
    // About: a blue "i".
    c.Box(kImageAbout, 7, 2, 9, 4, kBlue);
    c.Box(kImageAbout, 7, 6, 9, 13, kBlue);
    c.Box(kImageAbout, 5, 12, 11, 13, kBlue);
    return c.Packed();
}

}  // namespace demo

/*
 * Repacks a cursor's two masks pixel by pixel from rows of whole 16-bit words into rows of whole
 * bytes, with the bit meanings SDL uses.
 */
#include <platform/sdl/cursor_masks.h>

namespace {

constexpr int kMaxCursorSide = 256;

// The leftmost pixel is the top bit of its byte: x = 10 is in byte 1, shifted down by 5.
bool Bit(const std::vector<BYTE>& mask, std::size_t stride, int x, int y) {
    return (mask[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x >> 3)] >> (7 - (x & 7))) & 1;
}

}  // namespace

bool ConvertCursorMasks(const CursorImage& image, SdlCursorBits* bits) {
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxCursorSide || image.height > kMaxCursorSide)
        return false;
    const auto stride = static_cast<std::size_t>((image.width + 15) / 16 * 2);
    const std::size_t needed = stride * static_cast<std::size_t>(image.height);
    if (image.andMask.size() < needed || image.xorMask.size() < needed) return false;
    // Row sizes can differ: width 17 has source rows of 4 bytes but becomes 24 wide, with rows of
    // 3.
    bits->width = (image.width + 7) / 8 * 8;
    bits->height = image.height;
    const auto rowBytes = static_cast<std::size_t>(bits->width / 8);
    // Zero in both means transparent, so the added columns need no further work.
    bits->data.assign(rowBytes * static_cast<std::size_t>(image.height), 0);
    bits->mask.assign(bits->data.size(), 0);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool andBit = Bit(image.andMask, stride, x, y);
            const bool xorBit = Bit(image.xorMask, stride, x, y);
            const std::size_t at = static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x >> 3);
            const auto bit = static_cast<uint8_t>(0x80 >> (x & 7));
            if (andBit == xorBit) bits->data[at] |= bit;
            if (!andBit) bits->mask[at] |= bit;
        }
    }
    return true;
}

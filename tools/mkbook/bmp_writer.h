// A small true-colour picture and its encoding as an uncompressed 24-bit
// Windows bitmap file, bottom row first, rows padded to four bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mkmedia {

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
};

class CImage {
public:
    CImage(int width, int height, Rgb fill);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    Rgb At(int x, int y) const { return m_pixels[Index(x, y)]; }
    // Points outside the picture are ignored.
    void Set(int x, int y, Rgb colour);
    void FillRect(int left, int top, int right, int bottom, Rgb colour);
    void FillCircle(int cx, int cy, int radius, Rgb colour);
    // Rows from top down to ground(x) get colour, column by column.
    template <typename Ground>
    void FillBelow(Ground ground, Rgb colour) {
        for (int x = 0; x < m_nWidth; ++x)
            for (int y = ground(x); y < m_nHeight; ++y) Set(x, y, colour);
    }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(m_nWidth) + static_cast<size_t>(x); }

    int m_nWidth;
    int m_nHeight;
    std::vector<Rgb> m_pixels;
};

// The bytes of a .bmp file: 14-byte file header, 40-byte information
// header, pixel rows.
std::vector<uint8_t> EncodeBmp(const CImage& image);

}  // namespace mkmedia

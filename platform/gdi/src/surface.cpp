/*
 * Holds the pixels of a bitmap either as one bit or as one 32-bit value each, and hides the
 * difference behind Pixel and SetPixel, which do no bounds checks of their own.
 */
#include <platform/gdi/surface.h>

bool CSurface::SizeAllowed(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return false;
    // Widened to 64 bits before multiplying, so the product cannot overflow int.
    return static_cast<int64_t>(width) * height <= kMaxSurfacePixels;
}

bool CSurface::Create(int width, int height, Format format) {
    // Emptied before the size check, so a refused size leaves a 0 by 0 surface.
    m_colour.clear();
    m_bits.clear();
    m_nWidth = m_nHeight = m_nStride = 0;
    m_format = format;
    if (!SizeAllowed(width, height)) return false;
    m_nWidth = width;
    m_nHeight = height;
    if (format == Format::Mono) {
        // Rows are padded to whole 16-bit words: width 17 takes 4 bytes.
        m_nStride = ((width + 15) / 16) * 2;
        // A new monochrome bitmap is black, as on the system we follow.
        m_bits.assign(static_cast<size_t>(m_nStride) * static_cast<size_t>(height), 0);
    } else {
        m_colour.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    }
    return true;
}

void CSurface::SetMonoBit(int x, int y, bool white) {
    uint8_t& byte = MonoRow(y)[x >> 3];
    // The leftmost pixel is the top bit: x = 10 is mask 0x20 in byte 1.
    const auto mask = static_cast<uint8_t>(0x80u >> (x & 7));
    byte = white ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
}

COLORREF CSurface::Pixel(int x, int y) const {
    if (IsMono()) return MonoBit(x, y) ? 0x00FFFFFFu : 0u;
    return ColourRow(y)[x];
}

void CSurface::SetPixel(int x, int y, COLORREF colour) {
    if (IsMono())
        SetMonoBit(x, y, IsLightColour(colour));
    else
        ColourRow(y)[x] = colour & 0x00FFFFFFu;
}

bool IsLightColour(COLORREF colour) {
    const unsigned sum = GetRValue(colour) + GetGValue(colour) + GetBValue(colour);
    return sum >= 3u * 128u;
}

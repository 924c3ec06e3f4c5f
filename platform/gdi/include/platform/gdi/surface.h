// CSurface: the pixels behind a bitmap or a screen.  A colour surface holds
// one 32-bit word per pixel in COLORREF order (0x00BBGGRR); a monochrome
// surface holds one bit per pixel, bit 7 of a byte leftmost, each row padded
// to an even number of bytes, 1 meaning white.
#ifndef PLATFORM_GDI_SURFACE_H
#define PLATFORM_GDI_SURFACE_H

#include <platform/types.h>

#include <cstdint>
#include <vector>

// The largest surface we make: callers pass sizes read from files.
inline constexpr int64_t kMaxSurfacePixels = 64LL * 1024 * 1024;
inline constexpr int kMaxSurfaceSide = 65535;

class CSurface {
public:
    enum class Format { Colour, Mono };

    CSurface() = default;
    // Returns false (leaving the surface empty) when the size is impossible.
    bool Create(int width, int height, Format format);
    static bool SizeAllowed(int width, int height);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    Format GetFormat() const { return m_format; }
    bool IsMono() const { return m_format == Format::Mono; }
    bool Empty() const { return m_nWidth == 0 || m_nHeight == 0; }
    int MonoStride() const { return m_nStride; }

    uint32_t* ColourRow(int y) { return m_colour.data() + static_cast<size_t>(y) * static_cast<size_t>(m_nWidth); }
    const uint32_t* ColourRow(int y) const { return m_colour.data() + static_cast<size_t>(y) * static_cast<size_t>(m_nWidth); }
    uint8_t* MonoRow(int y) { return m_bits.data() + static_cast<size_t>(y) * static_cast<size_t>(m_nStride); }
    const uint8_t* MonoRow(int y) const { return m_bits.data() + static_cast<size_t>(y) * static_cast<size_t>(m_nStride); }

    bool MonoBit(int x, int y) const { return (MonoRow(y)[x >> 3] >> (7 - (x & 7))) & 1; }
    void SetMonoBit(int x, int y, bool white);

    // The pixel as a colour (monochrome pixels read as black or white).
    COLORREF Pixel(int x, int y) const;
    // Stores a colour; a monochrome surface keeps white only for light colours.
    void SetPixel(int x, int y, COLORREF colour);
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight; }

    std::vector<uint8_t>& MonoBits() { return m_bits; }
    const std::vector<uint8_t>& MonoBits() const { return m_bits; }
    std::vector<uint32_t>& ColourPixels() { return m_colour; }
    const std::vector<uint32_t>& ColourPixels() const { return m_colour; }

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nStride = 0;
    Format m_format = Format::Colour;
    std::vector<uint32_t> m_colour;
    std::vector<uint8_t> m_bits;
};

// Colour to monochrome for colours that have no source context to compare
// with (brushes, pens, DIB colours): light colours become white.
bool IsLightColour(COLORREF colour);

#endif

// Renders characters of a TrueType (or collection) font into 24 x 24
// monochrome cells with FreeType, without anti-aliasing.
#ifndef TOOLS_MKFONTS_TRUETYPE_RASTER_H
#define TOOLS_MKFONTS_TRUETYPE_RASTER_H

#include <array>
#include <cstdint>
#include <string>

// 24 rows, top first; bit 23 of each row is the leftmost pixel.
using Cell24 = std::array<uint32_t, 24>;

class CTrueTypeRaster {
public:
    CTrueTypeRaster() = default;
    ~CTrueTypeRaster();
    CTrueTypeRaster(const CTrueTypeRaster&) = delete;
    CTrueTypeRaster& operator=(const CTrueTypeRaster&) = delete;

    // Opens face 0 of the file at 24 pixels; false with *error set.
    bool Open(const std::string& path, std::string* error);

    // Renders the code point; false when the font has no glyph for it (the
    // cell is then blank).
    bool Render(char32_t codePoint, Cell24* cell) const;

private:
    void* m_pLibrary = nullptr;  // FT_Library, kept opaque to users
    void* m_pFace = nullptr;     // FT_Face
    int m_nBaseline = 0;         // cell row of the baseline
};

#endif

#include "truetype_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace {

constexpr int kCell = 24;

}  // namespace

CTrueTypeRaster::~CTrueTypeRaster() {
    if (m_pFace) FT_Done_Face(static_cast<FT_Face>(m_pFace));
    if (m_pLibrary) FT_Done_FreeType(static_cast<FT_Library>(m_pLibrary));
}

bool CTrueTypeRaster::Open(const std::string& path, std::string* error) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        *error = "cannot start FreeType";
        return false;
    }
    m_pLibrary = library;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        *error = "cannot open font " + path;
        return false;
    }
    m_pFace = face;
    if (FT_Set_Pixel_Sizes(face, 0, kCell) != 0) {
        *error = "font " + path + " cannot be scaled to 24 pixels";
        return false;
    }
    // Ideographs fill the em square, which sits about one eighth below the
    // baseline; the font's ascender includes line spacing and would push
    // them out of the top of the cell.
    m_nBaseline = kCell * 7 / 8;
    return true;
}

bool CTrueTypeRaster::Render(char32_t codePoint, Cell24* cell) const {
    cell->fill(0);
    auto face = static_cast<FT_Face>(m_pFace);
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (index == 0) return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return false;
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    // Keep the glyph inside the cell: a glyph that would stick out is moved
    // in rather than cut.
    const int left = std::clamp(slot->bitmap_left, 0, std::max(0, kCell - width));
    const int top = std::clamp(m_nBaseline - slot->bitmap_top, 0, std::max(0, kCell - height));
    for (int y = 0; y < height && top + y < kCell; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
        for (int x = 0; x < width && left + x < kCell; ++x) {
            if (row[x / 8] & (0x80 >> (x % 8))) (*cell)[static_cast<size_t>(top + y)] |= 1u << (kCell - 1 - (left + x));
        }
    }
    return true;
}

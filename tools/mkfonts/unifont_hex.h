// Reads GNU Unifont's .hex form: one glyph a line, "XXXX:" and 32 hex digits
// for an 8 x 16 glyph or 64 for a 16 x 16 glyph, rows top first.
#ifndef TOOLS_MKFONTS_UNIFONT_HEX_H
#define TOOLS_MKFONTS_UNIFONT_HEX_H

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

struct UnifontGlyph {
    int width = 0;                    // 8 or 16
    std::array<uint16_t, 16> rows{};  // bit 15 is the leftmost pixel
};

class CUnifontHex {
public:
    // Loads the whole file; false with *error set on a missing file or a
    // malformed line.
    bool Load(const std::string& path, std::string* error);

    // The glyph of the code point, or null when the font has none.
    const UnifontGlyph* Find(char32_t codePoint) const;

private:
    std::unordered_map<char32_t, UnifontGlyph> m_mapGlyphs;
};

#endif

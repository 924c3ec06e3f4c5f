/*
 * Turns a text of glyph lines into a map from code point to bitmap, which Find then searches. Load
 * splits each line at its colon and cuts the digits into sixteen rows, bringing both glyph widths
 * to one 16-bit form. It stops at the first bad line, and glyphs stored before that line stay in
 * the map.
 */
#include "unifont_hex.h"

#include <charconv>
#include <fstream>

namespace {

bool ParseHex(std::string_view text, unsigned long* value) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value, 16);
    // The end test refuses trailing characters: "1G" parses as 1 but stops at the G, so it is not
    // accepted.
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool CUnifontHex::Load(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const size_t colon = line.find(':');
        unsigned long codePoint = 0;
        const std::string_view digits = colon == std::string::npos ? std::string_view() : std::string_view(line).substr(colon + 1);
        if (colon == std::string::npos || !ParseHex(std::string_view(line).substr(0, colon), &codePoint) ||
            codePoint > 0x10FFFF || (digits.size() != 32 && digits.size() != 64)) {
            *error = path + ":" + std::to_string(lineNumber) + ": not a glyph line";
            return false;
        }
        UnifontGlyph glyph;
        glyph.width = digits.size() == 32 ? 8 : 16;
        // Two digits a row for a narrow glyph (32 / 16), four for a wide one (64 / 16).
        const size_t perRow = digits.size() / 16;
        for (size_t row = 0; row < 16; ++row) {
            unsigned long bits = 0;
            if (!ParseHex(digits.substr(row * perRow, perRow), &bits)) {
                *error = path + ":" + std::to_string(lineNumber) + ": bad hex digits";
                return false;
            }
            // A narrow row moves to the high byte, so "18" becomes 0x1800 and bit 15 is leftmost
            // for both widths.
            glyph.rows[row] = static_cast<uint16_t>(glyph.width == 8 ? bits << 8 : bits);
        }
        m_mapGlyphs[static_cast<char32_t>(codePoint)] = glyph;
    }
    return true;
}

const UnifontGlyph* CUnifontHex::Find(char32_t codePoint) const {
    const auto it = m_mapGlyphs.find(codePoint);
    return it == m_mapGlyphs.end() ? nullptr : &it->second;
}

#include "chinese/fonts/font_files.h"

#include <platform/kernel/files.h>

#include "chinese/fonts/font_format.h"

namespace {

HFILE s_hHanzi16 = HFILE_ERROR;
HFILE s_hAscii = HFILE_ERROR;
BOOL s_bHanzi24Available = FALSE;

// The number of bytes read at offset; 0 for an invalid handle or an error.
UINT ReadGlyphBytes(HFILE file, LONG offset, BYTE* buffer, UINT count) {
    if (file == HFILE_ERROR) return 0;
    const UINT got = _lreadat(file, offset, buffer, count);
    if (got == static_cast<UINT>(HFILE_ERROR) || got > count) return 0;
    return got;
}

void CloseHandle(HFILE* file) {
    if (*file != HFILE_ERROR) _lclose(*file);
    *file = HFILE_ERROR;
}

// Converts the stored columns of a 24-dot glyph into prepared rows: pixel
// (y, x) is ink when bit 7 - y % 8 of stored byte 3 * x + y / 8 is set.  Only
// the pixels of bytes actually read are written.
void PrepareHanzi24(const BYTE* stored, UINT got, BYTE* out) {
    constexpr UINT kStride = fontfile::kHanzi24PreparedBytes / 24;
    for (UINT k = 0; k < got; ++k) {
        const UINT x = k / 3;
        const UINT top = (k % 3) * 8;
        const BYTE column = stored[k];
        const auto mask = static_cast<BYTE>(0x80u >> (x % 8));
        for (UINT bit = 0; bit < 8; ++bit) {
            BYTE& target = out[(top + bit) * kStride + x / 8];
            const bool ink = (column & (0x80u >> bit)) != 0;
            target = static_cast<BYTE>(ink ? (target & ~mask) : (target | mask));
        }
    }
}

}  // namespace

void OpenFontFiles() {
    CloseFontFiles();
    s_hHanzi16 = _lopen(fontfile::kHanzi16Name, static_cast<int>(OF_READ));
    if (s_hHanzi16 == HFILE_ERROR) s_hHanzi16 = _lopen(fontfile::kHanzi16AltName, static_cast<int>(OF_READ));
    s_hAscii = _lopen(fontfile::kAsciiName, static_cast<int>(OF_READ));
}

void CloseFontFiles() {
    CloseHandle(&s_hHanzi16);
    CloseHandle(&s_hAscii);
}

BOOL ReadHanzi16(const BYTE* code, WORD length, BYTE* out, BOOL bottomUp) {
    if (length != 2) return FALSE;
    BYTE stored[fontfile::kHanzi16GlyphBytes];
    const UINT got = ReadGlyphBytes(s_hHanzi16, fontfile::Hanzi16Offset(code[0], code[1]), stored, sizeof stored);
    for (UINT i = 0; i < got; ++i) {
        const UINT row = i / 2;
        const UINT target = (bottomUp ? 15 - row : row) * 2 + i % 2;
        out[target] = static_cast<BYTE>(~stored[i]);
    }
    return TRUE;
}

BOOL ReadHanzi24(const BYTE* code, WORD length, BYTE* out) {
    const HFILE file = _lopen(fontfile::kHanzi24Name, static_cast<int>(OF_READ));
    if (file == HFILE_ERROR) return FALSE;
    if (length != 2) {
        _lclose(file);
        return FALSE;
    }
    BYTE stored[fontfile::kHanzi24GlyphBytes];
    const UINT got = ReadGlyphBytes(file, fontfile::Hanzi24Offset(code[0], code[1]), stored, sizeof stored);
    _lclose(file);
    PrepareHanzi24(stored, got, out);
    return TRUE;
}

BOOL ReadAsciiGlyphs(const BYTE* text, WORD n, BYTE* out, int pad, BOOL bottomUp) {
    const UINT stride = static_cast<UINT>(n) + (pad != 0 ? 1u : 0u);
    BYTE stored[fontfile::kAsciiGlyphBytes];
    for (UINT i = 0; i < n; ++i) {
        const UINT got = ReadGlyphBytes(s_hAscii, fontfile::AsciiOffset(text[i]), stored, sizeof stored);
        for (UINT row = 0; row < got; ++row) {
            const UINT target = bottomUp ? 15 - row : row;
            out[target * stride + i] = static_cast<BYTE>(~stored[row]);
        }
    }
    return TRUE;
}

BOOL CheckHanzi24Available() {
    OFSTRUCT info;
    s_bHanzi24Available = OpenFile(fontfile::kHanzi24Name, &info, OF_EXIST) != HFILE_ERROR ? TRUE : FALSE;
    return s_bHanzi24Available;
}

BOOL IsHanzi24Available() { return s_bHanzi24Available; }

#include "chinese/fonts/font_files.h"

#include <platform/kernel/files.h>

#include <cstdint>

#include "chinese/fonts/font_format.h"

namespace {

HFILE OpenReadOnly(LPCSTR name) { return _lopen(name, static_cast<int>(OF_READ)); }

FontFileOpenFn s_open = OpenReadOnly;
HFILE s_hHanzi16 = HFILE_ERROR;
HFILE s_hAscii = HFILE_ERROR;

// The 24-dot file is looked for once, at its first use after OpenFontFiles
// (or at the start): found, it stays open; missing, it is not looked for
// again, since each look is a search of every folder of the search path.
//   Unknown --first use--> Open | Missing;  Open/Close --> Unknown.
enum class Hanzi24State { Unknown, Open, Missing };
Hanzi24State s_hanzi24State = Hanzi24State::Unknown;
HFILE s_hHanzi24 = HFILE_ERROR;

BOOL DecideHanzi24() {
    if (s_hanzi24State == Hanzi24State::Unknown) {
        s_hHanzi24 = s_open(fontfile::kHanzi24Name);
        s_hanzi24State = s_hHanzi24 == HFILE_ERROR ? Hanzi24State::Missing : Hanzi24State::Open;
    }
    return s_hanzi24State == Hanzi24State::Open ? TRUE : FALSE;
}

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
// Transposes an 8 x 8 block of bits: bit 7 - i of in[j] becomes bit 7 - j
// of out[i].
void Transpose8(const BYTE* in, UINT inStep, BYTE* out, UINT outStep) {
    uint64_t x = 0;
    for (UINT j = 0; j < 8; ++j) x = (x << 8) | in[j * inStep];
    uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
    x = x ^ t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
    x = x ^ t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
    x = x ^ t ^ (t << 28);
    for (UINT i = 0; i < 8; ++i) out[i * outStep] = static_cast<BYTE>(~(x >> (56 - 8 * i)));
}

void PrepareHanzi24(const BYTE* stored, UINT got, BYTE* out) {
    constexpr UINT kStride = fontfile::kHanzi24PreparedBytes / 24;
    if (got == fontfile::kHanzi24GlyphBytes) {
        // A whole glyph, the usual case, as nine 8 x 8 blocks: columns
        // 8 * c .. 8 * c + 7 of pixel rows 8 * r .. 8 * r + 7.
        for (UINT c = 0; c < 3; ++c)
            for (UINT r = 0; r < 3; ++r) Transpose8(stored + 24 * c + r, 3, out + 8 * r * kStride + c, kStride);
        return;
    }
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

void SetFontFileOpener(FontFileOpenFn open) { s_open = open != nullptr ? open : OpenReadOnly; }

void OpenFontFiles() {
    CloseFontFiles();
    s_hHanzi16 = s_open(fontfile::kHanzi16Name);
    if (s_hHanzi16 == HFILE_ERROR) s_hHanzi16 = s_open(fontfile::kHanzi16AltName);
    s_hAscii = s_open(fontfile::kAsciiName);
}

void CloseFontFiles() {
    CloseHandle(&s_hHanzi16);
    CloseHandle(&s_hAscii);
    CloseHandle(&s_hHanzi24);
    s_hanzi24State = Hanzi24State::Unknown;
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
    if (!DecideHanzi24() || length != 2) return FALSE;
    BYTE stored[fontfile::kHanzi24GlyphBytes];
    const UINT got = ReadGlyphBytes(s_hHanzi24, fontfile::Hanzi24Offset(code[0], code[1]), stored, sizeof stored);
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

BOOL CheckHanzi24Available() { return DecideHanzi24(); }

BOOL IsHanzi24Available() { return s_hanzi24State == Hanzi24State::Open ? TRUE : FALSE; }

void SetHanzi24Decision(BOOL available) {
    CloseHandle(&s_hHanzi24);
    s_hanzi24State = available != FALSE ? Hanzi24State::Open : Hanzi24State::Missing;
}

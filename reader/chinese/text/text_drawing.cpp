#include "chinese/text/text_drawing.h"

#include "chinese/fonts/font_files.h"
#include "chinese/fonts/font_format.h"

#include <platform/gdi/gdi.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kRunEndColour = RGB(0, 0, 0);
constexpr int kTabStop = 32;
constexpr BYTE kBlankGlyphByte = 0xFF;  // prepared glyphs: 1 bits are paper

// A word of simple drawing is copied in strips of at most this many bytes:
// a single strip of a very long word would be wider than any bitmap may be.
// Strips start at whole cells, so the picture is the same as in one piece.
constexpr int kMaxStripBytes = 4096;

// Puts a NUL at text[length] while drawing and the saved byte back after.
class CTerminatedText {
public:
    CTerminatedText(LPSTR text, int length) : m_pEnd(text + length), m_saved(*m_pEnd) { *m_pEnd = '\0'; }
    ~CTerminatedText() { *m_pEnd = m_saved; }
    CTerminatedText(const CTerminatedText&) = delete;
    CTerminatedText& operator=(const CTerminatedText&) = delete;

private:
    char* m_pEnd;
    char m_saved;
};

// The column range of a run, and whether a unit lies in it.
struct RunRange {
    explicit RunRange(TextRunAttr run)
        : active(run != 0), first(textrun::First(run)), last(textrun::Last(run)), end(textrun::End(run)) {}

    // A single-byte unit that starts inside the range and reaches past its
    // end is cut at the end, so the rest is drawn plain.
    int Cut(int pos, int n) const { return active && first <= pos && pos < end && end < pos + n ? end - pos : n; }
    bool Contains(int pos, int n) const { return first <= pos && pos + n <= end; }

    bool active;
    int first;
    int last;
    int end;
};

// x + 1 raised to the next multiple of 32 (from below for negative x too).
int NextTabStop(int x) {
    const int moved = x + 1;
    const int over = ((moved % kTabStop) + kTabStop) % kTabStop;
    return over == 0 ? moved : moved + kTabStop - over;
}

bool IsTab(LPCSTR unit, int n) { return n == 1 && unit[0] == '\t'; }

const BYTE* Bytes(LPCSTR text) { return reinterpret_cast<const BYTE*>(text); }

// Copies the monochrome image bits (rows of bitmapWidth / 8 bytes, an even
// number) from (0, 0, sourceWidth, sourceHeight) onto (x, y, width, height)
// of dc with rop: 0 bits take dc's text colour, 1 bits its background.
void CopyGlyphBits(HDC dc, const BYTE* bits, int bitmapWidth, int bitmapHeight, int sourceWidth, int sourceHeight,
                   int x, int y, int width, int height, DWORD rop) {
    HBITMAP bitmap = CreateBitmap(bitmapWidth, bitmapHeight, 1, 1, bits);
    if (bitmap == nullptr) return;
    HDC memory = CreateCompatibleDC(dc);
    if (memory != nullptr) {
        HBITMAP previous = SelectObject(memory, bitmap);
        SetStretchBltMode(dc, WHITEONBLACK);
        StretchBlt(dc, x, y, width, height, memory, 0, 0, sourceWidth, sourceHeight, rop);
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    DeleteObject(bitmap);
}

// One double-byte character of full drawing; returns its advance.
int DrawHanzi(HDC dc, int x, int y, LPCSTR code, int level, DWORD rop, bool underline) {
    // A glyph that cannot be read stays blank.
    BYTE glyph[fontfile::kHanzi24PreparedBytes];
    std::memset(glyph, kBlankGlyphByte, sizeof glyph);
    if (level == kTextLevel24) {
        ReadHanzi24(Bytes(code), 2, glyph);
        if (underline) glyph[92] = glyph[93] = glyph[94] = 0;  // the glyph part of the bottom row
        CopyGlyphBits(dc, glyph, 32, 24, 24, 24, x, y, 24, 24, rop);
        return 24;
    }
    ReadHanzi16(Bytes(code), 2, glyph, FALSE);
    if (underline) glyph[30] = glyph[31] = 0;
    CopyGlyphBits(dc, glyph, 16, 16, 16, 16, x, y, 16, 16, rop);
    return 16;
}

// Reads the glyphs of n bytes of a run of simple drawing into a strip of
// (n + pad) * 8 by 16 pixels: a double-byte character from the 16-dot font,
// anything else from the ASCII font.
std::vector<BYTE> ReadStrip(LPCSTR unit, int n, bool doubleByte, BOOL bottomUp) {
    const int pad = n % 2;
    std::vector<BYTE> strip(static_cast<size_t>(n + pad) * 16, kBlankGlyphByte);
    if (doubleByte) ReadHanzi16(Bytes(unit), 2, strip.data(), bottomUp);
    else ReadAsciiGlyphs(Bytes(unit), static_cast<WORD>(n), strip.data(), pad, bottomUp);
    return strip;
}

// Walks the runs of simple drawing, a long word in strips, calling
// draw(unit, n, doubleByte) for each.
template <class Draw>
void ForEachSimpleStrip(LPCSTR text, Draw draw) {
    int pos = 0;
    WORD state = 0;
    for (;;) {
        const int n = NextTextRun(text + pos, &state);
        if (n == 0) break;
        const bool doubleByte = state == 1;
        for (int done = 0; done < n;) {
            const int piece = doubleByte ? n : std::min(n - done, kMaxStripBytes);
            draw(text + pos + done, piece, doubleByte);
            done += piece;
        }
        pos += n;
    }
}

// The width of n bytes through the font a single-byte unit is drawn with.
int FontExtent(HDC dc, const TextFonts& fonts, int level, TextRunAttr run, bool styled, LPCSTR unit, int n) {
    bool made = false;
    HFONT font = ChooseRunFont(fonts, level, run, styled, &made);
    HFONT previous = SelectObject(dc, font);
    SIZE size;
    GetTextExtentPoint(dc, unit, n, &size);
    SelectObject(dc, previous);
    if (made) DeleteObject(font);
    return size.cx;
}

// The bytes of text a measure works on: the first length (-1: all) up to a
// NUL, never read past it.
std::string PrivateCopy(LPCSTR text, int length) {
    if (text == nullptr || length < -1) return {};
    const size_t n = length == -1 ? std::strlen(text) : strnlen(text, static_cast<size_t>(length));
    return std::string(text, n);
}

}  // namespace

BOOL DrawTextRuns(HDC dc, int x, int y, LPSTR text, int length, int level, DWORD rop, TextRunAttr run,
                  const TextFonts* fonts) {
    if (length <= 0 || text == nullptr) return FALSE;
    const TextFonts& levelFonts = fonts != nullptr ? *fonts : SharedTextFonts();
    const CTerminatedText terminated(text, length);
    const RunRange range(run);
    const bool styled = textrun::HasStyle(run);
    const bool underline = textrun::IsUnderline(run);
    bool colourOn = false;
    SetBkMode(dc, TRANSPARENT);

    int pos = 0;
    WORD state = 0;
    for (;;) {
        int n = NextTextRun(text + pos, &state);
        if (n == 0) break;
        if (IsTab(text + pos, n)) {
            x = NextTabStop(x);
            pos += n;
            continue;
        }
        // The colour switches only at unit starts: a run that begins inside a
        // word takes effect from the next unit, and the unit that starts at
        // the last column is still coloured.
        if (range.active && pos >= range.first) {
            if (pos <= range.last && !colourOn) {
                const BYTE code = textrun::ColourCode(run);
                if (textrun::SetsColour(code)) {
                    SetTextColor(dc, textrun::HighlightColour(code));
                    colourOn = true;
                }
            } else if (pos > range.last && colourOn) {
                SetTextColor(dc, kRunEndColour);
                colourOn = false;
            }
        }
        if (state == 1) {
            x += DrawHanzi(dc, x, y, text + pos, level, rop, underline && range.Contains(pos, n));
            pos += n;
            continue;
        }
        // Words and single control bytes go through the font.
        n = range.Cut(pos, n);
        bool made = false;
        HFONT font = ChooseRunFont(levelFonts, level, run, styled && range.Contains(pos, n), &made);
        HFONT previous = SelectObject(dc, font);
        TextOut(dc, x, y, text + pos, n);
        SIZE size;
        GetTextExtentPoint(dc, text + pos, n, &size);
        x += size.cx;
        SelectObject(dc, previous);
        if (made) DeleteObject(font);
        pos += n;
    }
    if (colourOn) SetTextColor(dc, kRunEndColour);
    return TRUE;
}

BOOL DrawTextSimple(HDC dc, int x, int y, LPSTR text, int length, int level, DWORD rop) {
    if (length <= 0 || text == nullptr) return FALSE;
    const CTerminatedText terminated(text, length);
    const int size = TextCellHeight(level);
    ForEachSimpleStrip(text, [&](LPCSTR unit, int n, bool doubleByte) {
        const int pad = n % 2;
        const std::vector<BYTE> strip = ReadStrip(unit, n, doubleByte, FALSE);
        const int width = n * size / 2;
        CopyGlyphBits(dc, strip.data(), (n + pad) * 8, 16, n * 8, 16, x, y, width, size, rop);
        x += width;
    });
    return TRUE;
}

BOOL DrawTextScaled(HDC dc, int x, int y, LPCSTR text, int length, int scale, BOOL bottomUp) {
    if (text == nullptr || length <= 0) return TRUE;
    const std::string copy = PrivateCopy(text, length);
    const int64_t height = static_cast<int64_t>(scale) * 16 / 10;
    const auto clamp = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
    ForEachSimpleStrip(copy.c_str(), [&](LPCSTR unit, int n, bool doubleByte) {
        const int pad = n % 2;
        const std::vector<BYTE> strip = ReadStrip(unit, n, doubleByte, bottomUp);
        const int width = clamp(static_cast<int64_t>(scale) * n * 16 / 20);
        CopyGlyphBits(dc, strip.data(), (n + pad) * 8, 16, n * 8, 16, x, y, width, clamp(height), SRCAND);
        x = clamp(static_cast<int64_t>(x) + width);
    });
    return TRUE;
}

void DrawListItem(const DRAWITEMSTRUCT* item) {
    if (item == nullptr) return;
    HDC dc = item->hDC;
    const bool empty = item->itemID == static_cast<UINT>(-1);
    if (!empty && (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0) {
        const bool selected = (item->itemState & ODS_SELECTED) != 0;
        const COLORREF background = GetSysColor(selected ? COLOR_ACTIVECAPTION : COLOR_WINDOW);
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_LEFT | TA_TOP);
        SetBkColor(dc, background);
        SetTextColor(dc, GetSysColor(selected ? COLOR_WINDOW : COLOR_WINDOWTEXT));
        HBRUSH brush = CreateSolidBrush(background);
        FillRect(dc, &item->rcItem, brush);
        DeleteObject(brush);
        // The list owns the text; it is only borrowed here, and its NUL is
        // where simple drawing puts one.
        auto* text = reinterpret_cast<char*>(item->itemData);
        if (text != nullptr)
            DrawTextSimple(dc, item->rcItem.left, item->rcItem.top, text, static_cast<int>(std::strlen(text)),
                           kTextLevel16, SRCCOPY);
    }
    if (empty || (item->itemAction & ODA_FOCUS) != 0) {
        const bool focused = (item->itemState & ODS_FOCUS) != 0;
        HBRUSH brush = focused ? GetStockBrush(GRAY_BRUSH) : CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        FrameRect(dc, &item->rcItem, brush);
        if (!focused) DeleteObject(brush);
    }
}

int MeasureText(HDC dc, LPCSTR text, int length, int level, TextRunAttr run, BOOL simple, const TextFonts* fonts) {
    const std::string copy = PrivateCopy(text, length);
    const TextFonts& levelFonts = fonts != nullptr ? *fonts : SharedTextFonts();
    const RunRange range(run);
    const bool styled = textrun::HasStyle(run);
    const int cell = TextCellWidth(level);
    const char* s = copy.c_str();
    int width = 0;
    int pos = 0;
    WORD state = 0;
    for (;;) {
        int n = NextTextRun(s + pos, &state);
        if (n == 0) break;
        if (IsTab(s + pos, n)) {
            width = NextTabStop(width);
        } else if (state == 1 || simple) {
            width += n * cell;
        } else {
            n = range.Cut(pos, n);
            width += FontExtent(dc, levelFonts, level, run, styled && range.Contains(pos, n), s + pos, n);
        }
        pos += n;
    }
    return width;
}

// The width of every prefix is the width of the whole units before its end
// plus the width of the cut unit at its end, measured as MeasureText would
// measure that prefix on its own.  So each prefix costs one extent of a part
// of a word instead of a measure of everything before it.
int FitText(HDC dc, LPCSTR text, int width, int level, BOOL simple, const TextFonts* fonts) {
    if (width == 0 || text == nullptr) return 0;
    const TextFonts& levelFonts = fonts != nullptr ? *fonts : SharedTextFonts();
    const int cell = TextCellWidth(level);
    int before = 0;  // the width of the units before pos
    int pos = 0;
    WORD state = 0;
    for (;;) {
        const int n = NextTextRun(text + pos, &state);
        if (n == 0) return pos;
        const bool tab = IsTab(text + pos, n);
        int prefixWidth = before;
        for (int k = 1; k <= n; ++k) {
            if (tab) prefixWidth = NextTabStop(before);
            else if (simple) prefixWidth = before + k * cell;
            // Half a double-byte character is a lone single byte of the font.
            else if (state == 1 && k == 2) prefixWidth = before + 2 * cell;
            else prefixWidth = before + FontExtent(dc, levelFonts, level, 0, false, text + pos, k);
            if (prefixWidth > width) return pos + k - 1;
        }
        before = prefixWidth;
        pos += n;
    }
}

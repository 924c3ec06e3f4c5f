/*
 * Draws and measures text that mixes single-byte Windows-1252 characters with double-byte GB2312
 * pairs. The public calls get a font from FontOf, and RunWidth and the drawing loops both walk the
 * bytes with NextGlyph, so measured and drawn widths agree. TextOut draws one run at an aligned
 * point; DrawText first cleans the text with Prepare, splits it with BreakLines and then draws
 * line by line. Both end in DrawRun, which works in surface units, while results handed back to
 * callers are converted to logical units.
 */
#include <platform/gdi/text.h>

#include <platform/gdi/dc.h>

#include "font_cache.h"
#include "printer_device.h"
#include "raster.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

CFontInstance* FontOf(const DeviceContext& dc) {
    if (dc.font == nullptr) return nullptr;
    const int h = dc.font->logFont.lfHeight;
    // The sign of lfHeight selects between cell height and character height, so the length is
    // converted as a positive number and the sign put back afterwards.
    const int device = h < 0 ? -LengthToDeviceY(dc, -h) : LengthToDeviceY(dc, h);
    return RealizeFont(dc.font->logFont, device);
}

// The length in bytes of the character at text[i] of a run of length
// bytes: 2 for a GB2312 pair wholly inside the run, else 1 (a Windows-1252
// byte, also a lead byte the run cuts off or one not followed by a trail).
int CharLength(LPCSTR text, int length, int i) {
    return i + 1 < length && IsPairByte(static_cast<unsigned char>(text[i])) &&
                   IsPairByte(static_cast<unsigned char>(text[i + 1]))
               ? 2
               : 1;
}

// The glyph of the character at text[i]; i moves past it.
const GlyphImage& NextGlyph(CFontInstance& font, LPCSTR text, int length, int& i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (CharLength(text, length, i) == 2) {
        const auto trail = static_cast<unsigned char>(text[i + 1]);
        i += 2;
        return font.PairGlyph(b, trail);
    }
    ++i;
    return font.ByteGlyph(b);
}

// Adds up the advances in surface units; an empty run is 0 wide, and text is then not read at all.
int RunWidth(CFontInstance& font, LPCSTR text, int length) {
    int width = 0;
    for (int i = 0; i < length;) width += NextGlyph(font, text, length, i).advance;
    return width;
}

void DrawGlyph(CSurface& s, const RECT& clip, const GlyphImage& g, int penX, int baseline, uint32_t colour) {
    const int x0 = penX + g.left;
    const int y0 = baseline - g.top;
    // The glyph box is cut to the clip first, so the inner loop needs no bounds test. Bits are
    // still looked up relative to x0 and y0, which keeps a partly hidden glyph in place.
    const int yBegin = std::max(y0, static_cast<int>(clip.top));
    const int yEnd = std::min(y0 + g.rows, static_cast<int>(clip.bottom));
    const int xBegin = std::max(x0, static_cast<int>(clip.left));
    const int xEnd = std::min(x0 + g.width, static_cast<int>(clip.right));
    const bool white = IsLightColour(colour);
    for (int y = yBegin; y < yEnd; ++y) {
        const uint8_t* row = g.bits.data() + static_cast<size_t>(y - y0) * static_cast<size_t>(g.pitch);
        for (int x = xBegin; x < xEnd; ++x) {
            const int gx = x - x0;
            // Bits are packed with the leftmost pixel highest: gx = 10 reads bit 5 of byte 1. A
            // clear bit leaves the surface as it was, so the background has to be painted
            // beforehand.
            if (((row[gx >> 3] >> (7 - (gx & 7))) & 1) == 0) continue;
            if (s.IsMono()) s.SetMonoBit(x, y, white);
            else s.ColourRow(y)[x] = colour;
        }
    }
}

void FillSolid(DeviceContext& dc, const RECT& r, COLORREF colour) {
    // A temporary brush on the stack, never registered; it is only needed while RasterBlit runs.
    BrushObject brush;
    brush.colour = colour;
    RasterBlit(dc, r, nullptr, &brush, PATCOPY);
}

// Draws at a surface point already adjusted for alignment: (left, top)
// is the top left of the text's cell.
void DrawRun(DeviceContext& dc, CFontInstance& font, int left, int top, LPCSTR text, int length, int width) {
    // The background goes first, or it would cover the glyphs. It spans the width passed in, which
    // must be the RunWidth of this same text for the box and the lines below to match the
    // characters.
    if (dc.bkMode == OPAQUE) FillSolid(dc, RECT{left, top, left + width, top + font.Height()}, ResolveColour(dc, dc.bkColour));
    const RECT clip = EffectiveClip(dc);
    const uint32_t colour = ResolveColour(dc, dc.textColour);
    const int baseline = top + font.Ascent();
    int pen = left;
    if (dc.printer != nullptr) {
        // A page gets the glyphs' outlines with the characters they stand
        // for, so its text stays text.
        std::vector<PlacedGlyph> placed;
        placed.reserve(static_cast<size_t>(length));
        for (int i = 0; i < length;) {
            const auto b = static_cast<unsigned char>(text[i]);
            // The character code is worked out before NextGlyph is called, because that call moves
            // i past the character.
            const char32_t c = CharLength(text, length, i) == 2
                                   ? Gb2312PairToUnicode(b, static_cast<unsigned char>(text[i + 1]))
                                   : Windows1252ToUnicode(b);
            const GlyphImage& g = NextGlyph(font, text, length, i);
            // Only the glyph's address is kept, so the references returned by NextGlyph must stay
            // valid until PrinterGlyphs has run.
            placed.push_back(PlacedGlyph{&g, pen, c});
            pen += g.advance;
        }
        PrinterGlyphs(dc, font, placed, baseline);
    } else {
        for (int i = 0; i < length;) {
            const GlyphImage& g = NextGlyph(font, text, length, i);
            DrawGlyph(*dc.surface, clip, g, pen, baseline, colour);
            pen += g.advance;
        }
    }
    const LOGFONT& lf = dc.font->logFont;
    // Underline and strikeout are solid bars over the whole run, drawn after the glyphs. The
    // strikeout sits a third of the ascent above the baseline: 4 pixels up for an ascent of 12.
    if (lf.lfUnderline != 0) {
        const int y = baseline + font.UnderlineOffset();
        FillSolid(dc, RECT{left, y, left + width, y + font.UnderlineThickness()}, colour);
    }
    if (lf.lfStrikeOut != 0) {
        const int y = baseline - font.Ascent() / 3;
        FillSolid(dc, RECT{left, y, left + width, y + font.UnderlineThickness()}, colour);
    }
}

}  // namespace

HFONT CreateFontIndirect(const LOGFONT* logFont) {
    if (logFont == nullptr) return nullptr;
    auto* font = new FontObject;
    font->logFont = *logFont;
    // Forces a terminator, since the caller's array may be filled to its last character.
    font->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    RegisterObject(font);
    return ToHandle<HFONT>(font);
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int length) {
    DeviceContext* dc = DcFromHandle(hdc);
    // A null text is accepted as long as the length is 0.
    if (dc == nullptr || (dc->surface == nullptr && dc->printer == nullptr) || (text == nullptr && length > 0) ||
        length < 0)
        return FALSE;
    CFontInstance* font = FontOf(*dc);
    if (font == nullptr) return FALSE;
    const bool updateCp = (dc->textAlign & TA_UPDATECP) != 0;
    // With TA_UPDATECP the x and y passed in are ignored and the current position is used instead.
    if (updateCp) {
        x = dc->current.x;
        y = dc->current.y;
    }
    const POINT p = ToSurface(*dc, x, y);
    const int width = RunWidth(*font, text, length);
    int left = p.x;
    // The alignment values overlap: TA_CENTER includes the bit of TA_RIGHT, and TA_BASELINE that
    // of TA_BOTTOM. Each group must therefore be masked and compared as a whole; testing single
    // bits would take centred text for right-aligned.
    switch (dc->textAlign & TA_CENTER) {
    case TA_CENTER: left -= width / 2; break;
    case TA_RIGHT: left -= width; break;
    default: break;
    }
    int top = p.y;
    switch (dc->textAlign & TA_BASELINE) {
    case TA_BASELINE: top -= font->Ascent(); break;
    case TA_BOTTOM: top -= font->Height(); break;
    default: break;
    }
    DrawRun(*dc, *font, left, top, text, length, width);
    // The current position is in logical units, so the surface width is converted back before it
    // is added.
    if (updateCp) dc->current.x += LengthToLogicalX(*dc, width);
    return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int length, SIZE* size) {
    const DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr || size == nullptr || (text == nullptr && length > 0) || length < 0) return FALSE;
    CFontInstance* font = FontOf(*dc);
    if (font == nullptr) {
        *size = SIZE{0, 0};
        return FALSE;
    }
    *size = SIZE{LengthToLogicalX(*dc, RunWidth(*font, text, length)), LengthToLogicalY(*dc, font->Height())};
    return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int length) {
    SIZE size;
    if (!GetTextExtentPoint(hdc, text, length, &size)) return 0;
    // Width goes in the low word and height in the high word, each cut to 16 bits; 0 reports
    // failure.
    return MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy));
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
    const DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr || tm == nullptr) return FALSE;
    CFontInstance* font = FontOf(*dc);
    if (font == nullptr) return FALSE;
    const LOGFONT& lf = dc->font->logFont;
    *tm = TEXTMETRIC{};
    tm->tmHeight = LengthToLogicalY(*dc, font->Height());
    tm->tmAscent = LengthToLogicalY(*dc, font->Ascent());
    tm->tmDescent = LengthToLogicalY(*dc, font->Descent());
    tm->tmInternalLeading = LengthToLogicalY(*dc, font->InternalLeading());
    tm->tmAveCharWidth = LengthToLogicalX(*dc, font->AverageWidth());
    tm->tmMaxCharWidth = LengthToLogicalX(*dc, font->MaxWidth());
    // A weight of "don't care" is reported as normal, so the caller always sees a definite weight
    // for such a font.
    tm->tmWeight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x80;
    tm->tmBreakChar = 0x20;
    // As on the system we follow, the low bit set means variable pitch.
    const bool fixed = font->Glyph(U'i').advance == font->Glyph(U'W').advance;
    tm->tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : 1) | (fixed ? FF_MODERN : FF_SWISS));
    tm->tmCharSet = ANSI_CHARSET;
    tm->tmDigitizedAspectX = dc->dpiX;
    tm->tmDigitizedAspectY = dc->dpiY;
    return TRUE;
}

namespace {

// One output line of DrawText, with its width in surface units so that alignment need not measure
// it again.
struct Line {
    std::string text;
    int width = 0;
};

// The text as drawn: prefix ampersands removed, tabs expanded when asked.
std::string Prepare(LPCSTR text, int length, UINT format) {
    std::string out;
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '&' && (format & DT_NOPREFIX) == 0) {
            // A doubled ampersand stands for one literal ampersand and both are consumed, while a
            // single one vanishes: "&File" becomes "File" and "A&&B" becomes "A&B". Both bytes of
            // a GB2312 pair are above 0xA0, so this bytewise scan cannot mistake half a pair for
            // an ampersand or a tab.
            if (i + 1 < length && text[i + 1] == '&') out += '&', ++i;
            continue;
        }
        if (c == '\t' && (format & DT_EXPANDTABS) != 0) {
            // A tab becomes a fixed eight spaces, whatever column it stands in.
            out.append(8, ' ');
            continue;
        }
        out += c;
    }
    return out;
}

// Splits prepared text into lines with their widths. At least one line is returned, even for empty
// text; maxWidth is in surface units and matters only with DT_WORDBREAK.
std::vector<Line> BreakLines(CFontInstance& font, const std::string& text, UINT format, int maxWidth) {
    std::vector<Line> lines;
    auto width = [&](const std::string& s) { return RunWidth(font, s.data(), static_cast<int>(s.size())); };
    if ((format & DT_SINGLELINE) != 0) {
        // Line ends are dropped without a replacement, so "a\r\nb" becomes "ab".
        std::string single;
        for (char c : text)
            if (c != '\r' && c != '\n') single += c;
        lines.push_back(Line{single, width(single)});
        return lines;
    }
    size_t start = 0;
    // The comparison includes the end of the text so that a final newline yields one more, empty
    // line: "a\n" gives "a" and "".
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string para = text.substr(start, end - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if ((format & DT_WORDBREAK) == 0) {
            lines.push_back(Line{para, width(para)});
        } else {
            // Greedy breaking at spaces and on either side of a double-byte
            // character; a single-byte word wider than the box stays whole.
            // A line is a piece of the paragraph cut at character
            // boundaries, so its width is the sum of its pieces' widths.
            std::string current;
            int currentWidth = 0;
            const int spaceWidth = width(" ");
            size_t pos = 0;
            // Takes one space-separated word per pass. With a box of 50, a space of 5 and three
            // words of 20, the second word brings the line to 45; the third would make 70, so it
            // starts a new line and the space before it is dropped.
            do {
                size_t next = para.find(' ', pos);
                if (next == std::string::npos) next = para.size();
                const std::string word = para.substr(pos, next - pos);
                const int wordLength = static_cast<int>(word.size());
                // The word's pieces: each pair alone, each single-byte run whole.
                int i = 0;
                bool first = true;
                // Runs at least once, so an empty word, as between two spaces, still adds its
                // separating space to a line that has text.
                do {
                    int j = i;
                    // A single-byte run stops where a pair begins, so "ab", a pair and "c" in one
                    // word give three pieces, with a possible break between them.
                    if (j < wordLength && CharLength(word.data(), wordLength, j) == 2) {
                        j += 2;
                    } else {
                        while (j < wordLength && CharLength(word.data(), wordLength, j) == 1) ++j;
                    }
                    const std::string piece = word.substr(static_cast<size_t>(i), static_cast<size_t>(j - i));
                    const int pieceWidth = width(piece);
                    // Only the first piece of a word had a space before it, and that space is
                    // dropped at the start of a line.
                    const bool spaced = first && !current.empty();
                    const int triedWidth = currentWidth + (spaced ? spaceWidth : 0) + pieceWidth;
                    // Requiring some text on the line lets a piece wider than the box take a line
                    // of its own without an empty line being pushed before it.
                    if (!current.empty() && triedWidth > maxWidth) {
                        lines.push_back(Line{current, width(current)});
                        current = piece;
                        currentWidth = pieceWidth;
                    } else {
                        if (spaced) current += ' ';
                        current += piece;
                        currentWidth = triedWidth;
                    }
                    first = false;
                    i = j;
                } while (i < wordLength);
                pos = next + 1;
            } while (pos <= para.size());
            lines.push_back(Line{current, width(current)});
        }
        start = end + 1;
    }
    return lines;
}

}  // namespace

// Returns the height of all lines in logical units, or 0 when an argument is null or no font is
// available. A negative length means the text is zero-terminated.
int DrawText(HDC hdc, LPCSTR text, int length, RECT* rect, UINT format) {
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr || rect == nullptr || text == nullptr) return 0;
    if (length < 0) length = static_cast<int>(std::strlen(text));
    CFontInstance* font = FontOf(*dc);
    if (font == nullptr) return 0;
    const RECT box = RectToSurface(*dc, *rect);
    // The rectangle's width on entry sets where words wrap, so with DT_WORDBREAK it must be
    // meaningful even when only measuring.
    const std::vector<Line> lines = BreakLines(*font, Prepare(text, length, format), format, box.right - box.left);
    const int lineHeight = font->Height();
    const int totalHeight = lineHeight * static_cast<int>(lines.size());
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);

    if ((format & DT_CALCRECT) != 0) {
        // Measuring only: the rectangle is resized to the widest line and the total height, and
        // nothing is drawn. In MM_LOMETRIC logical y grows upwards, so the bottom lies below the
        // top by subtraction.
        rect->right = rect->left + LengthToLogicalX(*dc, widest);
        rect->bottom = rect->top + (dc->mapMode == MM_LOMETRIC ? -1 : 1) * LengthToLogicalY(*dc, totalHeight);
        return LengthToLogicalY(*dc, totalHeight);
    }

    int top = box.top;
    // Vertical placement applies to single-line text only; other text starts at the top of the
    // box. DT_VCENTER wins if DT_BOTTOM is set as well.
    if ((format & DT_SINGLELINE) != 0) {
        if ((format & DT_VCENTER) != 0) top = box.top + (box.bottom - box.top - lineHeight) / 2;
        else if ((format & DT_BOTTOM) != 0) top = box.bottom - lineHeight;
    }
    // Drawing is clipped to the box unless told otherwise.
    const bool hadClip = dc->hasClip;
    const RECT oldClip = dc->clip;
    if ((format & DT_NOCLIP) == 0) {
        // DrawRun takes its clip from the context, so the box is put there for the duration of the
        // loop. An existing clip is narrowed, never widened; without one, the context's bounds
        // serve as the starting area.
        dc->clip = hadClip ? IntersectRects(dc->clip, box) : IntersectRects(dc->bounds, box);
        dc->hasClip = true;
    }
    for (const Line& line : lines) {
        int left = box.left;
        // A line wider than the box hangs over equally on both sides: a box of 100 and a line of
        // 140 start 20 to the left of the box.
        if ((format & DT_CENTER) != 0) left = box.left + (box.right - box.left - line.width) / 2;
        else if ((format & DT_RIGHT) != 0) left = box.right - line.width;
        DrawRun(*dc, *font, left, top, line.text.data(), static_cast<int>(line.text.size()), line.width);
        top += lineHeight;
    }
    // The flag and the rectangle must both be put back, or later drawing on this context would
    // stay confined to the text box.
    dc->hasClip = hadClip;
    dc->clip = oldClip;
    return LengthToLogicalY(*dc, totalHeight);
}

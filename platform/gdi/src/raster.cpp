/*
 * Combines a rectangle of source, brush and destination pixels under a raster operation and stores
 * the result in the destination surface. RasterBlit is the way in: it hands printer contexts to
 * PrinterFill, clips the rectangle, then tries a direct path for monochrome-to-colour copies or
 * for solid brushes. What those decline goes row by row through FetchSource and FetchPattern into
 * line buffers, which CombineLine merges with the destination. Pixels are words with a zero top
 * byte throughout, and the direct paths have to give the same result as the general one.
 */
#include "raster.h"

#include "printer_device.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Each index bit holds the result for one combination of inputs, its number being pattern*4 +
// source*2 + destination. For 0x88 bits 3 and 7 are set, so the terms ~p&s&d and p&s&d are joined,
// which is s & d. Inverted operands can set the top byte, so the caller masks the result.
uint32_t ApplyRop3(uint8_t index, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t result = 0;
    for (unsigned term = 0; term < 8; ++term) {
        if (((index >> term) & 1u) == 0) continue;
        const uint32_t pp = (term & 4u) ? p : ~p;
        const uint32_t ss = (term & 2u) ? s : ~s;
        const uint32_t dd = (term & 1u) ? d : ~d;
        result |= pp & ss & dd;
    }
    return result;
}

namespace {

// Doubles as the mask of the 24 colour bits and as the "one" word of a monochrome pixel.
constexpr uint32_t kWhite = 0x00FFFFFF;

// Operands are handled in the destination's terms: colours for a colour
// surface, all-zero or all-one words for a monochrome one.
struct Operands {
    // The three buffers grow together, so the size of dst stands for all of them.
    std::vector<uint32_t> src;
    std::vector<uint32_t> pat;
    std::vector<uint32_t> dst;
};

void FetchSource(const DeviceContext& dc, const BlitSource& src, int sy, int sx, int width, uint32_t* out) {
    const CSurface& s = *src.surface;
    const bool dstMono = dc.surface->IsMono();
    if (s.IsMono()) {
        const uint8_t* row = s.MonoRow(sy);
        // Monochrome onto colour: 0 bits take the text colour, 1 bits the
        // background colour of the destination context.
        const uint32_t zero = dstMono ? 0u : ResolveColour(dc, dc.textColour) & kWhite;
        const uint32_t one = dstMono ? kWhite : ResolveColour(dc, dc.bkColour) & kWhite;
        for (int i = 0; i < width; ++i) {
            const int x = sx + i;
            out[i] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? one : zero;
        }
    } else {
        const uint32_t* row = s.ColourRow(sy) + sx;
        if (dstMono) {
            // Colour onto monochrome: the source's background colour turns
            // white, everything else black.
            const uint32_t bk = src.bkColour & kWhite;
            // Whole words are compared, so this relies on colour pixels having a zero top byte;
            // the loops that store colour rows here keep it that way.
            for (int i = 0; i < width; ++i) out[i] = (row[i] == bk) ? kWhite : 0u;
        } else {
            for (int i = 0; i < width; ++i) out[i] = row[i];
        }
    }
}

void FetchPattern(const DeviceContext& dc, const BrushObject& brush, int y, int x0, int width, uint32_t* out) {
    const bool dstMono = dc.surface->IsMono();
    if (!brush.hasPattern) {
        const COLORREF c = ResolveColour(dc, brush.colour) & kWhite;
        // A monochrome destination gets no dithering: the brush colour becomes wholly white or
        // wholly black.
        const uint32_t value = dstMono ? (IsLightColour(c) ? kWhite : 0u) : c;
        for (int i = 0; i < width; ++i) out[i] = value;
        return;
    }
    // Patterns are aligned to the surface's origin so adjacent fills join.
    const CSurface& p = brush.pattern;
    const uint32_t zero = dstMono ? 0u : ResolveColour(dc, dc.textColour) & kWhite;
    const uint32_t one = dstMono ? kWhite : ResolveColour(dc, dc.bkColour) & kWhite;
    // With a pattern 8 pixels wide, surface column 13 takes pattern column 5 wherever the fill
    // itself begins.
    const int py = y % p.Height();
    for (int i = 0; i < width; ++i) out[i] = p.MonoBit((x0 + i) % p.Width(), py) ? one : zero;
}

template <class Op>
void CombineLine(uint32_t* d, const uint32_t* s, const uint32_t* p, int width, Op op) {
    // The mask clears the top byte that inversion sets: ~0x00FF0000 is 0xFF00FFFF and is stored as
    // 0x0000FFFF.
    for (int i = 0; i < width; ++i) d[i] = op(p[i], s[i], d[i]) & kWhite;
}

// The operation is chosen once per row, so the listed codes run a loop without a branch per pixel.
// The result replaces the destination operand in d.
void CombineLine(uint8_t rop, uint32_t* d, const uint32_t* s, const uint32_t* p, int width) {
    switch (rop) {
    case 0x00: CombineLine(d, s, p, width, [](uint32_t, uint32_t, uint32_t) { return 0u; }); break;
    case 0xFF: CombineLine(d, s, p, width, [](uint32_t, uint32_t, uint32_t) { return kWhite; }); break;
    case 0xCC: CombineLine(d, s, p, width, [](uint32_t, uint32_t ss, uint32_t) { return ss; }); break;
    case 0x88: CombineLine(d, s, p, width, [](uint32_t, uint32_t ss, uint32_t dd) { return ss & dd; }); break;
    case 0xEE: CombineLine(d, s, p, width, [](uint32_t, uint32_t ss, uint32_t dd) { return ss | dd; }); break;
    case 0x66: CombineLine(d, s, p, width, [](uint32_t, uint32_t ss, uint32_t dd) { return ss ^ dd; }); break;
    case 0x33: CombineLine(d, s, p, width, [](uint32_t, uint32_t ss, uint32_t) { return ~ss; }); break;
    case 0xF0: CombineLine(d, s, p, width, [](uint32_t pp, uint32_t, uint32_t) { return pp; }); break;
    case 0x5A: CombineLine(d, s, p, width, [](uint32_t pp, uint32_t, uint32_t dd) { return pp ^ dd; }); break;
    case 0xA0: CombineLine(d, s, p, width, [](uint32_t pp, uint32_t, uint32_t dd) { return pp & dd; }); break;
    case 0x55: CombineLine(d, s, p, width, [](uint32_t, uint32_t, uint32_t dd) { return ~dd; }); break;
    default:
        // Slower, as up to eight terms are evaluated per pixel, but it covers every remaining
        // code; 0xBB, for instance, works out as ~s | d.
        CombineLine(d, s, p, width, [rop](uint32_t pp, uint32_t ss, uint32_t dd) { return ApplyRop3(rop, pp, ss, dd); });
        break;
    }
}

// For each byte of monochrome bits, a word of all ones or all zeros per
// pixel, leftmost first.
struct BitMaskTable {
    uint32_t masks[256][8];
    constexpr BitMaskTable() : masks() {
        // Byte 0xA0 yields all ones for pixels 0 and 2 and zeros for the other six.
        for (unsigned byte = 0; byte < 256; ++byte)
            for (unsigned k = 0; k < 8; ++k) masks[byte][k] = ((byte >> (7 - k)) & 1u) != 0 ? 0xFFFFFFFFu : 0u;
    }
};
constexpr BitMaskTable kBitMasks;

// Monochrome onto colour without a pattern, the path every glyph takes:
// each source bit picks the text or background colour directly.
template <class Op>
void MonoOntoColourRows(const DeviceContext& dc, const RECT& dst, const RECT& unclipped, const BlitSource& src, Op op) {
    const uint32_t zero = ResolveColour(dc, dc.textColour) & kWhite;
    // XOR with flip turns the text colour into the background colour, so a mask can select between
    // them without a branch. With text 0x000000FF and background 0x00FFFFFF, flip is 0x00FFFF00.
    const uint32_t flip = zero ^ (ResolveColour(dc, dc.bkColour) & kWhite);
    // Columns clipped off the left are skipped in the source too: a left edge moved from 10 to 13
    // starts three source pixels later.
    const int sx0 = src.x + (dst.left - unclipped.left);
    const int width = dst.right - dst.left;
    for (int y = dst.top; y < dst.bottom; ++y) {
        const uint8_t* bits = src.surface->MonoRow(src.y + (y - unclipped.top));
        uint32_t* out = dc.surface->ColourRow(y) + dst.left;
        int i = 0;
        // Only the source's alignment matters, since destination pixels are whole words.
        if ((sx0 & 7) == 0) {
            // Whole source bytes: eight pixels with fixed shifts, which the
            // compiler turns into vector code.
            for (; i + 8 <= width; i += 8) {
                const uint32_t* masks = kBitMasks.masks[bits[(sx0 + i) >> 3]];
                for (int k = 0; k < 8; ++k) out[i + k] = op(zero ^ (flip & masks[k]), out[i + k]) & kWhite;
            }
        }
        // Finishes the last pixels of an aligned row, three for a width of 19, or does the whole
        // row when the source starts inside a byte.
        for (; i < width; ++i) {
            const int x = sx0 + i;
            const uint32_t bit = (bits[x >> 3] >> (7 - (x & 7))) & 1u;
            // 0u - bit is zero for a clear bit and wraps to all ones for a set bit, the same masks
            // as in the table.
            out[i] = op(zero ^ (flip & (0u - bit)), out[i]) & kWhite;
        }
    }
}

// False means that no pixel was touched and the caller must use the general loop.
bool MonoOntoColour(const DeviceContext& dc, const RECT& dst, const RECT& unclipped, const BlitSource& src, uint8_t rop) {
    switch (rop) {
    case 0xCC: MonoOntoColourRows(dc, dst, unclipped, src, [](uint32_t s, uint32_t) { return s; }); return true;
    case 0x88: MonoOntoColourRows(dc, dst, unclipped, src, [](uint32_t s, uint32_t d) { return s & d; }); return true;
    case 0xEE: MonoOntoColourRows(dc, dst, unclipped, src, [](uint32_t s, uint32_t d) { return s | d; }); return true;
    case 0x66: MonoOntoColourRows(dc, dst, unclipped, src, [](uint32_t s, uint32_t d) { return s ^ d; }); return true;
    default: return false;
    }
}

// Solid brushes on colour surfaces: page backgrounds and highlight boxes.
bool SolidOntoColour(DeviceContext& dc, const RECT& dst, const BrushObject& brush, uint8_t rop) {
    const uint32_t colour = ResolveColour(dc, brush.colour) & kWhite;
    // Declining happens before anything is drawn, so the general loop still finds the original
    // destination.
    if (rop != 0xF0 && rop != 0xA0 && rop != 0x5A) return false;
    if (rop == 0xF0) {
        // One row is filled and copied into the others: the library copy
        // is much faster than storing pixel by pixel.
        uint32_t* first = dc.surface->ColourRow(dst.top) + dst.left;
        const auto width = static_cast<size_t>(dst.right - dst.left);
        std::fill(first, first + width, colour);
        for (int y = dst.top + 1; y < dst.bottom; ++y)
            std::memcpy(dc.surface->ColourRow(y) + dst.left, first, width * sizeof(uint32_t));
        return true;
    }
    // Both operands have a zero top byte, so AND and XOR need no further mask.
    for (int y = dst.top; y < dst.bottom; ++y) {
        uint32_t* row = dc.surface->ColourRow(y);
        if (rop == 0xA0) for (int x = dst.left; x < dst.right; ++x) row[x] &= colour;
        else for (int x = dst.left; x < dst.right; ++x) row[x] ^= colour;
    }
    return true;
}

}  // namespace

void RasterBlit(DeviceContext& dc, RECT dst, const BlitSource* src, const BrushObject* brush, DWORD rop) {
    // Pages take fills only; their copies go through PrinterCopy.
    if (dc.printer != nullptr) {
        if (!RopUsesSource(rop)) PrinterFill(dc, dst, brush, rop);
        return;
    }
    if (dc.surface == nullptr || dc.surface->Empty()) return;
    const bool needSource = RopUsesSource(rop);
    const bool needPattern = RopUsesPattern(rop);
    if (needSource && (src == nullptr || src->surface == nullptr || src->surface->Empty())) return;
    // A hollow brush leaves operations that need a pattern undone.
    if (needPattern && (brush == nullptr || brush->hollow)) return;

    // Source positions are measured from the corner as the caller gave it; measuring from the
    // clipped one would shift the image.
    const RECT unclipped = dst;
    dst = IntersectRects(dst, EffectiveClip(dc));
    if (needSource) {
        // Only pixels that exist in the source are copied.
        const int dx = src->x - unclipped.left;
        const int dy = src->y - unclipped.top;
        // The source's extent in destination coordinates. With src->x 5, a left edge of 100 and a
        // source 20 wide, it spans 95 to 115, so at most 15 columns are drawn.
        const RECT srcArea{-dx, -dy, src->surface->Width() - dx, src->surface->Height() - dy};
        dst = IntersectRects(dst, srcArea);
    }
    if (RectEmpty(dst)) return;

    const uint8_t index = RopIndex(rop);
    const int width = dst.right - dst.left;
    CSurface& surface = *dc.surface;
    const bool mono = surface.IsMono();
    if (needSource && !needPattern && !mono && src->surface->IsMono() &&
        MonoOntoColour(dc, dst, unclipped, *src, index))
        return;
    if (!needSource && needPattern && !mono && !brush->hasPattern && SolidOntoColour(dc, dst, *brush, index)) return;

    // Line buffers are kept between calls: most calls are small glyphs.
    thread_local Operands ops;
    const auto n = static_cast<size_t>(width);
    // The buffers only grow, so they may be longer than this row and hold values from earlier
    // calls; width bounds every use.
    if (ops.dst.size() < n) {
        ops.dst.resize(n);
        ops.src.resize(n);
        ops.pat.resize(n);
    }
    // An operand the operation ignores is still read by the loops, so it is zeroed once here;
    // nothing in the row loop writes to it.
    if (!needSource) std::fill(ops.src.begin(), ops.src.begin() + width, 0u);
    if (!needPattern) std::fill(ops.pat.begin(), ops.pat.begin() + width, 0u);
    for (int y = dst.top; y < dst.bottom; ++y) {
        // The source row is copied out before the destination row changes, so a sideways overlap
        // within one row still reads the original pixels.
        if (needSource)
            FetchSource(dc, *src, src->y + (y - unclipped.top), src->x + (dst.left - unclipped.left), width, ops.src.data());
        if (needPattern) FetchPattern(dc, *brush, y, dst.left, width, ops.pat.data());
        if (mono) {
            // Bits are widened to words so that the same CombineLine serves both kinds of surface.
            for (int i = 0; i < width; ++i) ops.dst[i] = surface.MonoBit(dst.left + i, y) ? kWhite : 0u;
            CombineLine(index, ops.dst.data(), ops.src.data(), ops.pat.data(), width);
            // The operands were all zeros or all ones across the 24 bits, so the result is too and
            // its lowest bit is enough.
            for (int i = 0; i < width; ++i) surface.SetMonoBit(dst.left + i, y, (ops.dst[i] & 1u) != 0);
        } else {
            // Colour rows are combined in place.
            CombineLine(index, surface.ColourRow(y) + dst.left, ops.src.data(), ops.pat.data(), width);
        }
    }
}

#include <platform/gdi/blit.h>

#include "printer_device.h"
#include "raster.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include <platform/gdi/dc.h>

namespace {

RECT SurfaceRect(const DeviceContext& dc, int x, int y, int width, int height) {
    return RectToSurface(dc, RECT{x, y, x + width, y + height});
}

// A copy without scaling between surface rectangles of equal size; only
// the part of the source inside its bounds is read.
BOOL CopySameSize(DeviceContext& dst, const RECT& dstRect, const DeviceContext& src, const RECT& srcRect, DWORD rop) {
    const RECT allowed = IntersectRects(src.bounds, RECT{0, 0, src.surface->Width(), src.surface->Height()});
    const RECT readable = IntersectRects(srcRect, allowed);
    if (RectEmpty(readable)) return TRUE;
    RECT target = dstRect;
    target.left += readable.left - srcRect.left;
    target.top += readable.top - srcRect.top;
    target.right -= srcRect.right - readable.right;
    target.bottom -= srcRect.bottom - readable.bottom;
    BlitSource source{src.surface, readable.left, readable.top, ResolveColour(src, src.bkColour)};
    if (src.surface == dst.surface) {
        // Overlapping copies within one surface read from a snapshot.
        CSurface copy = *src.surface;
        source.surface = &copy;
        RasterBlit(dst, target, &source, dst.brush, rop);
    } else {
        RasterBlit(dst, target, &source, dst.brush, rop);
    }
    return TRUE;
}

}  // namespace

// Builds the source scaled to the visible part of the destination: cell
// (i, j) of the result covers source columns [i * sw / dw, (i + 1) * sw / dw)
// and the like for rows; when several source pixels fall into one cell they
// are combined by the stretch mode.
bool ScaleSource(const CSurface& src, RECT srcRect, bool mirrorX, bool mirrorY, int dw, int dh, RECT visible,
                 int mode, CSurface& out) {
    const int sw = srcRect.right - srcRect.left;
    const int sh = srcRect.bottom - srcRect.top;
    const int vw = visible.right - visible.left;
    const int vh = visible.bottom - visible.top;
    if (!out.Create(vw, vh, src.GetFormat())) return false;
    auto span = [](int i, int n, int d) {
        const int begin = static_cast<int>(static_cast<int64_t>(i) * n / d);
        const int end = std::max(begin + 1, static_cast<int>(static_cast<int64_t>(i + 1) * n / d));
        return std::pair<int, int>(begin, std::min(end, n));
    };
    const bool combine = mode != COLORONCOLOR;
    const bool useOr = mode == WHITEONBLACK;
    for (int j = 0; j < vh; ++j) {
        const int cellY = visible.top + j;
        auto [r0, r1] = span(mirrorY ? dh - 1 - cellY : cellY, sh, dh);
        if (!combine) r1 = r0 + 1;
        for (int i = 0; i < vw; ++i) {
            const int cellX = visible.left + i;
            auto [c0, c1] = span(mirrorX ? dw - 1 - cellX : cellX, sw, dw);
            if (!combine) c1 = c0 + 1;
            uint32_t value = useOr ? 0u : 0x00FFFFFFu;
            for (int r = r0; r < r1; ++r) {
                for (int c = c0; c < c1; ++c) {
                    const uint32_t pixel = src.Pixel(srcRect.left + c, srcRect.top + r);
                    value = useOr ? (value | pixel) : (value & pixel);
                }
            }
            out.SetPixel(i, j, value);
        }
    }
    return true;
}


BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr || RopUsesSource(rop)) return FALSE;
    RasterBlit(*dc, SurfaceRect(*dc, x, y, width, height), nullptr, dc->brush, rop);
    return TRUE;
}

BOOL BitBlt(HDC hdst, int x, int y, int width, int height, HDC hsrc, int sx, int sy, DWORD rop) {
    DeviceContext* dst = DcFromHandle(hdst);
    if (dst == nullptr) return FALSE;
    if (!RopUsesSource(rop)) return PatBlt(hdst, x, y, width, height, rop);
    const DeviceContext* src = DcFromHandle(hsrc);
    if (src == nullptr || src->surface == nullptr) return FALSE;
    // A page takes every copy as a scaled image.
    if (dst->printer != nullptr) return StretchBlt(hdst, x, y, width, height, hsrc, sx, sy, width, height, rop);
    const RECT dstRect = SurfaceRect(*dst, x, y, width, height);
    const RECT srcRect = SurfaceRect(*src, sx, sy, width, height);
    if (srcRect.right - srcRect.left != dstRect.right - dstRect.left ||
        srcRect.bottom - srcRect.top != dstRect.bottom - dstRect.top) {
        // Different mappings on the two sides: the copy becomes a stretch.
        return StretchBlt(hdst, x, y, width, height, hsrc, sx, sy, width, height, rop);
    }
    return CopySameSize(*dst, dstRect, *src, srcRect, rop);
}

BOOL StretchBlt(HDC hdst, int x, int y, int width, int height, HDC hsrc, int sx, int sy, int sw, int sh, DWORD rop) {
    DeviceContext* dst = DcFromHandle(hdst);
    if (dst == nullptr) return FALSE;
    if (!RopUsesSource(rop)) return PatBlt(hdst, x, y, width, height, rop);
    const DeviceContext* src = DcFromHandle(hsrc);
    if (src == nullptr || src->surface == nullptr) return FALSE;
    if (width == 0 || height == 0 || sw == 0 || sh == 0) return TRUE;

    // Opposite signs of the two extents mirror the image.
    const POINT d0 = ToSurface(*dst, x, y);
    const POINT d1 = ToSurface(*dst, x + width, y + height);
    const POINT s0 = ToSurface(*src, sx, sy);
    const POINT s1 = ToSurface(*src, sx + sw, sy + sh);
    const bool mirrorX = (d1.x < d0.x) != (s1.x < s0.x);
    const bool mirrorY = (d1.y < d0.y) != (s1.y < s0.y);
    const RECT dstRect{std::min(d0.x, d1.x), std::min(d0.y, d1.y), std::max(d0.x, d1.x), std::max(d0.y, d1.y)};
    const RECT srcRect{std::min(s0.x, s1.x), std::min(s0.y, s1.y), std::max(s0.x, s1.x), std::max(s0.y, s1.y)};
    const int dw = dstRect.right - dstRect.left;
    const int dh = dstRect.bottom - dstRect.top;
    if (dw == 0 || dh == 0 || RectEmpty(srcRect)) return TRUE;
    const RECT srcAllowed = IntersectRects(src->bounds, RECT{0, 0, src->surface->Width(), src->surface->Height()});
    const RECT inside = IntersectRects(srcRect, srcAllowed);
    if (inside.left != srcRect.left || inside.top != srcRect.top || inside.right != srcRect.right ||
        inside.bottom != srcRect.bottom) {
        return FALSE;  // the source rectangle must lie within the source
    }
    if (dst->printer != nullptr) return PrinterCopy(*dst, dstRect, *src, srcRect, mirrorX, mirrorY, rop) ? TRUE : FALSE;

    // Equal sizes need no scaling; the text drawer copies every glyph so.
    if (dw == srcRect.right - srcRect.left && dh == srcRect.bottom - srcRect.top && !mirrorX && !mirrorY)
        return CopySameSize(*dst, dstRect, *src, srcRect, rop);

    // Only the visible part of the destination is scaled.
    const RECT clipped = IntersectRects(dstRect, EffectiveClip(*dst));
    if (RectEmpty(clipped)) return TRUE;
    const RECT visible{clipped.left - dstRect.left, clipped.top - dstRect.top, clipped.right - dstRect.left,
                       clipped.bottom - dstRect.top};
    CSurface scaled;
    if (!ScaleSource(*src->surface, srcRect, mirrorX, mirrorY, dw, dh, visible, dst->stretchMode, scaled))
        return FALSE;
    const BlitSource source{&scaled, 0, 0, ResolveColour(*src, src->bkColour)};
    RasterBlit(*dst, clipped, &source, dst->brush, rop);
    return TRUE;
}

BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN, RECT* update) {
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr || dc->surface == nullptr) return FALSE;  // a page cannot be scrolled
    RECT area = scroll != nullptr ? RectToSurface(*dc, *scroll) : dc->bounds;
    RECT limit = clip != nullptr ? RectToSurface(*dc, *clip) : area;
    limit = IntersectRects(limit, EffectiveClip(*dc));
    const int ddx = LengthToDeviceX(*dc, dx);
    const int ddy = dc->mapMode == MM_LOMETRIC ? -LengthToDeviceY(*dc, dy) : dy;
    // The moved area lands where it fits inside the limit; its pixels are
    // read before any is written, since the two areas overlap.
    RECT moved{area.left + ddx, area.top + ddy, area.right + ddx, area.bottom + ddy};
    moved = IntersectRects(moved, limit);
    const RECT from = IntersectRects(RECT{moved.left - ddx, moved.top - ddy, moved.right - ddx, moved.bottom - ddy},
                                     RECT{0, 0, dc->surface->Width(), dc->surface->Height()});
    moved = RECT{from.left + ddx, from.top + ddy, from.right + ddx, from.bottom + ddy};
    CSurface& surface = *dc->surface;
    const int width = from.right - from.left;
    if (!surface.IsMono() && width > 0) {
        // Colour rows move whole; walking against the direction of the move
        // reads every source row before it is overwritten.
        const size_t bytes = static_cast<size_t>(width) * sizeof(uint32_t);
        const int rows = from.bottom - from.top;
        for (int i = 0; i < rows; ++i) {
            const int k = ddy > 0 ? rows - 1 - i : i;
            std::memmove(surface.ColourRow(moved.top + k) + moved.left, surface.ColourRow(from.top + k) + from.left, bytes);
        }
    } else {
        std::vector<COLORREF> pixels;
        pixels.reserve(static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, static_cast<int>(from.bottom - from.top))));
        for (int y = from.top; y < from.bottom; ++y)
            for (int x = from.left; x < from.right; ++x) pixels.push_back(surface.Pixel(x, y));
        size_t next = 0;
        for (int y = moved.top; y < moved.bottom; ++y)
            for (int x = moved.left; x < moved.right; ++x) surface.SetPixel(x, y, pixels[next++]);
    }
    if (update != nullptr) {
        // What the scroll uncovered: the limited area less the moved image,
        // as one bounding rectangle.
        RECT uncovered = IntersectRects(area, limit);
        if (ddy == 0 && ddx > 0) uncovered.right = std::min(uncovered.right, moved.left);
        else if (ddy == 0 && ddx < 0) uncovered.left = std::max(uncovered.left, moved.right);
        else if (ddx == 0 && ddy > 0) uncovered.bottom = std::min(uncovered.bottom, moved.top);
        else if (ddx == 0 && ddy < 0) uncovered.top = std::max(uncovered.top, moved.bottom);
        else if (ddx == 0 && ddy == 0) uncovered = RECT{};
        if (RectEmpty(uncovered)) uncovered = RECT{};
        POINT corners[2] = {{uncovered.left - dc->origin.x, uncovered.top - dc->origin.y},
                            {uncovered.right - dc->origin.x, uncovered.bottom - dc->origin.y}};
        DPtoLP(hdc, corners, 2);
        *update = RECT{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                       std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
    }
    return TRUE;
}

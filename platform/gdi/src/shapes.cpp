/*
 * Draws pixels, lines, rectangles, frames and ellipses for a device context. The public calls take
 * logical coordinates, turn them into surface coordinates, and do the rest of the work there.
 * Areas go through FillSurfaceRect or straight to RasterBlit, while pen work goes from DrawLine
 * through PenDot to Plot, which applies the context's rop2. A context with a printer is sent to
 * the Printer functions for single dots, lines and ellipses. MoveToEx and LineTo share
 * dc->current, which stays in logical units between calls.
 */
#include <platform/gdi/shapes.h>

#include <platform/gdi/dc.h>

#include "printer_device.h"
#include "raster.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Doubles as the mask that keeps a stored pixel to its 24 colour bits, which matters after a
// complement sets the top byte.
constexpr uint32_t kWhite = 0x00FFFFFF;

// One pixel of a pen or a focus frame, combined by the binary raster
// operation, within the clip.
void Plot(DeviceContext& dc, const RECT& clip, int x, int y, COLORREF colour, int rop2) {
    if (x < clip.left || y < clip.top || x >= clip.right || y >= clip.bottom) return;
    CSurface& s = *dc.surface;
    // On a monochrome surface the pen is reduced to all ones or all zeros first, so the operations
    // below give one of those two values and the low bit alone decides the stored bit.
    const uint32_t pen = s.IsMono() ? (IsLightColour(colour) ? kWhite : 0u) : (colour & kWhite);
    const uint32_t old = s.Pixel(x, y);
    uint32_t value = pen;
    switch (rop2) {
    case R2_BLACK: value = 0; break;
    case R2_WHITE: value = kWhite; break;
    case R2_NOT: value = ~old & kWhite; break;
    case R2_XORPEN: value = (old ^ pen) & kWhite; break;
    case R2_NOP: return;
    // Modes without a case of their own draw as a plain copy of the pen.
    default: break;
    }
    if (s.IsMono()) s.SetMonoBit(x, y, (value & 1u) != 0);
    else s.ColourRow(y)[x] = value;
}

void PenDot(DeviceContext& dc, const RECT& clip, int x, int y) {
    const PenObject& pen = *dc.pen;
    const COLORREF colour = ResolveColour(dc, pen.colour);
    if (pen.width <= 1) {
        Plot(dc, clip, x, y, colour, dc.rop2);
        return;
    }
    // The square is centred on the point for odd widths and leans to the upper left for even ones:
    // width 3 covers x - 1 to x + 1, width 4 covers x - 2 to x + 1.
    const int half = pen.width / 2;
    for (int j = 0; j < pen.width; ++j)
        for (int i = 0; i < pen.width; ++i) Plot(dc, clip, x - half + i, y - half + j, colour, dc.rop2);
}

// Surface-coordinate line from a to b, the end point excluded.
void DrawLine(DeviceContext& dc, POINT a, POINT b) {
    if (dc.pen == nullptr || dc.pen->style == PS_NULL) return;
    if (dc.printer != nullptr) {
        PrinterLine(dc, a, b);
        return;
    }
    if (dc.surface == nullptr) return;
    const RECT clip = EffectiveClip(dc);
    const int dx = std::abs(b.x - a.x);
    const int dy = -std::abs(b.y - a.y);
    const int stepX = a.x < b.x ? 1 : -1;
    const int stepY = a.y < b.y ? 1 : -1;
    // Integer line stepping: dy is kept negative, and error tells which axis to advance, possibly
    // both. From (0,0) to (3,1) it starts at 3 - 1 = 2 and visits (0,0), (1,0) and (2,1), then
    // stops on reaching (3,1) without drawing it.
    int error = dx + dy;
    int x = a.x;
    int y = a.y;
    for (int n = 0; x != b.x || y != b.y; ++n) {
        // The pattern counts steps from the start of this line, so every call begins with a drawn
        // dot. PS_DOT alternates on and off; a dash is six steps on and two off.
        const bool on = dc.pen->style == PS_SOLID || (dc.pen->style == PS_DOT ? n % 2 == 0 : n % 8 < 6);
        if (on) PenDot(dc, clip, x, y);
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x += stepX;
        }
        if (e2 <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

void FillSurfaceRect(DeviceContext& dc, const RECT& r, const BrushObject* brush) {
    RasterBlit(dc, r, nullptr, brush, PATCOPY);
}

}  // namespace

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc != nullptr && dc->printer != nullptr) {
        // A dot of the page: a one-dot square.
        BrushObject dot;
        dot.colour = ResolveColour(*dc, colour);
        const POINT p = ToSurface(*dc, x, y);
        PrinterFill(*dc, RECT{p.x, p.y, p.x + 1, p.y + 1}, &dot, PATCOPY);
        return dot.colour;
    }
    // Without a surface, or with the point outside the clip, nothing is drawn and CLR_INVALID is
    // returned.
    if (dc == nullptr || dc->surface == nullptr) return CLR_INVALID;
    const POINT p = ToSurface(*dc, x, y);
    const RECT clip = EffectiveClip(*dc);
    if (p.x < clip.left || p.y < clip.top || p.x >= clip.right || p.y >= clip.bottom) return CLR_INVALID;
    dc->surface->SetPixel(p.x, p.y, ResolveColour(*dc, colour));
    // Reads the pixel back so the caller learns the colour really stored; on a monochrome surface
    // that is pure black or white, whatever was asked for.
    return dc->surface->Pixel(p.x, p.y);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    const DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr || dc->surface == nullptr) return CLR_INVALID;
    const POINT p = ToSurface(*dc, x, y);
    const RECT clip = EffectiveClip(*dc);
    if (p.x < clip.left || p.y < clip.top || p.x >= clip.right || p.y >= clip.bottom) return CLR_INVALID;
    return dc->surface->Pixel(p.x, p.y);
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* old) {
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr) return FALSE;
    if (old != nullptr) *old = dc->current;
    // Stored unconverted, so LineTo maps it with whatever mapping is in force when the line is
    // drawn.
    dc->current = POINT{x, y};
    return TRUE;
}

DWORD MoveTo(HDC hdc, int x, int y) {
    POINT old;
    if (!MoveToEx(hdc, x, y, &old)) return 0;
    // Packs the old x in the low word and the old y in the high word, each cut to 16 bits. A
    // failed call returns 0, which is also the value for an old position of (0,0).
    return MAKELONG(static_cast<WORD>(old.x), static_cast<WORD>(old.y));
}

BOOL LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr) return FALSE;
    DrawLine(*dc, ToSurface(*dc, dc->current.x, dc->current.y), ToSurface(*dc, x, y));
    // The position moves even when DrawLine draws nothing, for instance with a null pen. The end
    // point was left out, so a following LineTo starts by drawing it and joined segments do not
    // plot it twice.
    dc->current = POINT{x, y};
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH handle) {
    DeviceContext* dc = DcFromHandle(hdc);
    const BrushObject* brush = BrushFromHandle(handle);
    if (dc == nullptr || rect == nullptr || brush == nullptr) return FALSE;
    FillSurfaceRect(*dc, RectToSurface(*dc, *rect), brush);
    return TRUE;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH handle) {
    DeviceContext* dc = DcFromHandle(hdc);
    const BrushObject* brush = BrushFromHandle(handle);
    if (dc == nullptr || rect == nullptr || brush == nullptr) return FALSE;
    const RECT r = RectToSurface(*dc, *rect);
    if (RectEmpty(r)) return TRUE;
    // Four strips one surface pixel thick, inside the rectangle. The corners are covered twice,
    // which does no harm because PATCOPY gives the same result each time.
    FillSurfaceRect(*dc, RECT{r.left, r.top, r.right, r.top + 1}, brush);
    FillSurfaceRect(*dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, brush);
    FillSurfaceRect(*dc, RECT{r.left, r.top, r.left + 1, r.bottom}, brush);
    FillSurfaceRect(*dc, RECT{r.right - 1, r.top, r.right, r.bottom}, brush);
    return TRUE;
}

void InvertRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr || rect == nullptr) return;
    // DSTINVERT depends on the destination alone, so neither source nor brush is needed, and a
    // second call with the same rectangle restores the pixels.
    RasterBlit(*dc, RectToSurface(*dc, *rect), nullptr, nullptr, DSTINVERT);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr) return FALSE;
    const RECT r = RectToSurface(*dc, RECT{left, top, right, bottom});
    if (RectEmpty(r)) return TRUE;
    const bool outlined = dc->pen != nullptr && dc->pen->style != PS_NULL;
    // Without a pen the filled area is one pixel smaller, as on the system
    // we follow.
    if (outlined) FillSurfaceRect(*dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, dc->brush);
    else FillSurfaceRect(*dc, RECT{r.left, r.top, r.right - 1, r.bottom - 1}, dc->brush);
    if (outlined) {
        // The right and bottom edges are exclusive, so the outline runs along the last pixel
        // inside. As each line omits its end point, going round in order plots each corner once
        // when the rectangle is at least two pixels each way.
        const int x1 = r.right - 1;
        const int y1 = r.bottom - 1;
        DrawLine(*dc, POINT{r.left, r.top}, POINT{x1, r.top});
        DrawLine(*dc, POINT{x1, r.top}, POINT{x1, y1});
        DrawLine(*dc, POINT{x1, y1}, POINT{r.left, y1});
        DrawLine(*dc, POINT{r.left, y1}, POINT{r.left, r.top});
    }
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr || (dc->surface == nullptr && dc->printer == nullptr)) return FALSE;
    const RECT r = RectToSurface(*dc, RECT{left, top, right, bottom});
    if (RectEmpty(r)) return TRUE;
    if (dc->printer != nullptr) {
        PrinterEllipse(*dc, r);
        return TRUE;
    }
    // The ellipse inscribed in the rectangle's pixel grid; its boundary
    // pixels take the pen and the rest the brush.
    const double cx = (r.left + r.right - 1) / 2.0;
    const double cy = (r.top + r.bottom - 1) / 2.0;
    const double rx = (r.right - r.left) / 2.0;
    const double ry = (r.bottom - r.top) / 2.0;
    // Tests pixel centres. In a 4 by 4 box at the origin the centre is 1.5 and the radius 2, so
    // pixel (0,0) gives 0.5625 + 0.5625 = 1.125 and is outside, while (1,0) gives 0.625 and is
    // inside. The bounds check makes neighbours beyond the box count as outside.
    auto inside = [&](int x, int y) {
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return false;
        const double u = (x - cx) / rx;
        const double v = (y - cy) / ry;
        return u * u + v * v <= 1.0;
    };
    const bool outlined = dc->pen != nullptr && dc->pen->style != PS_NULL;
    const RECT clip = EffectiveClip(*dc);
    for (int y = std::max(r.top, clip.top); y < std::min(r.bottom, clip.bottom); ++y) {
        int runStart = -1;
        const int xEnd = std::min(r.right, clip.right);
        // Goes one step past the last column, where in is forced false, so that a run reaching the
        // right end is still flushed.
        for (int x = std::max(r.left, clip.left); x <= xEnd; ++x) {
            const bool in = x < xEnd && inside(x, y);
            // A pixel is on the boundary when one of its four direct neighbours lies outside the
            // ellipse. The test uses the whole shape and not the clip, so clipping does not create
            // false edges.
            const bool edge = in && outlined &&
                              (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1));
            if (in && !edge) {
                if (runStart < 0) runStart = x;
                continue;
            }
            if (runStart >= 0) FillSurfaceRect(*dc, RECT{runStart, y, x, y + 1}, dc->brush);
            runStart = -1;
            if (edge) Plot(*dc, clip, x, y, ResolveColour(*dc, dc->pen->colour), dc->rop2);
        }
    }
    return TRUE;
}

void DrawFocusRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr || rect == nullptr || dc->surface == nullptr) return;
    const RECT r = RectToSurface(*dc, *rect);
    if (RectEmpty(r)) return;
    const RECT clip = EffectiveClip(*dc);
    // Every other pixel on the grid's checkerboard, so that the frame's
    // corners and both passes agree.
    auto dot = [&](int x, int y) {
        // R2_NOT inverts the pixel, so drawing the same frame again removes it; the colour
        // argument has no effect on the result.
        if (((x + y) & 1) == 0) Plot(*dc, clip, x, y, 0, R2_NOT);
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        // In a frame one pixel high the top and bottom rows coincide, and a second inversion would
        // erase the first. The column loop guards its right side in the same way, and skips the
        // corner rows already done here.
        if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left) dot(r.right - 1, y);
    }
}

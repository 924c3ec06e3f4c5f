// Device contexts: the drawing state and the target it draws onto.
#ifndef PLATFORM_GDI_DC_H
#define PLATFORM_GDI_DC_H

#include <platform/gdi/gdi_defs.h>
#include <platform/gdi/handles.h>
#include <platform/gdi/surface.h>

// A memory context, compatible with hdc or with the screen when hdc is
// null; it starts with a 1 x 1 monochrome bitmap selected.
HDC CreateCompatibleDC(HDC hdc);
// A context drawing onto a surface the caller owns (the screen, a window's
// area): origin is device (0, 0) on the surface, bounds what it may touch.
HDC CreateSurfaceDC(CSurface* surface, POINT origin, RECT bounds);
// Moves such a context onto another place (a window that moved or was
// resized); the clip is reset.  Memory contexts refuse.
BOOL SetSurfaceDCTarget(HDC hdc, CSurface* surface, POINT origin, RECT bounds);
BOOL DeleteDC(HDC hdc);

// Returns the previously selected object of the same kind, or null.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
template <GdiHandle H>
    requires(!std::same_as<H, HRGN> && !std::same_as<H, HPALETTE>)
H SelectObject(HDC hdc, H object) {
    return FromGdiObject<H>(SelectObject(hdc, AsGdiObject(object)));
}
HGDIOBJ GetCurrentObject(HDC hdc, UINT kind);
inline constexpr UINT OBJ_PEN = 1;
inline constexpr UINT OBJ_BRUSH = 2;
inline constexpr UINT OBJ_PAL = 5;
inline constexpr UINT OBJ_FONT = 6;
inline constexpr UINT OBJ_BITMAP = 7;

COLORREF SetTextColor(HDC hdc, COLORREF colour);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF colour);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
int SetROP2(HDC hdc, int mode);
int GetROP2(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);

int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old);
DWORD SetViewportOrg(HDC hdc, int x, int y);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* old);
DWORD SetWindowOrg(HDC hdc, int x, int y);
BOOL LPtoDP(HDC hdc, POINT* points, int count);
BOOL DPtoLP(HDC hdc, POINT* points, int count);
// The device's resolution in dots per inch (96 unless set), which the
// tenth-of-a-millimetre map mode converts with.
void SetDeviceResolution(HDC hdc, int dpiX, int dpiY);
int GetDeviceCaps(HDC hdc, int index);

// Clipping: rectangles in logical coordinates; a null region removes it.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, RECT* rect);
HRGN CreateRectRgn(int left, int top, int right, int bottom);
int SelectClipRgn(HDC hdc, HRGN region);

#endif

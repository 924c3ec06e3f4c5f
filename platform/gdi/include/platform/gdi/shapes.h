// Pixels, lines, rectangles and ellipses.
#ifndef PLATFORM_GDI_SHAPES_H
#define PLATFORM_GDI_SHAPES_H

#include <platform/gdi/gdi_defs.h>

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour);
// CLR_INVALID outside the surface or the clip.
COLORREF GetPixel(HDC hdc, int x, int y);
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

DWORD MoveTo(HDC hdc, int x, int y);
BOOL MoveToEx(HDC hdc, int x, int y, POINT* old);
// Draws with the selected pen up to, not including, (x, y).
BOOL LineTo(HDC hdc, int x, int y);

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
void InvertRect(HDC hdc, const RECT* rect);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
// A dotted frame combined by XOR, so drawing it twice removes it.
void DrawFocusRect(HDC hdc, const RECT* rect);

#endif

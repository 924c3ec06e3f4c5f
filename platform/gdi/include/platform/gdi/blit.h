// Copies and fills under raster operations.
#ifndef PLATFORM_GDI_BLIT_H
#define PLATFORM_GDI_BLIT_H

#include <platform/gdi/gdi_defs.h>

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop);
// Shrinking combines the eliminated rows and columns by the destination's
// stretch mode: AND (black on white), OR (white on black) or deletion.
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw, int sh, DWORD rop);
// Moves the bits of scroll (whole context when null) by (dx, dy) within
// clip; update receives the uncovered rectangle.
BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN updateRegion, RECT* update);

#endif

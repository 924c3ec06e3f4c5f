// Logical palettes.  Surfaces hold true colours, so realising changes
// nothing; palette indices in colour references resolve through the
// selected palette.
#ifndef PLATFORM_GDI_PALETTE_H
#define PLATFORM_GDI_PALETTE_H

#include <platform/gdi/gdi_defs.h>

HPALETTE CreatePalette(const LOGPALETTE* logPalette);
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC hdc);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour);

#endif

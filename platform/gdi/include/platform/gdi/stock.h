// Stock objects, brushes, pens and system colours.
#ifndef PLATFORM_GDI_STOCK_H
#define PLATFORM_GDI_STOCK_H

#include <platform/gdi/gdi_defs.h>

HGDIOBJ GetStockObject(int id);
// The stock object of a known kind (null when id names another kind).
HBRUSH GetStockBrush(int id);
HPEN GetStockPen(int id);
HFONT GetStockFont(int id);
HBRUSH CreateSolidBrush(COLORREF colour);
// The brush keeps a copy of the monochrome bitmap's pixels: 0 bits draw in
// the text colour, 1 bits in the background colour.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HPEN CreatePen(int style, int width, COLORREF colour);
HPEN CreatePenIndirect(const LOGPEN* pen);

// The classic light-grey scheme.
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

#endif

// The PDF side of a printer context: the document being written and the
// drawing operations the graphics calls hand over when their context is a
// printer.  Coordinates are device dots of the page (the context's
// surface coordinates; a printer context's origin is (0, 0)).
#ifndef PLATFORM_GDI_SRC_PRINTER_DEVICE_H
#define PLATFORM_GDI_SRC_PRINTER_DEVICE_H

#include "dc_internal.h"
#include "font_cache.h"

#include <string>
#include <vector>

PrinterDevice* NewPrinterDevice();
// Aborts an open document (its temporary file is removed).
void DeletePrinterDevice(PrinterDevice* device);

// A rectangle under a raster operation that needs no source (fills,
// inversions, PatBlt).
void PrinterFill(DeviceContext& dc, const RECT& rect, const BrushObject* brush, DWORD rop);
// A copy from a memory context's surface: srcRect of it onto dstRect, each
// normalised, mirrored as asked.  False when the source cannot be read.
bool PrinterCopy(DeviceContext& dc, const RECT& dstRect, const DeviceContext& src, const RECT& srcRect, bool mirrorX,
                 bool mirrorY, DWORD rop);
// A line with the selected pen from a to b.
void PrinterLine(DeviceContext& dc, POINT a, POINT b);
void PrinterEllipse(DeviceContext& dc, const RECT& rect);

struct PlacedGlyph {
    const GlyphImage* glyph = nullptr;
    int penX = 0;
    char32_t character = 0;  // 0: none to record as text
};
// Glyphs on one baseline in the context's text colour.
void PrinterGlyphs(DeviceContext& dc, CFontInstance& font, const std::vector<PlacedGlyph>& glyphs, int baseline);

#endif

// Device bitmaps: colour (32 bits per pixel) and monochrome.
#ifndef PLATFORM_GDI_BITMAP_H
#define PLATFORM_GDI_BITMAP_H

#include <platform/gdi/gdi_defs.h>
#include <platform/gdi/handles.h>
#include <platform/gdi/surface.h>

// planes must be 1; bitsPerPixel 1 (rows padded to even bytes, bit 7
// leftmost) or 32 (one little-endian 0x00RRGGBB word per pixel).  bits may
// be null for a black bitmap.  Sizes beyond kMaxSurfacePixels fail.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// A bitmap in the format of the context's surface (monochrome for a memory
// context that still holds its initial bitmap).
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);

// Fills a BITMAP (or a LOGFONT for a font); returns the bytes written or 0.
int GetObject(HGDIOBJ object, int size, void* buffer);
template <GdiHandle H>
int GetObject(H object, int size, void* buffer) {
    return GetObject(AsGdiObject(object), size, buffer);
}
// Copies up to size bytes of the bitmap's bits in CreateBitmap's layout.
LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);

// Any graphics object; a stock object or one still selected somewhere is
// kept and the call reports failure for the latter.
BOOL DeleteObject(HGDIOBJ object);
template <GdiHandle H>
BOOL DeleteObject(H object) {
    return DeleteObject(AsGdiObject(object));
}

// The pixels of a bitmap, for snapshots and tests; null for a bad handle.
// The surface is owned by the bitmap.
const CSurface* GetBitmapSurface(HBITMAP bitmap);

#endif

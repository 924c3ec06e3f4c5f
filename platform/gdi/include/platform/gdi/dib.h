// Device-independent bitmaps of 1, 4, 8 and 24 bits per pixel with colour
// tables, rows bottom-up (or top-down for a negative height) and padded to
// four bytes.
#ifndef PLATFORM_GDI_DIB_H
#define PLATFORM_GDI_DIB_H

#include <platform/gdi/gdi_defs.h>

#include <cstddef>

// The system's form: the bits' length is taken from the header.  The
// bitmap has the format of hdc's surface (colour when hdc is null).
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// A packed DIB (information header, colour table, rows) of size bytes;
// anything shorter than its header promises, or impossible, gives null.
HBITMAP CreateDIBitmapFromPacked(HDC hdc, const void* packed, size_t size, UINT usage);

#endif

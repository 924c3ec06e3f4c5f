// Loading Windows device-independent bitmap files (".bmp") into device
// bitmaps, from a file of their own or from an item of the book's media
// container at an offset of the container's open file.
//
// Layout read:
//
//   OFFSET  SIZE  FIELD (little-endian)
//   0       2     "BM"; when absent the information header starts at once
//   10      4     offset of the pixel rows from the start of the file header
//   14      4     information header size: 40, or 12 for the older form
//   -- 40-byte form --                -- 12-byte form --
//   18      4     width               18  2  width
//   22      4     height              20  2  height
//   26      2     planes              22  2  planes
//   28      2     bits per pixel      24  2  bits per pixel
//   30      4     compression (0)
//   34      4     image size (0: computed)
//   38      8     resolutions
//   46      4     colours used (0: all of the depth)
//   50      4     important colours
//   then the colour table: 4-byte entries (blue, green, red, 0), or 3-byte
//   entries (blue, green, red) after a 12-byte header; then the pixel rows,
//   bottom row first, each padded to 4 bytes.
//
// A damaged or hostile file loads as no picture: headers that are short or
// of another size, depths without a palette (16 and 32 bits), sizes no
// picture can have or that pass the bounds below (negative heights, the
// top-down rows of later systems, included), colour tables longer than the depth allows or than the
// file holds, compressed pixel rows, a pixel offset past the end of the
// file.  Nothing is allocated beyond what a picture of the accepted
// dimensions needs: the image-size field only limits how many bytes of rows
// are read, and rows the file does not hold stay zero.
//
// A picture is read twice, once for its palette and once whole, and turned
// into a device bitmap once; callers keep the bitmap while it is shown.
#ifndef READER_MEDIA_BITMAP_FILE_H
#define READER_MEDIA_BITMAP_FILE_H

#include <platform/gdi/gdi_defs.h>
#include <platform/types.h>

#include <cstdint>

// The largest picture loaded.  The books' pictures are screen-sized at
// most; these bounds leave room for far larger ones while keeping a forged
// header from asking for gigabytes.  A picture within them may still fail
// for want of memory: its block must fit one global memory block.
inline constexpr int kMaxBitmapSide = 16384;
inline constexpr int64_t kMaxBitmapPixels = 16LL * 1024 * 1024;

// The width and height a size query reports; 0 x 0 when the source cannot
// be read, has no "BM" file header or holds a bitmap the loader refuses.
struct BitmapFileSize {
    int width = 0;
    int height = 0;
};

// Loads the bitmap into a device bitmap compatible with the screen, owned
// by the caller (DeleteObject).  The source is the file called name (opened
// read-only for the call) when name is neither null nor empty, else the
// open file handle at offset, the position of the bitmap's file header.
// The handle stays open, its position wherever reading stopped; handle 0
// (a book without a container) and offsets past 2 GiB read nothing.
// 0 on every failure, without a message.
HBITMAP LoadBitmapFile(LPCSTR name, HFILE file, DWORD offset);

// The width and height the bitmap loads with, read without loading its
// pixel rows.  The headers are judged by the same rules as LoadBitmapFile
// judges them, so a size is reported only for a bitmap the loader takes
// (memory running out aside), and the older 12-byte form reports its own
// width and height.  Both fit 16 bits by the bounds above.
BitmapFileSize GetBitmapFileSize(LPCSTR name, HFILE file, DWORD offset);

// Copies rect's width and height of bitmap, from the source point, onto
// rect's top left corner of dc, combined with AND (SRCAND): white leaves
// the background as it was.
void DrawBitmapAnd(HDC dc, const RECT& rect, HBITMAP bitmap, POINT source);

namespace bitmap_file_detail {

// The palette a bitmap is realised with while it becomes a device bitmap,
// made from its in-memory block: the 40-byte information header, whose
// colour-used field already holds the colour count n, and n 4-byte colour
// entries after it.  n entries from the table when n > 0; for 24 bits
// without a table the fixed 256 colours, entry i being (32 * (i % 8),
// 32 * (i / 8 % 8), 64 * (i / 64)); null in every other case, and for a
// header of another size.  Owned by the caller (DeleteObject).
HPALETTE CreateBitmapPalette(const BITMAPINFO* info);

}  // namespace bitmap_file_detail

#endif

// Device-independent bitmaps.  The packed layout read here:
//
//   offset  size        field
//   0       40 (or more) BITMAPINFOHEADER; biSize says how long it is
//   biSize  4 * n        colour table, n = biClrUsed or 2^bits (bits <= 8)
//   ...     rows         bottom-up unless the height is negative, each row
//                        padded to a multiple of 4 bytes
//
// Every size is checked before it is used: files carry these headers.
#include <platform/gdi/dib.h>

#include "dc_internal.h"

#include <cstring>
#include <vector>

namespace {

constexpr DWORD kInfoHeaderSize = 40;
// Bounds how far past the start of a header the colour table may be placed.
constexpr DWORD kMaxHeaderSize = 4096;

// Filled in by Describe, and meaningful only when that returned true.
struct DibLayout {
    int width = 0;
    int height = 0;  // always positive here
    bool topDown = false;
    int bits = 0;
    size_t colourCount = 0;
    size_t rowBytes = 0;
    size_t imageBytes = 0;
};

// Built from single bytes, so the pointer needs no alignment and the value is read as
// little-endian on every machine.
DWORD ReadDword(const uint8_t* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

// Accepts only uncompressed images of 1, 4, 8 or 24 bits and works out the sizes the rest relies
// on. On false the layout may be half filled.
bool Describe(const BITMAPINFOHEADER& h, DibLayout& out) {
    if (h.biSize < kInfoHeaderSize || h.biSize > kMaxHeaderSize) return false;
    if (h.biPlanes != 1 || h.biCompression != BI_RGB) return false;
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24) return false;
    // INT32_MIN is refused because its negation, needed below for top-down images, doesn't fit an
    // int.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return false;
    out.width = h.biWidth;
    out.topDown = h.biHeight < 0;
    out.height = out.topDown ? -h.biHeight : h.biHeight;
    // The size is checked before the row and image byte counts are multiplied out.
    if (!CSurface::SizeAllowed(out.width, out.height)) return false;
    out.bits = h.biBitCount;
    // A full table has 2, 16 or 256 entries for 1, 4 or 8 bits, and none for 24. A 24-bit header
    // may still declare a table through biClrUsed, and it is counted so that the rows are found
    // behind it.
    const size_t fullTable = h.biBitCount <= 8 ? (size_t{1} << h.biBitCount) : 0;
    if (h.biClrUsed > 256) return false;
    out.colourCount = h.biClrUsed != 0 ? h.biClrUsed : fullTable;
    // Rounds the bits up to whole 32-bit units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32
    // = 8 units, so 32 bytes, two of them padding.
    out.rowBytes = ((static_cast<size_t>(out.width) * static_cast<size_t>(out.bits) + 31) / 32) * 4;
    out.imageBytes = out.rowBytes * static_cast<size_t>(out.height);
    return true;
}

// The colour table in RGB, resolved through the context's palette when
// the table holds palette indices.
std::vector<COLORREF> ColourTable(const DeviceContext* dc, const uint8_t* table, size_t count, UINT usage) {
    // Entries are 2-byte palette indices or 4-byte colours depending on usage. Without a context,
    // palette indices turn black.
    std::vector<COLORREF> colours(count, 0);
    for (size_t i = 0; i < count; ++i) {
        if (usage == DIB_PAL_COLORS) {
            const WORD index = static_cast<WORD>(table[2 * i] | (table[2 * i + 1] << 8));
            colours[i] = dc != nullptr ? ResolveColour(*dc, PALETTEINDEX(index)) : 0;
        } else {
            const uint8_t* q = table + 4 * i;  // blue, green, red, reserved
            colours[i] = RGB(q[2], q[1], q[0]);
        }
    }
    return colours;
}

HBITMAP Build(const DeviceContext* dc, const DibLayout& layout, const std::vector<COLORREF>& colours,
              const uint8_t* rows) {
    // The bitmap takes the format of the context's surface. A fresh memory context still holds the
    // one-pixel monochrome bitmap, so it yields a monochrome result.
    const bool mono = dc != nullptr && dc->surface != nullptr && dc->surface->IsMono();
    auto* bitmap = new BitmapObject;
    if (!bitmap->surface.Create(layout.width, layout.height, mono ? CSurface::Format::Mono : CSurface::Format::Colour)) {
        delete bitmap;
        return nullptr;
    }
    if (rows != nullptr) {
        CSurface& s = bitmap->surface;
        for (int y = 0; y < layout.height; ++y) {
            // Surface rows run from the top, so in a bottom-up image of height 10, row 0 is read
            // from stored row 9.
            const uint8_t* row = rows + layout.rowBytes * static_cast<size_t>(layout.topDown ? y : layout.height - 1 - y);
            for (int x = 0; x < layout.width; ++x) {
                COLORREF c = 0;
                if (layout.bits == 24) {
                    const uint8_t* p = row + 3 * static_cast<size_t>(x);
                    c = RGB(p[2], p[1], p[0]);
                } else {
                    const int perByte = 8 / layout.bits;
                    // The leftmost pixel sits in the highest bits: with 4 bits, x = 0 shifts by 4
                    // and x = 1 by 0; with 1 bit, x = 0 shifts by 7.
                    const int shift = 8 - layout.bits * (x % perByte + 1);
                    const unsigned index = (row[x / perByte] >> shift) & ((1u << layout.bits) - 1);
                    // Indices past a short colour table draw black.
                    c = index < colours.size() ? colours[index] : 0;
                }
                s.SetPixel(x, y, c);
            }
        }
    }
    // Registered only once complete, so the failure path above can simply delete it.
    RegisterObject(bitmap);
    return ToHandle<HBITMAP>(bitmap);
}

}  // namespace

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
    if (header == nullptr || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return nullptr;
    const DeviceContext* dc = DcFromHandle(hdc);
    if (hdc != nullptr && dc == nullptr) return nullptr;
    DibLayout layout;
    if (!Describe(*header, layout)) return nullptr;
    std::vector<COLORREF> colours;
    // Without CBM_INIT or without bits, the bitmap is still made at the header's size, but no
    // pixels are copied and info is not looked at.
    const bool initialise = (init & CBM_INIT) != 0 && bits != nullptr;
    if (initialise && layout.bits <= 8) {
        if (info == nullptr) return nullptr;
        DibLayout infoLayout;
        // Checked for its biSize, which places the colour table on the next line.
        if (!Describe(info->bmiHeader, infoLayout)) return nullptr;
        const auto* table = reinterpret_cast<const uint8_t*>(info) + info->bmiHeader.biSize;
        colours = ColourTable(dc, table, layout.colourCount, usage);
    }
    return Build(dc, layout, colours, initialise ? static_cast<const uint8_t*>(bits) : nullptr);
}

HBITMAP CreateDIBitmapFromPacked(HDC hdc, const void* packed, size_t size, UINT usage) {
    if (packed == nullptr || size < kInfoHeaderSize || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
        return nullptr;
    const DeviceContext* dc = DcFromHandle(hdc);
    if (hdc != nullptr && dc == nullptr) return nullptr;
    const auto* bytes = static_cast<const uint8_t*>(packed);
    BITMAPINFOHEADER header;
    // Copied out because the packed bytes may not be aligned for the structure.
    std::memcpy(&header, bytes, sizeof header);
    DibLayout layout;
    if (!Describe(header, layout)) return nullptr;
    // Header, colour table and rows must all be there.
    const size_t entrySize = usage == DIB_PAL_COLORS ? 2 : 4;
    const size_t tableBytes = layout.colourCount * entrySize;
    const size_t headerBytes = ReadDword(bytes);
    // Each subtraction follows the check that keeps it from wrapping below zero, so the order of
    // these tests matters.
    if (headerBytes > size || tableBytes > size - headerBytes) return nullptr;
    // For a 10 by 10 image of 8 bits with a full RGB table, rows start at 40 + 1024 = 1064 and
    // take 12 * 10 = 120 bytes, so at least 1184 bytes are needed.
    const size_t rowsAt = headerBytes + tableBytes;
    if (layout.imageBytes > size - rowsAt) return nullptr;
    const std::vector<COLORREF> colours =
        layout.bits <= 8 ? ColourTable(dc, bytes + headerBytes, layout.colourCount, usage) : std::vector<COLORREF>{};
    return Build(dc, layout, colours, bytes + rowsAt);
}

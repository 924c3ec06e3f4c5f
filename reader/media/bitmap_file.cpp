#include "media/bitmap_file.h"

#include <platform/gdi/bitmap.h>
#include <platform/gdi/blit.h>
#include <platform/gdi/dc.h>
#include <platform/gdi/dib.h>
#include <platform/gdi/palette.h>
#include <platform/kernel/files.h>
#include <platform/kernel/memory.h>
#include <platform/user/user.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

constexpr UINT kFileHeaderSize = 14;
constexpr UINT kInfoHeaderSize = 40;
constexpr UINT kCoreHeaderSize = 12;
constexpr UINT kDataOffsetField = 10;  // in the file header
// Pixel rows are read in pieces of this size, each a single transfer.
constexpr DWORD kReadPiece = 32768;
constexpr UINT kFixedPaletteSize = 256;
constexpr DWORD kColourEntrySize = sizeof(RGBQUAD);

WORD ReadWord(const uint8_t* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

DWORD ReadDword(const uint8_t* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

bool ReadExact(HFILE file, void* buffer, UINT count) { return _lread(file, buffer, count) == count; }

bool IsBitmapMagic(const uint8_t* fileHeader) { return fileHeader[0] == 'B' && fileHeader[1] == 'M'; }

// Where a bitmap is read from: a file opened here by name, or the caller's
// open file at an offset.  A file opened here is closed when this goes.
class CBitmapSource {
public:
    CBitmapSource(LPCSTR name, HFILE file, DWORD offset) {
        if (name != nullptr && name[0] != '\0') {
            m_hFile = _lopen(name, static_cast<int>(OF_READ));
            m_bOwned = m_hFile != HFILE_ERROR;
            return;
        }
        // Handle 0 is what a book without a container holds; on this system
        // it would be the standard input.
        if (file <= 0 || offset > static_cast<DWORD>(LONG_MAX)) return;
        const auto start = static_cast<LONG>(offset);
        if (_llseek(file, start, FILE_BEGIN) != start) return;
        m_hFile = file;
        m_nStart = start;
    }
    CBitmapSource(const CBitmapSource&) = delete;
    CBitmapSource& operator=(const CBitmapSource&) = delete;
    ~CBitmapSource() {
        if (m_bOwned) _lclose(m_hFile);
    }

    bool IsOpen() const { return m_hFile != HFILE_ERROR; }
    HFILE File() const { return m_hFile; }
    // The position of the file header (or of a bare information header).
    LONG Start() const { return m_nStart; }

private:
    HFILE m_hFile = HFILE_ERROR;
    bool m_bOwned = false;
    LONG m_nStart = 0;
};

// A movable block freed when this goes, unless it is handed on.
class CBlock {
public:
    CBlock() = default;
    explicit CBlock(HGLOBAL block) : m_hBlock(block) {}
    CBlock(const CBlock&) = delete;
    CBlock& operator=(const CBlock&) = delete;
    CBlock(CBlock&& other) noexcept : m_hBlock(other.m_hBlock) { other.m_hBlock = nullptr; }
    CBlock& operator=(CBlock&& other) noexcept {
        std::swap(m_hBlock, other.m_hBlock);
        return *this;
    }
    ~CBlock() {
        if (m_hBlock != nullptr) GlobalFree(m_hBlock);
    }

    HGLOBAL Get() const { return m_hBlock; }
    void Reset(HGLOBAL block) { m_hBlock = block; }

private:
    HGLOBAL m_hBlock = nullptr;
};

// Keeps a block locked for a scope.
class CLock {
public:
    explicit CLock(HGLOBAL block) : m_hBlock(block), m_pData(static_cast<uint8_t*>(GlobalLock(block))) {}
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;
    ~CLock() {
        if (m_pData != nullptr) GlobalUnlock(m_hBlock);
    }
    uint8_t* Data() const { return m_pData; }

private:
    HGLOBAL m_hBlock;
    uint8_t* m_pData;
};

// What the headers of one bitmap say, with the block that holds its
// information header (40-byte form) and colour table (4-byte entries).
struct BitmapHeaders {
    CBlock block;
    bool fileHeader = false;  // the source began with "BM"
    int width = 0;
    int height = 0;
    DWORD colourCount = 0;
    // The bytes of pixel rows the picture's size needs, and how many of
    // them to read: the header's image size, cut to what the size needs.
    DWORD imageBytes = 0;
    DWORD bytesToRead = 0;
};

// The older 12-byte form in the 40-byte one: 16-bit width, height, planes
// and bit count; everything else 0 until the colour count is known.
BITMAPINFOHEADER FromCoreHeader(const uint8_t* core) {
    BITMAPINFOHEADER header;
    header.biSize = kInfoHeaderSize;
    header.biWidth = ReadWord(core + 4);
    header.biHeight = ReadWord(core + 6);
    header.biPlanes = ReadWord(core + 8);
    header.biBitCount = ReadWord(core + 10);
    return header;
}

BITMAPINFOHEADER FromInfoHeader(const uint8_t* info) {
    BITMAPINFOHEADER header;
    header.biSize = ReadDword(info);
    header.biWidth = static_cast<LONG>(ReadDword(info + 4));
    header.biHeight = static_cast<LONG>(ReadDword(info + 8));
    header.biPlanes = ReadWord(info + 12);
    header.biBitCount = ReadWord(info + 14);
    header.biCompression = ReadDword(info + 16);
    header.biSizeImage = ReadDword(info + 20);
    header.biXPelsPerMeter = static_cast<LONG>(ReadDword(info + 24));
    header.biYPelsPerMeter = static_cast<LONG>(ReadDword(info + 28));
    header.biClrUsed = ReadDword(info + 32);
    header.biClrImportant = ReadDword(info + 36);
    return header;
}

// The colour count of a header, or -1 for a picture that cannot be one of
// ours.  Only uncompressed single-plane pictures of 1, 4, 8 and 24 bits
// within the size bounds pass; 16 and 32 bits have no palette and would
// fail later anyway.  Top-down pictures (negative height) were unknown to
// the system these books were made for.
int64_t ColourCountOf(const BITMAPINFOHEADER& h) {
    if (h.biWidth <= 0 || h.biHeight <= 0 || h.biWidth > kMaxBitmapSide || h.biHeight > kMaxBitmapSide) return -1;
    if (int64_t{h.biWidth} * h.biHeight > kMaxBitmapPixels) return -1;
    if (h.biPlanes != 1 || h.biCompression != BI_RGB) return -1;
    const WORD bits = h.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return -1;
    // A table may be shorter than the depth allows, never longer; 24-bit
    // pictures may carry one of up to 256 colours for the palette.
    const DWORD fullTable = bits <= 8 ? DWORD{1} << bits : 0;
    const DWORD maxTable = bits <= 8 ? fullTable : kFixedPaletteSize;
    if (h.biClrUsed > maxTable) return -1;
    return h.biClrUsed != 0 ? h.biClrUsed : fullTable;
}

// Reads the file header (when there is one), the information header and
// the colour table from the source's start, leaving the file at the first
// pixel row.  An empty block on failure.  This decides which bitmaps are
// pictures at all, for loading and for the size query alike: a size is
// only reported for what would load.
BitmapHeaders ReadHeaders(const CBitmapSource& source) {
    BitmapHeaders result;
    const HFILE file = source.File();
    uint8_t fileHeader[kFileHeaderSize];
    if (!ReadExact(file, fileHeader, sizeof fileHeader)) return result;
    DWORD dataOffset = 0;
    result.fileHeader = IsBitmapMagic(fileHeader);
    if (result.fileHeader) {
        dataOffset = ReadDword(fileHeader + kDataOffsetField);
    } else if (_llseek(file, source.Start(), FILE_BEGIN) != source.Start()) {
        return result;
    }

    // 40 bytes are read whatever the form, so a 12-byte header must be
    // followed by at least 28 more bytes.
    uint8_t info[kInfoHeaderSize];
    if (!ReadExact(file, info, sizeof info)) return result;
    const DWORD headerSize = ReadDword(info);
    const bool core = headerSize == kCoreHeaderSize;
    if (!core && headerSize != kInfoHeaderSize) return result;
    BITMAPINFOHEADER header = core ? FromCoreHeader(info) : FromInfoHeader(info);
    // The colour table of the older form follows its 12 bytes.
    if (core && _llseek(file, -static_cast<LONG>(kInfoHeaderSize - kCoreHeaderSize), FILE_CURRENT) == HFILE_ERROR)
        return result;

    const int64_t colourCount = ColourCountOf(header);
    if (colourCount < 0) return result;
    const uint64_t rowBytes = ((uint64_t{static_cast<DWORD>(header.biWidth)} * header.biBitCount + 31) / 32) * 4;
    // At most 16M pixels of 3 bytes: well inside 32 bits.
    const auto imageBytes = static_cast<DWORD>(rowBytes * static_cast<DWORD>(header.biHeight));
    result.colourCount = static_cast<DWORD>(colourCount);
    // The whole picture is held in one block when it is loaded.
    if (imageBytes > GLOBAL_MAX_BLOCK - (kInfoHeaderSize + result.colourCount * kColourEntrySize)) return result;
    result.width = static_cast<int>(header.biWidth);
    result.height = static_cast<int>(header.biHeight);
    result.imageBytes = imageBytes;
    result.bytesToRead = header.biSizeImage == 0 ? imageBytes : std::min(header.biSizeImage, imageBytes);
    // The block describes itself: its rows are always the full size, and
    // its table is as long as the colour-used field says.
    header.biSizeImage = imageBytes;
    header.biClrUsed = result.colourCount;

    CBlock block(GlobalAlloc(GHND, kInfoHeaderSize + result.colourCount * kColourEntrySize));
    if (block.Get() == nullptr) return result;
    {
        CLock lock(block.Get());
        uint8_t* data = lock.Data();
        if (data == nullptr) return result;
        std::memcpy(data, &header, sizeof header);
        uint8_t* table = data + kInfoHeaderSize;
        const UINT entrySize = core ? 3 : 4;
        if (!ReadExact(file, table, result.colourCount * entrySize)) return result;
        if (core) {
            // Widened in place from the last entry to the first, so no entry
            // is overwritten before it has been moved.
            for (DWORD i = result.colourCount; i-- > 0;) {
                const uint8_t blue = table[3 * i], green = table[3 * i + 1], red = table[3 * i + 2];
                table[4 * i] = blue;
                table[4 * i + 1] = green;
                table[4 * i + 2] = red;
                table[4 * i + 3] = 0;
            }
        }
    }

    if (dataOffset != 0) {
        // A pixel offset past the end of the file leaves no pixel to show:
        // the header is damaged.
        const int64_t target = int64_t{source.Start()} + dataOffset;
        if (target > LONG_MAX) return result;
        const LONG end = _llseek(file, 0, FILE_END);
        if (end == HFILE_ERROR || target > end) return result;
        if (_llseek(file, static_cast<LONG>(target), FILE_BEGIN) != target) return result;
    }
    result.block = std::move(block);
    return result;
}

BitmapHeaders ReadHeadersFrom(LPCSTR name, HFILE file, DWORD offset) {
    CBitmapSource source(name, file, offset);
    if (!source.IsOpen()) return {};
    return ReadHeaders(source);
}

// Reads up to count bytes of pixel rows in pieces; whatever the file does
// not hold stays as it was (zero).
void ReadRows(HFILE file, uint8_t* rows, DWORD count) {
    DWORD done = 0;
    while (done < count) {
        const UINT piece = std::min(kReadPiece, count - done);
        const UINT got = _lread(file, rows + done, piece);
        if (got == static_cast<UINT>(HFILE_ERROR) || got == 0) return;
        done += got;
        if (got < piece) return;
    }
}

// Turns the whole block (header, table, rows) into a bitmap compatible with
// the screen, with the palette selected and realised into the screen's
// context while it is made.
HBITMAP CreateDeviceBitmap(const uint8_t* block, HPALETTE palette, DWORD colourCount) {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) return nullptr;
    HPALETTE previous = SelectPalette(screen, palette, FALSE);
    RealizePalette(screen);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(block);
    const uint8_t* rows = block + kInfoHeaderSize + colourCount * kColourEntrySize;
    HBITMAP bitmap = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, rows, info, DIB_RGB_COLORS);
    if (previous != nullptr) SelectPalette(screen, previous, FALSE);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

}  // namespace

namespace bitmap_file_detail {

HPALETTE CreateBitmapPalette(const BITMAPINFO* info) {
    if (info == nullptr || info->bmiHeader.biSize != kInfoHeaderSize) return nullptr;
    const DWORD count = info->bmiHeader.biClrUsed;
    if (count > kFixedPaletteSize) return nullptr;
    if (count == 0 && info->bmiHeader.biBitCount != 24) return nullptr;
    const UINT entries = count > 0 ? count : kFixedPaletteSize;
    // LOGPALETTE declares one entry; the others follow it.
    std::vector<uint8_t> storage(sizeof(LOGPALETTE) + entries * sizeof(PALETTEENTRY));
    auto* logPalette = reinterpret_cast<LOGPALETTE*>(storage.data());
    logPalette->palVersion = 0x300;
    logPalette->palNumEntries = static_cast<WORD>(entries);
    PALETTEENTRY* entry = logPalette->palPalEntry;
    if (count > 0) {
        const auto* table = reinterpret_cast<const uint8_t*>(info) + kInfoHeaderSize;
        for (UINT i = 0; i < entries; ++i) {
            const uint8_t* quad = table + 4 * i;  // blue, green, red, 0
            entry[i] = PALETTEENTRY{quad[2], quad[1], quad[0], 0};
        }
    } else {
        for (UINT i = 0; i < entries; ++i)
            entry[i] = PALETTEENTRY{static_cast<BYTE>(32 * (i % 8)), static_cast<BYTE>(32 * ((i / 8) % 8)),
                                    static_cast<BYTE>(64 * (i / 64)), 0};
    }
    return CreatePalette(logPalette);
}

}  // namespace bitmap_file_detail

HBITMAP LoadBitmapFile(LPCSTR name, HFILE file, DWORD offset) {
    // First reading: the headers alone, for the palette.
    HPALETTE palette = nullptr;
    {
        const BitmapHeaders first = ReadHeadersFrom(name, file, offset);
        if (first.block.Get() == nullptr) return nullptr;
        CLock lock(first.block.Get());
        if (lock.Data() == nullptr) return nullptr;
        palette = bitmap_file_detail::CreateBitmapPalette(reinterpret_cast<const BITMAPINFO*>(lock.Data()));
    }
    if (palette == nullptr) return nullptr;

    // Second reading: headers and table again, then the rows into the same
    // block, grown to hold them.
    HBITMAP bitmap = nullptr;
    {
        CBitmapSource source(name, file, offset);
        BitmapHeaders whole;
        if (source.IsOpen()) whole = ReadHeaders(source);
        const DWORD tableEnd = kInfoHeaderSize + whole.colourCount * kColourEntrySize;
        HGLOBAL grown = nullptr;
        if (whole.block.Get() != nullptr)
            grown = GlobalReAlloc(whole.block.Get(), tableEnd + whole.imageBytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (grown != nullptr) {
            whole.block.Reset(grown);
            CLock lock(grown);
            if (uint8_t* data = lock.Data()) {
                ReadRows(source.File(), data + tableEnd, whole.bytesToRead);
                bitmap = CreateDeviceBitmap(data, palette, whole.colourCount);
            }
        }
    }
    DeleteObject(palette);
    return bitmap;
}

BitmapFileSize GetBitmapFileSize(LPCSTR name, HFILE file, DWORD offset) {
    BitmapFileSize size;
    // The loader's own reading, so that a picture line is never made for a
    // bitmap that will not load, nor sized other than it draws.
    const BitmapHeaders headers = ReadHeadersFrom(name, file, offset);
    if (headers.block.Get() == nullptr || !headers.fileHeader) return size;
    size.width = headers.width;
    size.height = headers.height;
    return size;
}

void DrawBitmapAnd(HDC dc, const RECT& rect, HBITMAP bitmap, POINT source) {
    if (dc == nullptr || bitmap == nullptr) return;
    HDC memory = CreateCompatibleDC(dc);
    if (memory == nullptr) return;
    if (HBITMAP previous = SelectObject(memory, bitmap)) {
        BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory, source.x, source.y,
               SRCAND);
        SelectObject(memory, previous);
    }
    DeleteDC(memory);
}

// Fuzzes the text drawer with arbitrary text and run attributes.  Input:
// byte 0 picks the level (bit 0), simple mode (bit 1), the raster operation
// (bit 2: SRCCOPY, else SRCAND) and bottom-up scaling (bit 3); bytes 1 to 4
// are the run attribute (little-endian); byte 5 a signed x offset in cells;
// byte 6 the fitting width in units of 4 pixels; byte 7 the print scale;
// the rest is the text, NULs and all.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <platform/gdi/gdi.h>

#include "chinese/fonts/font_files.h"
#include "chinese/text/text_drawer.h"

namespace {

constexpr size_t kHeader = 8;
constexpr size_t kMaxText = 1024;  // FitText and the 24-dot reads are slow on more

void WriteFile(const char* name, size_t size, unsigned char fill) {
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(fill ^ (i * 37));
    std::FILE* file = std::fopen(name, "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, size, file) != size) std::abort();
    std::fclose(file);
}

// Font files with busy glyphs in a directory of the process's own, found
// first by the bare-name search.  The 24-dot file is short, so glyphs
// past its end read partly, as in a damaged installation.
void EnterFontDirectory() {
    const std::string dir = "/tmp/tavrin-fuzz-text-" + std::to_string(getpid());
    mkdir(dir.c_str(), 0700);
    if (chdir(dir.c_str()) != 0) std::abort();
    setenv("TAVRIN_DATA", dir.c_str(), 1);
    setenv("PATH", dir.c_str(), 1);
    WriteFile("HZA.16", 261696, 0x5A);
    WriteFile("ASCII.bin", 4096, 0xC3);
    WriteFile("cclib.24", 40000, 0x81);
    OpenFontFiles();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterFontDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader) return 0;
    const int level = data[0] & 1;
    const BOOL simple = (data[0] & 2) ? TRUE : FALSE;
    const DWORD rop = (data[0] & 4) ? SRCCOPY : SRCAND;
    const BOOL bottomUp = (data[0] & 8) ? TRUE : FALSE;
    const TextRunAttr run = static_cast<DWORD>(data[1]) | static_cast<DWORD>(data[2]) << 8 |
                            static_cast<DWORD>(data[3]) << 16 | static_cast<DWORD>(data[4]) << 24;
    const int x = static_cast<int8_t>(data[5]) * 8;
    const int width = data[6] * 4;
    const int scale = data[7];
    const size_t length = size - kHeader < kMaxText ? size - kHeader : kMaxText;
    // A heap copy of exactly the text and one byte for the drawing's NUL,
    // so a read or write past them is caught.
    std::vector<char> text(data + kHeader, data + kHeader + length);
    text.push_back('\x7F');
    const int n = static_cast<int>(length);

    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(96, 32, 1, 32, nullptr);
    HBITMAP old = SelectObject(dc, bitmap);
    {
        CTextDrawer drawer;
        drawer.AttachDC(dc);
        drawer.SetSimple(simple);
        WORD state = 0;
        std::string terminated(text.data(), length);
        for (size_t pos = 0; pos < terminated.size();) {
            const WORD step = NextTextRun(terminated.c_str() + pos, &state);
            if (step == 0) break;
            pos += step;
        }
        drawer.MeasureText(text.data(), n, level, run);
        drawer.FitText(terminated.c_str(), width, level);
        drawer.DrawText(x, 4, text.data(), n, level, rop, run);
        DrawTextRuns(dc, x, -3, text.data(), n, level, rop, run);
        DrawTextSimple(dc, x, 8, text.data(), n, level, rop);
        DrawTextScaled(dc, x, 2, text.data(), n, scale, bottomUp);
        if (text.back() != '\x7F') std::abort();  // the saved byte came back

        DRAWITEMSTRUCT item;
        item.itemID = data[0] & 16 ? static_cast<UINT>(-1) : 0;
        item.itemAction = data[1] & 7;
        item.itemState = data[2];
        item.hDC = dc;
        item.rcItem = RECT{x, 0, x + 90, 18};
        item.itemData = reinterpret_cast<LONG_PTR>(terminated.data());
        DrawListItem(&item);
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return 0;
}

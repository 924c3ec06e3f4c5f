// The first byte picks the target context (colour or monochrome) and the
// colour-table kind; the rest is the packed bitmap.  A bitmap that loads is
// also drawn, copied and stretched, so its pixels are all read.
#include <platform/gdi/gdi.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    HDC target = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateBitmap(16, 16, 1, (mode & 1) != 0 ? 1 : 32, nullptr);
    HBITMAP oldCanvas = SelectObject(target, canvas);
    const UINT usage = (mode & 2) != 0 ? DIB_PAL_COLORS : DIB_RGB_COLORS;
    HBITMAP bitmap = CreateDIBitmapFromPacked(target, data + 1, size - 1, usage);
    if (bitmap != nullptr) {
        HDC source = CreateCompatibleDC(target);
        HBITMAP oldSource = SelectObject(source, bitmap);
        BITMAP bm;
        GetObject(bitmap, sizeof bm, &bm);
        BitBlt(target, -3, -3, 22, 22, source, 0, 0, SRCAND);
        SetStretchBltMode(target, (mode & 4) != 0 ? WHITEONBLACK : COLORONCOLOR);
        StretchBlt(target, 0, 0, 16, 16, source, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        SelectObject(source, oldSource);
        DeleteDC(source);
        DeleteObject(bitmap);
    }
    SelectObject(target, oldCanvas);
    DeleteObject(canvas);
    DeleteDC(target);
    return 0;
}

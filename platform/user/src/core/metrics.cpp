// System metrics: the screen comes from the installed backend, everything
// else is the classic layout's fixed sizes.
#include <platform/user/backend.h>
#include <platform/user/user.h>

namespace {

// The backend is asked again on every call, so a changed screen size shows at once. With no
// backend, or with a side of zero or less, the size falls back to 1024 by 768.
SIZE ScreenSize() {
    if (IWindowBackend* backend = GetWindowBackend()) {
        const SIZE size = backend->ScreenSize();
        if (size.cx > 0 && size.cy > 0) return size;
    }
    return SIZE{1024, 768};
}

}  // namespace

int GetSystemMetrics(int index) {
    const SIZE screen = ScreenSize();
    constexpr int kFrame = 4;
    constexpr int kCaption = 20;
    switch (index) {
    case SM_CXSCREEN: return static_cast<int>(screen.cx);
    case SM_CYSCREEN: return static_cast<int>(screen.cy);
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 4;
    case SM_CXFRAME:
    case SM_CYFRAME: return kFrame;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 19;
    case SM_CXFULLSCREEN: return static_cast<int>(screen.cx);
    // The height left under a caption, 768 - 20 = 748 on the fallback screen.
    case SM_CYFULLSCREEN: return static_cast<int>(screen.cy) - kCaption;
    case SM_CXMIN: return 100;
    // Room for the caption and a frame above and below it: 20 + 2 * 4 = 28.
    case SM_CYMIN: return kCaption + 2 * kFrame;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    // One frame wider than the screen on both sides: 1024 + 2 * 4 = 1032.
    case SM_CXMAXIMIZED: return static_cast<int>(screen.cx) + 2 * kFrame;
    case SM_CYMAXIMIZED: return static_cast<int>(screen.cy) + 2 * kFrame;
    default: return 0;
    }
}

LONG GetDialogBaseUnits() {
    static LONG units = 0;
    if (units != 0) return units;
    // Measured on the system font, the way dialog units are defined.
    CSurface scratch;
    scratch.Create(1, 1, CSurface::Format::Colour);
    HDC hdc = CreateSurfaceDC(&scratch, POINT{}, RECT{0, 0, 1, 1});
    // These values hold when no context can be made or a measurement fails.
    int width = 8;
    int height = 16;
    if (hdc != nullptr) {
        SelectObject(hdc, GetStockFont(SYSTEM_FONT));
        static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        SIZE extent;
        // Dividing by 26 gives the width of a capital and small letter together; adding 1 before
        // halving rounds up. An extent of 390 gives 15, then 16 / 2 = 8.
        if (GetTextExtentPoint(hdc, kAlphabet, 52, &extent) && extent.cx > 0) width = static_cast<int>((extent.cx / 26 + 1) / 2);
        TEXTMETRIC tm;
        if (GetTextMetrics(hdc, &tm) && tm.tmHeight > 0) height = tm.tmHeight;
        DeleteDC(hdc);
    }
    // Width goes in the low word and height in the high word, so 8 and 16 give 0x00100008. Once
    // nonzero, the value is reused without measuring.
    units = static_cast<LONG>(MAKELONG(static_cast<WORD>(width), static_cast<WORD>(height)));
    return units;
}

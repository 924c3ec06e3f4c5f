/*
 * Picks a whole-number UI scale and converts between desktop and layer pixels with it.
 */
#include <platform/sdl/ui_scale.h>

#include <cerrno>
#include <cstdlib>

int ChooseUiScale(const char* setting, float displayDpi) {
    if (setting && *setting) {
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(setting, &end, 10);
        // Text such as "2x", "0" or a value above the maximum is not clamped but falls through to
        // the DPI.
        if (errno == 0 && end && *end == '\0' && value >= 1 && value <= kMaxUiScale) return static_cast<int>(value);
    }
    if (!(displayDpi >= 192.0f)) return 1;  // also catches NaN
    // Truncation keeps the scale whole: 240 DPI gives 2, not 2.5.
    const int steps = static_cast<int>(displayDpi / 96.0f);
    return steps > kMaxUiScale ? kMaxUiScale : steps;
}

LONG DesktopToLayer(LONG desktop, int scale) {
    if (scale <= 1) return desktop;
    const LONG quotient = desktop / scale;
    // Division truncates toward zero, so negatives need rounding down: at scale 2, desktop -1
    // becomes -1, not 0.
    return (desktop % scale != 0 && desktop < 0) ? quotient - 1 : quotient;
}

POINT WindowPointToScreen(POINT windowOrigin, int x, int y, int scale) {
    return POINT{DesktopToLayer(windowOrigin.x + x, scale), DesktopToLayer(windowOrigin.y + y, scale)};
}

RECT LayerRectToDesktop(const RECT& layer, int scale) {
    return RECT{layer.left * scale, layer.top * scale, layer.right * scale, layer.bottom * scale};
}

SIZE LayerScreenSize(int desktopWidth, int desktopHeight, int scale) {
    if (scale < 1) scale = 1;
    return SIZE{desktopWidth / scale, desktopHeight / scale};
}

// The integer UI scale and the arithmetic between the layer's pixels and
// the desktop's: the layer draws at its own size, each of its pixels is
// shown as scale x scale desktop pixels, and desktop positions are divided
// back down.
#ifndef PLATFORM_SDL_UI_SCALE_H
#define PLATFORM_SDL_UI_SCALE_H

#include <platform/types.h>

inline constexpr int kMaxUiScale = 8;

// The scale from the TAVRIN_SCALE setting (null when unset) or else from
// the display's diagonal dots per inch (0 or less when unknown): a setting
// that is a whole number from 1 to kMaxUiScale wins; otherwise 96 dpi per
// step from 192 dpi up, and 1 below.
int ChooseUiScale(const char* setting, float displayDpi);

// Desktop pixels to layer pixels, rounding towards minus infinity so that
// the layer pixel containing a desktop pixel is found also left of or
// above the origin.
LONG DesktopToLayer(LONG desktop, int scale);

// A point inside a desktop window (whose top-left corner sits at
// windowOrigin on the desktop) as a layer screen point.
POINT WindowPointToScreen(POINT windowOrigin, int x, int y, int scale);

// The desktop rectangle showing a layer rectangle.
RECT LayerRectToDesktop(const RECT& layer, int scale);

// The layer's screen size for a desktop area (usable bounds) of this size.
SIZE LayerScreenSize(int desktopWidth, int desktopHeight, int scale);

#endif

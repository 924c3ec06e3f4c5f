// The pictures of toolbar buttons: images cut from one strip bitmap (all
// images side by side, each of the same size) and the disabled look, an
// embossed grey shape made from the image itself.
//
// Disabled look: every pixel of the image that is neither the button face
// colour nor white counts as part of the shape.  The shape is drawn once in
// white one pixel right and down, then in the shadow colour in place, so it
// looks cut into the button.
#ifndef PLATFORM_FRAMEWORK_SRC_TOOLBAR_IMAGES_H
#define PLATFORM_FRAMEWORK_SRC_TOOLBAR_IMAGES_H

#include <platform/gdi/gdi.h>

namespace platform::framework {

// How many whole images of imageSize the strip holds (0 for a bad bitmap).
int ToolbarImageCount(HBITMAP strip, SIZE imageSize);

// Copies image index of the strip to (x, y); false when there is no such image.
bool DrawToolbarImage(HDC hdc, int x, int y, HBITMAP strip, int index, SIZE imageSize);

// A monochrome bitmap of imageSize: 0 (black) where image index has shape,
// 1 (white) where it shows the face or white.  Null for no such image.
// The caller deletes it.
HBITMAP CreateToolbarShapeMask(HBITMAP strip, int index, SIZE imageSize);

// Draws the disabled look of image index at (x, y).
bool DrawDisabledToolbarImage(HDC hdc, int x, int y, HBITMAP strip, int index, SIZE imageSize);

}  // namespace platform::framework

#endif

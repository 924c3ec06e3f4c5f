// The demo's toolbar picture strip, drawn by code: six 16 x 15 images side
// by side on the button face colour, returned as a packed 24-bit
// device-independent bitmap ready to be registered as a resource.
#ifndef TOOLS_DEMO_DEMO_BITMAP_H
#define TOOLS_DEMO_DEMO_BITMAP_H

#include <platform/types.h>

#include <vector>

namespace demo {

inline constexpr int kImageWidth = 16;
inline constexpr int kImageHeight = 15;
enum DemoImage { kImageOpen, kImageSave, kImageModal, kImageModeless, kImageMessage, kImageAbout, kImageCount };

std::vector<BYTE> MakeToolbarStrip();

}  // namespace demo

#endif

// The reader's pictures, drawn by code: the toolbar strip of resource 2
// (26 images of 16 x 16 pixels side by side on the button-face grey) and
// the program's icon (32 x 32, with its transparency mask).  Each is a
// packed 24-bit device-independent bitmap, ready to be registered.
#ifndef READER_RESOURCES_RESOURCE_PICTURES_H
#define READER_RESOURCES_RESOURCE_PICTURES_H

#include <platform/types.h>

#include <vector>

namespace tavrin_res {

// Images by index, as the toolbar slots use them.
enum ToolbarImage {
    kImgOpen = 0,
    kImgCopy = 4,
    kImgPrint = 6,
    kImgHelp = 7,
    kImgContentOnly = 9,
    kImgBothPanes = 10,
    kImgTopicOnly = 11,
    kImgSearchGlobal = 13,
    kImgBookmarkList = 14,
    kImgSearchIndex = 15,
    kImgHistory = 16,
    kImgSetBookmark = 17,
    kImgPrevious = 18,
    kImgNext = 20,
    kImgAbout = 25,
};

std::vector<BYTE> MakeToolbarStripDib();
std::vector<BYTE> MakeIconDib();
// The icon's mask: 1 bits are transparent; rows of 4 bytes (CreateBitmap's
// monochrome layout for 32 pixels), top row first.
std::vector<BYTE> MakeIconMaskBits();

}  // namespace tavrin_res

#endif

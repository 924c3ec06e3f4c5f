// The content pane's state pictures: a strip of ten 16 x 16 pictures side
// by side (offsets 0 to 144; offset 0 is unused), drawn by our own code and
// registered as bitmap resource 3.
#ifndef READER_SHELL_CONTENT_PICTURES_H
#define READER_SHELL_CONTENT_PICTURES_H

#include <platform/types.h>

#include <vector>

inline constexpr int kStatePictureSize = 16;
inline constexpr int kStatePictureCount = 10;
inline constexpr UINT kStatePicturesResourceId = 3;

// Picture offsets in the strip (pixels from its left edge).
inline constexpr int kPicTopic = 16;              // topic without children
inline constexpr int kPicTopicCurrent = 32;
inline constexpr int kPicHeadingClosedCurrent = 48;
inline constexpr int kPicHeadingOpen = 64;        // heading, open (current or not)
inline constexpr int kPicHeadingClosed = 80;
inline constexpr int kPicBranchClosed = 96;       // topic with children
inline constexpr int kPicBranchOpen = 112;
inline constexpr int kPicBranchClosedCurrent = 128;
inline constexpr int kPicBranchOpenCurrent = 144;

// The strip as a packed device-independent bitmap (BITMAPINFOHEADER, a
// 16-colour palette, bottom-up 4-bit rows): 160 x 16 pixels.
std::vector<BYTE> MakeContentStatePicturesDib();

#endif

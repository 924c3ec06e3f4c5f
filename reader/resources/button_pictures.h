// The six bitmaps of the topic view's command buttons, drawn by code: for
// sounds ("BTN1_0" a loudspeaker), clips ("BTN2_0" a film camera) and other
// media ("BTN3_0" a small landscape), each on a grey raised face, and their
// pressed forms ("BTN1_1", "BTN2_1", "BTN3_1"), plain dark blue.  Each is
// 40 x 20 pixels with 16 colours (4 bits per pixel, the VGA palette).
#ifndef READER_RESOURCES_BUTTON_PICTURES_H
#define READER_RESOURCES_BUTTON_PICTURES_H

#include <platform/types.h>

#include <vector>

namespace tavrin_res {

inline constexpr int kMediaButtonWidth = 40;
inline constexpr int kMediaButtonHeight = 20;

enum class MediaButton { Sound, Clip, Other };

// The packed device-independent bitmap of a button image.
std::vector<BYTE> MakeMediaButtonDib(MediaButton button, bool pressed);

// Registers the six images as bitmap resources under their names.
void RegisterButtonPictures();

}  // namespace tavrin_res

#endif

// Cursor pictures of the layer (AND and XOR masks, rows padded to 16 bits)
// in the form SDL_CreateCursor takes (data and mask bits, rows of whole
// bytes, a width that is a multiple of 8).
#ifndef PLATFORM_SDL_CURSOR_MASKS_H
#define PLATFORM_SDL_CURSOR_MASKS_H

#include <platform/user/backend.h>

#include <cstdint>
#include <vector>

struct SdlCursorBits {
    int width = 0;  // a multiple of 8; columns added on the right are transparent
    int height = 0;
    std::vector<uint8_t> data;
    std::vector<uint8_t> mask;
};

// The layer's  AND 1 / XOR 0 (transparent), 0/0 (black), 0/1 (white) and
// 1/1 (inverted) become SDL's data/mask 0/0, 1/1, 0/1 and 1/0.  False for an
// empty picture or masks shorter than their size says.
bool ConvertCursorMasks(const CursorImage& image, SdlCursorBits* bits);

#endif

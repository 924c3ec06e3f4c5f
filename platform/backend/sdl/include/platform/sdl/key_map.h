// Desktop key codes (SDL keycodes) to the layer's virtual keys.
#ifndef PLATFORM_SDL_KEY_MAP_H
#define PLATFORM_SDL_KEY_MAP_H

#include <platform/user/user_defs.h>

#include <cstdint>

// The virtual key of an SDL keycode (SDL_Keycode), 0 for keys the layer
// has no code for.  Left and right modifier keys both give the plain
// VK_SHIFT, VK_CONTROL and VK_MENU, which is all GetKeyState knows.
UINT VirtualKeyFromSdlKey(int32_t sdlKeycode);

// Whether the desktop's text event holds what a key press made and the
// layer's TranslateMessage derives by itself from the virtual key (one
// printable ASCII character, US layout), so that it must be dropped rather
// than typed twice.  Other text (input methods, accented letters) goes to
// InjectText.
bool TextComesFromVirtualKey(const char* utf8Text);

#endif

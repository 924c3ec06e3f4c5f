// The desktop backend: every top-level window becomes an SDL window, input
// and the clipboard come from the desktop, sound plays through SDL audio.
#ifndef PLATFORM_SDL_SDL_BACKEND_H
#define PLATFORM_SDL_SDL_BACKEND_H

#include <platform/gdi/surface.h>

#include <cstdint>

// Opens SDL's video (and, when it can, audio) and installs the window and
// sound backends.  The UI scale is TAVRIN_SCALE when it holds a whole
// number from 1 to 8, else 2 or more on displays of at least 192 dpi, else
// 1.  Answers false, installing nothing, when no display can be opened.
// Calling it again while installed answers true and changes nothing.
bool InstallSdlBackend();

// Returns to the invisible screen and the headless sound, and closes SDL.
// Top-level windows should be destroyed first; those still alive keep
// working on the invisible screen.
void UninstallSdlBackend();

// The UI scale in use (1 when the backend is not installed).
int SdlUiScale();

// For tests and diagnostics: the SDL window id showing a top-level window
// (0 for none), and a copy of what that desktop window's framebuffer holds,
// in desktop pixels (false when there is no such window).
uint32_t SdlWindowId(HWND topLevel);
bool ReadSdlWindowPixels(HWND topLevel, CSurface* pixels);

#endif

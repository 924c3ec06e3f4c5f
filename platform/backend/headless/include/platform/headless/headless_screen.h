// CHeadlessScreen: the virtual screen top-level windows are composed on
// when no display is used.  It is memory only: a colour surface and
// contexts that draw onto it.
#ifndef PLATFORM_HEADLESS_HEADLESS_SCREEN_H
#define PLATFORM_HEADLESS_HEADLESS_SCREEN_H

#include <platform/gdi/gdi.h>

class CHeadlessScreen {
public:
    static constexpr int kDefaultWidth = 1024;
    static constexpr int kDefaultHeight = 768;

    // The one screen of the process, made white at the default size.
    static CHeadlessScreen& Instance();

    // Changes the size; the screen is cleared to white.  Contexts made
    // before keep drawing within the old bounds, so release them first.
    bool SetSize(int width, int height);
    SIZE Size() const { return SIZE{m_surface.Width(), m_surface.Height()}; }

    // A context for the whole screen, like asking for the desktop's; give
    // it back with ReleaseDC.
    HDC GetDC();
    void ReleaseDC(HDC hdc);

    CSurface& Surface() { return m_surface; }
    const CSurface& Surface() const { return m_surface; }

private:
    CHeadlessScreen();
    CSurface m_surface;
};

#endif

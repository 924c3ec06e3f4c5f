/*
 * Keeps one shared screen picture in memory, filled white when created or resized, and hands out
 * device contexts that draw straight into it.
 */
#include <platform/headless/headless_screen.h>

#include <algorithm>

CHeadlessScreen& CHeadlessScreen::Instance() {
    static CHeadlessScreen screen;
    return screen;
}

CHeadlessScreen::CHeadlessScreen() { SetSize(kDefaultWidth, kDefaultHeight); }

bool CHeadlessScreen::SetSize(int width, int height) {
    CSurface surface;
    if (!surface.Create(width, height, CSurface::Format::Colour)) return false;
    std::fill(surface.ColourPixels().begin(), surface.ColourPixels().end(), 0x00FFFFFFu);
    // Replaced last, so a size that Create refuses leaves the old screen as it was.
    m_surface = std::move(surface);
    return true;
}

HDC CHeadlessScreen::GetDC() {
    return CreateSurfaceDC(&m_surface, POINT{0, 0}, RECT{0, 0, m_surface.Width(), m_surface.Height()});
}

void CHeadlessScreen::ReleaseDC(HDC hdc) { DeleteDC(hdc); }

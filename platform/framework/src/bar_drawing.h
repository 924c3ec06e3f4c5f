// Small drawing helpers shared by the bars and the splitter: flat fills
// and the two-colour edges that make things look raised or sunk.
#ifndef PLATFORM_FRAMEWORK_SRC_BAR_DRAWING_H
#define PLATFORM_FRAMEWORK_SRC_BAR_DRAWING_H

#include <platform/gdi/gdi.h>

namespace platform::framework {

inline void FillSolid(HDC hdc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

// One-pixel edges: topLeft along the top and left, bottomRight along the
// bottom and right, inside rect.
inline void Draw3dEdge(HDC hdc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight) {
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return;
    FillSolid(hdc, RECT{rect.left, rect.top, rect.right - 1, rect.top + 1}, topLeft);
    FillSolid(hdc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom - 1}, topLeft);
    FillSolid(hdc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
    FillSolid(hdc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
}

inline COLORREF SysColour(int index) { return static_cast<COLORREF>(GetSysColor(index)); }

}  // namespace platform::framework

#endif

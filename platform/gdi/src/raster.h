// The raster-operation engine every fill and copy goes through.
#ifndef PLATFORM_GDI_SRC_RASTER_H
#define PLATFORM_GDI_SRC_RASTER_H

#include "dc_internal.h"

#include <cstdint>

struct BlitSource {
    const CSurface* surface = nullptr;
    int x = 0;  // source pixel under the destination rectangle's top left
    int y = 0;
    COLORREF bkColour = 0x00FFFFFF;  // the source context's background colour
};

inline uint8_t RopIndex(DWORD rop) { return static_cast<uint8_t>(rop >> 16); }
inline bool RopUsesSource(DWORD rop) {
    const uint8_t i = RopIndex(rop);
    return ((i >> 2) & 0x33) != (i & 0x33);
}
inline bool RopUsesPattern(DWORD rop) {
    const uint8_t i = RopIndex(rop);
    return (i >> 4) != (i & 0x0F);
}

// Bitwise ternary operation: each result bit is the truth table's entry at
// pattern * 4 + source * 2 + destination.
uint32_t ApplyRop3(uint8_t index, uint32_t p, uint32_t s, uint32_t d);

// Combines the surface rectangle dst (clipped here) of dc's surface with
// the source (may be null when the operation needs none) and the brush.
void RasterBlit(DeviceContext& dc, RECT dst, const BlitSource* src, const BrushObject* brush, DWORD rop);

// The source rectangle scaled to dw x dh (mirrored as asked), only the part
// visible (in destination cell coordinates) kept in out; several source
// pixels that fall into one cell are combined by the stretch mode.
bool ScaleSource(const CSurface& src, RECT srcRect, bool mirrorX, bool mirrorY, int dw, int dh, RECT visible,
                 int mode, CSurface& out);

#endif

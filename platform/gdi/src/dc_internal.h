// The device context behind an HDC.  A context draws onto a target: a
// surface, the origin of the context's device space on that surface and the
// bounds it may touch.  A memory context's target is its selected bitmap;
// the screen, windows and printers give other targets.
#ifndef PLATFORM_GDI_SRC_DC_INTERNAL_H
#define PLATFORM_GDI_SRC_DC_INTERNAL_H

#include "objects.h"

struct PrinterDevice;  // printer_device.h

struct DeviceContext {
    uintptr_t handle = 0;
    bool memory = false;
    CSurface* surface = nullptr;
    POINT origin;        // device (0, 0) on the surface
    RECT bounds;         // surface area this context may draw on
    bool hasClip = false;
    RECT clip;           // in surface coordinates, within bounds
    // A printer context has no surface: it draws onto its PDF pages, in
    // device coordinates; it owns the device.
    PrinterDevice* printer = nullptr;

    BitmapObject* bitmap = nullptr;
    BrushObject* brush = nullptr;
    PenObject* pen = nullptr;
    FontObject* font = nullptr;
    PaletteObject* palette = nullptr;

    COLORREF textColour = 0;
    COLORREF bkColour = 0x00FFFFFF;
    int bkMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP;
    int mapMode = MM_TEXT;
    POINT viewportOrg;
    POINT windowOrg;
    POINT current;  // logical
    int dpiX = 96;
    int dpiY = 96;
};

DeviceContext* DcFromHandle(HDC hdc);

// Logical to surface coordinates and lengths.
POINT ToSurface(const DeviceContext& dc, int x, int y);
// A logical rectangle on the surface, normalised so left <= right.
RECT RectToSurface(const DeviceContext& dc, const RECT& logical);
int LengthToDeviceX(const DeviceContext& dc, int length);
int LengthToDeviceY(const DeviceContext& dc, int length);
int LengthToLogicalX(const DeviceContext& dc, int length);
int LengthToLogicalY(const DeviceContext& dc, int length);

// The surface area drawing may touch: bounds, surface and clip combined.
RECT EffectiveClip(const DeviceContext& dc);

// A colour reference with palette indices resolved to RGB.
COLORREF ResolveColour(const DeviceContext& dc, COLORREF colour);

RECT IntersectRects(const RECT& a, const RECT& b);
inline bool RectEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

#endif

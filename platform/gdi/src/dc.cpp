/*
 * Owns the device contexts behind HDC handles and answers the calls that create, configure, query
 * and delete them. A new context gets the stock brush, pen, font and palette, and its creator then
 * gives it a target: a bitmap, a caller's surface or a printer device. The public calls first turn
 * the handle into a context through one shared table and return a failure value when it is
 * unknown. Coordinates go from logical through device to surface space in ToSurface, while bounds
 * and clip are kept in surface coordinates. Drawing code therefore combines EffectiveClip with
 * mapped rectangles without converting again.
 */
#include <platform/gdi/dc.h>
#include <platform/gdi/printer.h>

#include "dc_internal.h"
#include "handle_table.h"
#include "printer_device.h"

#include <algorithm>
#include <cmath>


namespace {

// The table is built on the first call, so it exists before any context is added, whichever file
// makes the first one.
CHandleTable<DeviceContext, 2>& Contexts() {
    static CHandleTable<DeviceContext, 2> table;
    return table;
}

// Every memory context starts with this one-pixel monochrome bitmap, as
// on the system we follow; it is shared and never freed.
BitmapObject* DefaultBitmap() {
    // The lambda runs once, and later calls return the same object. SelectObject relies on that
    // when it compares a pointer with DefaultBitmap().
    static BitmapObject* bitmap = [] {
        auto* b = new BitmapObject;
        b->surface.Create(1, 1, CSurface::Format::Mono);
        b->stock = true;
        RegisterObject(b);
        return b;
    }();
    return bitmap;
}

// Puts an object in a selection slot and keeps both select counts right. Choosing the object
// already there takes one off and adds one, so its count stays the same. A null object just
// releases the slot, as DeleteDC does; nothing is freed here.
template <class T>
void Reselect(T*& slot, T* object) {
    if (slot != nullptr) --slot->selectCount;
    slot = object;
    if (slot != nullptr) ++slot->selectCount;
}

// Makes a bitmap the whole target of a memory context; the bitmap must not be null. The surface
// pointer points into the bitmap object, so that object has to live as long as it is selected. The
// old clip is dropped because it was in the coordinates of the previous surface.
void AttachBitmap(DeviceContext& dc, BitmapObject* bitmap) {
    Reselect(dc.bitmap, bitmap);
    dc.surface = &bitmap->surface;
    dc.origin = POINT{0, 0};
    dc.bounds = RECT{0, 0, bitmap->surface.Width(), bitmap->surface.Height()};
    dc.hasClip = false;
}

// The context returned has a handle but no target yet: surface, bitmap and printer are null until
// the caller sets one of them.
DeviceContext* NewContext() {
    auto* dc = new DeviceContext;
    Reselect(dc->brush, static_cast<BrushObject*>(StockObject(WHITE_BRUSH)));
    Reselect(dc->pen, static_cast<PenObject*>(StockObject(BLACK_PEN)));
    Reselect(dc->font, static_cast<FontObject*>(StockObject(SYSTEM_FONT)));
    Reselect(dc->palette, static_cast<PaletteObject*>(StockObject(DEFAULT_PALETTE)));
    dc->handle = Contexts().Add(dc);
    return dc;
}

// Multiplies in double, so the product can't overflow an int, and rounds to nearest with halves
// away from zero. For example, 100 tenths of a millimetre at 96 dpi give 100 * 96 / 254 = 37.8, so
// 38 pixels. The denominator must not be zero.
int Scale(int value, int numerator, int denominator) {
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

// MM_LOMETRIC counts in tenths of a millimetre, and an inch is 25.4 mm.
constexpr int kLometricPerInch = 254;

}  // namespace

DeviceContext* DcFromHandle(HDC hdc) {
    return hdc == nullptr ? nullptr : Contexts().Find(hdc);
}

// Rectangles that don't overlap, or only touch, give all zeros and not an inverted rectangle.
// Columns 0 to 10 and 20 to 30 would otherwise leave left = 20 and right = 10. The position of an
// empty result therefore means nothing.
RECT IntersectRects(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (RectEmpty(r)) r = RECT{0, 0, 0, 0};
    return r;
}

// In MM_LOMETRIC y grows upwards, so the scaled y is subtracted: with zero origins at 96 dpi,
// logical y = -254 lands on device row 96.
POINT ToSurface(const DeviceContext& dc, int x, int y) {
    POINT p;
    if (dc.mapMode == MM_LOMETRIC) {
        p.x = dc.viewportOrg.x + Scale(x - dc.windowOrg.x, dc.dpiX, kLometricPerInch);
        p.y = dc.viewportOrg.y - Scale(y - dc.windowOrg.y, dc.dpiY, kLometricPerInch);
    } else {
        p.x = dc.viewportOrg.x + (x - dc.windowOrg.x);
        p.y = dc.viewportOrg.y + (y - dc.windowOrg.y);
    }
    // The steps so far give device coordinates; the origin moves them to the context's place on
    // its surface. LPtoDP takes it off again.
    p.x += dc.origin.x;
    p.y += dc.origin.y;
    return p;
}

// Maps both corners instead of a corner and a size, so two rectangles sharing a logical edge also
// share it after rounding. The corners are then sorted, since MM_LOMETRIC turns top and bottom
// round.
RECT RectToSurface(const DeviceContext& dc, const RECT& logical) {
    const POINT a = ToSurface(dc, logical.left, logical.top);
    const POINT b = ToSurface(dc, logical.right, logical.bottom);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The length conversions ignore the origins and keep the sign. A caller moving something along y
// in MM_LOMETRIC has to negate the result itself, as ScrollDC does.
int LengthToDeviceX(const DeviceContext& dc, int length) {
    return dc.mapMode == MM_LOMETRIC ? Scale(length, dc.dpiX, kLometricPerInch) : length;
}
int LengthToDeviceY(const DeviceContext& dc, int length) {
    return dc.mapMode == MM_LOMETRIC ? Scale(length, dc.dpiY, kLometricPerInch) : length;
}
// Going to device units and back need not return the same length, as both ways round: at 96 dpi,
// 100 becomes 38 pixels and 38 pixels become 101.
int LengthToLogicalX(const DeviceContext& dc, int length) {
    return dc.mapMode == MM_LOMETRIC ? Scale(length, kLometricPerInch, dc.dpiX) : length;
}
int LengthToLogicalY(const DeviceContext& dc, int length) {
    return dc.mapMode == MM_LOMETRIC ? Scale(length, kLometricPerInch, dc.dpiY) : length;
}

// A context without a target gives an empty rectangle, so nothing can be drawn through it. Bounds
// passed in for a surface context are stored unchecked, which is why they are cut to the surface
// here on each call.
RECT EffectiveClip(const DeviceContext& dc) {
    if (dc.surface == nullptr && dc.printer == nullptr) return RECT{};
    // A page has no surface: its bounds are the page.
    RECT r = dc.surface != nullptr ? IntersectRects(dc.bounds, RECT{0, 0, dc.surface->Width(), dc.surface->Height()})
                                   : dc.bounds;
    if (dc.hasClip) r = IntersectRects(r, dc.clip);
    return r;
}

// A high byte of 1 marks a palette index in the low word: 0x01000003 means entry 3. An index past
// the palette, or no palette, gives black. For other colours the high byte is dropped, leaving
// plain RGB.
COLORREF ResolveColour(const DeviceContext& dc, COLORREF colour) {
    if ((colour >> 24) == 1) {
        const WORD index = LOWORD(colour);
        if (dc.palette != nullptr && index < dc.palette->entries.size()) {
            const PALETTEENTRY& e = dc.palette->entries[index];
            return RGB(e.peRed, e.peGreen, e.peBlue);
        }
        return 0;
    }
    return colour & 0x00FFFFFF;
}

HDC CreateCompatibleDC(HDC hdc) {
    // A null handle is allowed and leaves the default resolution, but a handle that names no
    // context is refused.
    if (hdc != nullptr && DcFromHandle(hdc) == nullptr) return nullptr;
    DeviceContext* dc = NewContext();
    dc->memory = true;
    AttachBitmap(*dc, DefaultBitmap());
    // Only the resolution is taken over; colours, mapping mode, origins and selected objects start
    // at their defaults.
    if (const DeviceContext* other = DcFromHandle(hdc)) {
        dc->dpiX = other->dpiX;
        dc->dpiY = other->dpiY;
    }
    return reinterpret_cast<HDC>(dc->handle);
}

HDC CreatePrinterDC() {
    // The device is made first, so a failure here leaves no context in the table.
    PrinterDevice* device = NewPrinterDevice();
    if (device == nullptr) return nullptr;
    DeviceContext* dc = NewContext();
    dc->printer = device;
    dc->dpiX = kPrinterDpi;
    dc->dpiY = kPrinterDpi;
    // Multiplying the resolution by ten turns millimetres into the tenths that 254 counts: a 210
    // mm side at 300 dpi would be 210 * 3000 / 254 = 2480 pixels.
    dc->bounds = RECT{0, 0, Scale(kA4WidthMm, kPrinterDpi * 10, kLometricPerInch),
                      Scale(kA4HeightMm, kPrinterDpi * 10, kLometricPerInch)};
    return reinterpret_cast<HDC>(dc->handle);
}

BOOL IsPrinterDC(HDC hdc) {
    const DeviceContext* dc = DcFromHandle(hdc);
    return dc != nullptr && dc->printer != nullptr ? TRUE : FALSE;
}

// The context only borrows the surface: DeleteDC doesn't free it, and the caller must keep it
// alive. The memory flag stays false, so SelectObject refuses bitmaps here.
HDC CreateSurfaceDC(CSurface* surface, POINT origin, RECT bounds) {
    if (surface == nullptr) return nullptr;
    DeviceContext* dc = NewContext();
    dc->surface = surface;
    dc->origin = origin;
    dc->bounds = bounds;
    return reinterpret_cast<HDC>(dc->handle);
}

// Points an existing surface context at another target and keeps its colours, mapping and selected
// objects. Memory contexts are refused because their surface must follow the selected bitmap, and
// printer contexts because they have none. The clip goes, as it belonged to the old surface.
BOOL SetSurfaceDCTarget(HDC hdc, CSurface* surface, POINT origin, RECT bounds) {
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr || dc->memory || dc->printer != nullptr || surface == nullptr) return FALSE;
    dc->surface = surface;
    dc->origin = origin;
    dc->bounds = bounds;
    dc->hasClip = false;
    return TRUE;
}

BOOL DeleteDC(HDC hdc) {
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr) return FALSE;
    // Selections are released first so the objects' select counts fall; the objects themselves
    // stay.
    Reselect(dc->bitmap, static_cast<BitmapObject*>(nullptr));
    Reselect(dc->brush, static_cast<BrushObject*>(nullptr));
    Reselect(dc->pen, static_cast<PenObject*>(nullptr));
    Reselect(dc->font, static_cast<FontObject*>(nullptr));
    Reselect(dc->palette, static_cast<PaletteObject*>(nullptr));
    if (dc->printer != nullptr) DeletePrinterDevice(dc->printer);
    // The handle leaves the table before the context is freed, so no lookup can return a dead
    // pointer.
    Contexts().Remove(dc->handle);
    delete dc;
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
    DeviceContext* dc = DcFromHandle(hdc);
    GdiObject* object = LookUpObject(handle);
    if (dc == nullptr || object == nullptr) return nullptr;
    switch (object->kind) {
    case GdiObject::Kind::Bitmap: {
        // Selecting the context's own bitmap again is allowed, and the default bitmap is exempt
        // because many contexts hold it at once.
        auto* bitmap = static_cast<BitmapObject*>(object);
        // A bitmap lives in one memory context at a time.
        if (!dc->memory || (bitmap->selectCount > 0 && bitmap != dc->bitmap && bitmap != DefaultBitmap()))
            return nullptr;
        // The old object is read before the slot changes, so the caller can select it back later.
        // Attaching also clears the clip, even for the same bitmap.
        BitmapObject* old = dc->bitmap;
        AttachBitmap(*dc, bitmap);
        return ToHandle<HGDIOBJ>(old);
    }
    case GdiObject::Kind::Brush: {
        BrushObject* old = dc->brush;
        Reselect(dc->brush, static_cast<BrushObject*>(object));
        return ToHandle<HGDIOBJ>(old);
    }
    case GdiObject::Kind::Pen: {
        PenObject* old = dc->pen;
        Reselect(dc->pen, static_cast<PenObject*>(object));
        return ToHandle<HGDIOBJ>(old);
    }
    case GdiObject::Kind::Font: {
        FontObject* old = dc->font;
        Reselect(dc->font, static_cast<FontObject*>(object));
        return ToHandle<HGDIOBJ>(old);
    }
    // The result is a small number and not a handle, so it can't be selected back to restore the
    // earlier clip.
    case GdiObject::Kind::Region: {
        // Selecting a region sets the clip and reports its kind.
        const int kind = SelectClipRgn(hdc, reinterpret_cast<HRGN>(handle));
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(kind));
    }
    case GdiObject::Kind::Palette: return nullptr;  // SelectPalette selects palettes
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT kind) {
    const DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr) return nullptr;
    switch (kind) {
    case OBJ_PEN: return ToHandle<HGDIOBJ>(dc->pen);
    case OBJ_BRUSH: return ToHandle<HGDIOBJ>(dc->brush);
    case OBJ_PAL: return ToHandle<HGDIOBJ>(dc->palette);
    case OBJ_FONT: return ToHandle<HGDIOBJ>(dc->font);
    case OBJ_BITMAP: return ToHandle<HGDIOBJ>(dc->bitmap);
    default: return nullptr;
    }
}

// Attribute setters return the previous value, or the "invalid" value for
// a bad context.
template <class T, class V>
static V Exchange(HDC hdc, V DeviceContext::*member, T value, V invalid) {
    // Only the handle is checked here. Setters that accept a limited set of modes test the value
    // before calling.
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr) return invalid;
    V old = dc->*member;
    dc->*member = static_cast<V>(value);
    return old;
}

template <class V>
static V Read(HDC hdc, V DeviceContext::*member, V invalid) {
    const DeviceContext* dc = DcFromHandle(hdc);
    return dc == nullptr ? invalid : dc->*member;
}

// Colours are stored as given; a palette index is resolved only when drawing calls ResolveColour,
// with the palette selected at that time.
COLORREF SetTextColor(HDC hdc, COLORREF c) { return Exchange(hdc, &DeviceContext::textColour, c, 0xFFFFFFFFu); }
COLORREF GetTextColor(HDC hdc) { return Read(hdc, &DeviceContext::textColour, 0u); }
COLORREF SetBkColor(HDC hdc, COLORREF c) { return Exchange(hdc, &DeviceContext::bkColour, c, 0xFFFFFFFFu); }
COLORREF GetBkColor(HDC hdc) { return Read(hdc, &DeviceContext::bkColour, 0u); }
int SetBkMode(HDC hdc, int mode) {
    if (mode != OPAQUE && mode != TRANSPARENT) return 0;
    return Exchange(hdc, &DeviceContext::bkMode, mode, 0);
}
int GetBkMode(HDC hdc) { return Read(hdc, &DeviceContext::bkMode, 0); }
// Accepts the three modes that ScaleSource tells apart; HALFTONE lies above the range and is
// refused.
int SetStretchBltMode(HDC hdc, int mode) {
    if (mode < BLACKONWHITE || mode > COLORONCOLOR) return 0;
    return Exchange(hdc, &DeviceContext::stretchMode, mode, 0);
}
int GetStretchBltMode(HDC hdc) { return Read(hdc, &DeviceContext::stretchMode, 0); }
int SetROP2(HDC hdc, int mode) {
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return Exchange(hdc, &DeviceContext::rop2, mode, 0);
}
int GetROP2(HDC hdc) { return Read(hdc, &DeviceContext::rop2, 0); }
// Failure is GDI_ERROR and not 0, because 0 is a valid alignment: TA_LEFT | TA_TOP.
UINT SetTextAlign(HDC hdc, UINT align) { return Exchange(hdc, &DeviceContext::textAlign, align, GDI_ERROR); }
UINT GetTextAlign(HDC hdc) { return Read(hdc, &DeviceContext::textAlign, GDI_ERROR); }

// The conversions know only these two modes and treat anything but MM_LOMETRIC as one unit per
// pixel, so a new mode needs changes there too.
int SetMapMode(HDC hdc, int mode) {
    if (mode != MM_TEXT && mode != MM_LOMETRIC) return 0;
    return Exchange(hdc, &DeviceContext::mapMode, mode, 0);
}
int GetMapMode(HDC hdc) { return Read(hdc, &DeviceContext::mapMode, 0); }

// An existing clip doesn't move with the origin, since it is held in surface coordinates.
static BOOL SetOrigin(HDC hdc, POINT DeviceContext::*member, int x, int y, POINT* old) {
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr) return FALSE;
    if (old != nullptr) *old = dc->*member;
    dc->*member = POINT{x, y};
    return TRUE;
}

// Keeps the low 16 bits of each coordinate, x in the low word: (-1, 2) packs to 0x0002FFFF. The Ex
// calls return the full values.
static DWORD PackPoint(POINT p) { return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) { return SetOrigin(hdc, &DeviceContext::viewportOrg, x, y, old); }
DWORD SetViewportOrg(HDC hdc, int x, int y) {
    POINT old;
    return SetViewportOrgEx(hdc, x, y, &old) ? PackPoint(old) : 0;
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* old) { return SetOrigin(hdc, &DeviceContext::windowOrg, x, y, old); }
DWORD SetWindowOrg(HDC hdc, int x, int y) {
    POINT old;
    return SetWindowOrgEx(hdc, x, y, &old) ? PackPoint(old) : 0;
}

// Converts in place. The surface origin is taken off because device coordinates start at the
// context's own corner.
BOOL LPtoDP(HDC hdc, POINT* points, int count) {
    const DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr || (points == nullptr && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) {
        const POINT p = ToSurface(*dc, points[i].x, points[i].y);
        points[i] = POINT{p.x - dc->origin.x, p.y - dc->origin.y};
    }
    return TRUE;
}

// Expects device coordinates, so callers holding surface coordinates subtract the origin first, as
// GetClipBox does. In MM_LOMETRIC with zero origins at 96 dpi, row 96 becomes y = -254.
BOOL DPtoLP(HDC hdc, POINT* points, int count) {
    const DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr || (points == nullptr && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) {
        const int dx = points[i].x - dc->viewportOrg.x;
        const int dy = points[i].y - dc->viewportOrg.y;
        if (dc->mapMode == MM_LOMETRIC)
            points[i] = POINT{dc->windowOrg.x + Scale(dx, kLometricPerInch, dc->dpiX),
                              dc->windowOrg.y - Scale(dy, kLometricPerInch, dc->dpiY)};
        else
            points[i] = POINT{dc->windowOrg.x + dx, dc->windowOrg.y + dy};
    }
    return TRUE;
}

void SetDeviceResolution(HDC hdc, int dpiX, int dpiY) {
    DeviceContext* dc = DcFromHandle(hdc);
    // The conversions divide by these values, so zero must never be stored. The upper limit also
    // keeps dpi * 10 in GetDeviceCaps within an int. A bad value leaves both resolutions as they
    // were.
    if (dc == nullptr || dpiX <= 0 || dpiY <= 0 || dpiX > 100000 || dpiY > 100000) return;
    dc->dpiX = dpiX;
    dc->dpiY = dpiY;
}

int GetDeviceCaps(HDC hdc, int index) {
    const DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr) return 0;
    const int width = dc->bounds.right - dc->bounds.left;
    const int height = dc->bounds.bottom - dc->bounds.top;
    switch (index) {
    case HORZRES: return width;
    case VERTRES: return height;
    // Ten times the dpi under 254 gives whole millimetres: 960 pixels at 96 dpi are 960 * 254 /
    // 960 = 254 mm.
    case HORZSIZE: return Scale(width, 254, dc->dpiX * 10);
    case VERTSIZE: return Scale(height, 254, dc->dpiY * 10);
    case LOGPIXELSX: return dc->dpiX;
    case LOGPIXELSY: return dc->dpiY;
    case BITSPIXEL: return dc->surface != nullptr && dc->surface->IsMono() ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return 0;  // no palette device
    default: return 0;
    }
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr) return ERROR;
    const RECT r = RectToSurface(*dc, RECT{left, top, right, bottom});
    // Can only shrink the clip; the first call starts from the bounds. An empty result still
    // counts as a clip and blocks all drawing until it is replaced or removed.
    dc->clip = dc->hasClip ? IntersectRects(dc->clip, r) : IntersectRects(dc->bounds, r);
    dc->hasClip = true;
    return RectEmpty(dc->clip) ? NULLREGION : SIMPLEREGION;
}

int GetClipBox(HDC hdc, RECT* rect) {
    const DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr || rect == nullptr) return ERROR;
    const RECT r = EffectiveClip(*dc);
    POINT corners[2] = {{r.left - dc->origin.x, r.top - dc->origin.y}, {r.right - dc->origin.x, r.bottom - dc->origin.y}};
    DPtoLP(hdc, corners, 2);
    *rect = RECT{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                 std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
    // Emptiness is judged on the surface rectangle, because a narrow area can round to zero
    // logical units: one pixel at 600 dpi is 0.42 units.
    return RectEmpty(r) ? NULLREGION : SIMPLEREGION;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto* region = new RegionObject;
    region->rect = RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    RegisterObject(region);
    return ToHandle<HRGN>(region);
}

// Replaces the current clip, where IntersectClipRect narrows it. A null region removes the clip,
// and a bad one leaves it alone. The rectangle is copied, so the context keeps no link to the
// region.
int SelectClipRgn(HDC hdc, HRGN handle) {
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr) return ERROR;
    if (handle == nullptr) {
        dc->hasClip = false;
        return SIMPLEREGION;
    }
    const RegionObject* region = RegionFromHandle(handle);
    if (region == nullptr) return ERROR;
    // Regions are in device units of the context.
    RECT r = region->rect;
    // Only the origin is added; mapping mode and logical origins don't apply to regions.
    r.left += dc->origin.x;
    r.right += dc->origin.x;
    r.top += dc->origin.y;
    r.bottom += dc->origin.y;
    dc->clip = IntersectRects(dc->bounds, r);
    dc->hasClip = true;
    return RectEmpty(dc->clip) ? NULLREGION : SIMPLEREGION;
}

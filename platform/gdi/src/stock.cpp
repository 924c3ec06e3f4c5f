/*
 * Creates brushes, pens, stock fonts and the default palette, and serves the system colours. The
 * small builders at the top allocate and fill an object without registering it; the caller then
 * registers it, either directly for an ordinary object or through MakeStock for a shared one.
 * Stock objects and system colour brushes are built on first request and kept in static arrays, so
 * repeated requests for one index yield the same object.
 */
#include <platform/gdi/stock.h>

#include "dc_internal.h"

#include <array>
#include <cstring>

namespace {

// Sets the flag before registering, so the object is already marked as stock when RegisterObject
// receives it. Returning the same typed pointer lets it wrap a builder call.
template <class T>
T* MakeStock(T* object) {
    object->stock = true;
    RegisterObject(object);
    return object;
}

// Leaves registration to the caller, which is how CreateSolidBrush and the stock brushes can share
// it and differ in the stock flag.
BrushObject* SolidBrush(COLORREF colour, bool hollow = false) {
    auto* brush = new BrushObject;
    brush->colour = colour;
    brush->hollow = hollow;
    return brush;
}

PenObject* Pen(int style, COLORREF colour) {
    auto* pen = new PenObject;
    pen->style = style;
    pen->colour = colour;
    return pen;
}

FontObject* Font(int height, BYTE pitch, const char* face) {
    auto* font = new FontObject;
    font->logFont.lfHeight = height;
    font->logFont.lfWeight = FW_NORMAL;
    font->logFont.lfPitchAndFamily = pitch;
    // Copies at most LF_FACESIZE - 1 characters, so the last element of the array is never written
    // here; the face names used below are shorter and get their terminator from the padding.
    std::strncpy(font->logFont.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

PaletteObject* DefaultPalette() {
    // The twenty colours every palette device reserves.
    static constexpr BYTE kColours[20][3] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    auto* palette = new PaletteObject;
    // The table order becomes the palette index, so entry 7 is the light grey (192,192,192).
    // Reordering the rows would change what existing indices mean.
    for (const auto& c : kColours) palette->entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
    return palette;
}

GdiObject* MakeStockObject(int id) {
    switch (id) {
    case WHITE_BRUSH: return MakeStock(SolidBrush(RGB(255, 255, 255)));
    case LTGRAY_BRUSH: return MakeStock(SolidBrush(RGB(192, 192, 192)));
    case GRAY_BRUSH: return MakeStock(SolidBrush(RGB(128, 128, 128)));
    case DKGRAY_BRUSH: return MakeStock(SolidBrush(RGB(64, 64, 64)));
    case BLACK_BRUSH: return MakeStock(SolidBrush(RGB(0, 0, 0)));
    // The colour 0 carries no meaning here; the hollow flag is what sets this brush apart from
    // BLACK_BRUSH.
    case NULL_BRUSH: return MakeStock(SolidBrush(0, true));
    case WHITE_PEN: return MakeStock(Pen(PS_SOLID, RGB(255, 255, 255)));
    case BLACK_PEN: return MakeStock(Pen(PS_SOLID, RGB(0, 0, 0)));
    case NULL_PEN: return MakeStock(Pen(PS_NULL, 0));
    case SYSTEM_FONT:
    case ANSI_VAR_FONT:
    // The three ids share a description but not an object, because StockObject caches by id.
    case DEVICE_DEFAULT_FONT: return MakeStock(Font(16, VARIABLE_PITCH | FF_SWISS, "DejaVu Sans"));
    case SYSTEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case OEM_FIXED_FONT: return MakeStock(Font(16, FIXED_PITCH | FF_MODERN, "DejaVu Sans Mono"));
    case DEFAULT_PALETTE: return MakeStock(DefaultPalette());
    // Ids within the array's range but without a case end here. StockObject keeps the null, so
    // such an id is simply tried again at the next request.
    default: return nullptr;
    }
}

constexpr int kSysColourCount = 21;

// Indexed directly by the system colour number, so the order of the rows is part of the interface.
// The array size and the range checks below both come from kSysColourCount.
const std::array<COLORREF, kSysColourCount> kSysColours = {
    RGB(192, 192, 192),  // scroll bar
    RGB(0, 128, 128),    // desktop
    RGB(0, 0, 128),      // active caption
    RGB(255, 255, 255),  // inactive caption
    RGB(255, 255, 255),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(255, 255, 255),  // application workspace
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(0, 0, 0),        // inactive caption text
    RGB(255, 255, 255),  // button highlight
};

}  // namespace

GdiObject* StockObject(int id) {
    // SYSTEM_FIXED_FONT is the highest id accepted, hence the array size; the range check must
    // come before any indexing.
    static std::array<GdiObject*, SYSTEM_FIXED_FONT + 1> objects{};
    if (id < 0 || id > SYSTEM_FIXED_FONT) return nullptr;
    if (objects[id] == nullptr) objects[id] = MakeStockObject(id);
    return objects[id];
}

HGDIOBJ GetStockObject(int id) { return ToHandle<HGDIOBJ>(StockObject(id)); }

// Keeps a typed getter from handing out an object of another kind: GetStockBrush(BLACK_PEN) finds
// a pen and gets null from here. GetStockObject skips this check because its handle type is
// generic.
static GdiObject* StockOfKind(int id, GdiObject::Kind kind) {
    GdiObject* object = StockObject(id);
    return object != nullptr && object->kind == kind ? object : nullptr;
}
HBRUSH GetStockBrush(int id) { return ToHandle<HBRUSH>(StockOfKind(id, GdiObject::Kind::Brush)); }
HPEN GetStockPen(int id) { return ToHandle<HPEN>(StockOfKind(id, GdiObject::Kind::Pen)); }
HFONT GetStockFont(int id) { return ToHandle<HFONT>(StockOfKind(id, GdiObject::Kind::Font)); }

HBRUSH CreateSolidBrush(COLORREF colour) {
    BrushObject* brush = SolidBrush(colour);
    RegisterObject(brush);
    return ToHandle<HBRUSH>(brush);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    const BitmapObject* source = BitmapFromHandle(bitmap);
    // Only a monochrome bitmap is accepted as a pattern; a bad handle or a colour bitmap gives a
    // null handle before anything is allocated.
    if (source == nullptr || !source->surface.IsMono()) return nullptr;
    auto* brush = new BrushObject;
    brush->hasPattern = true;
    brush->pattern = source->surface;
    RegisterObject(brush);
    return ToHandle<HBRUSH>(brush);
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    if (style != PS_SOLID && style != PS_DOT && style != PS_DASH && style != PS_NULL) return nullptr;
    PenObject* pen = Pen(style, colour);
    // Limits the width to 1 to 1024: 0 or a negative width becomes 1, and 5000 becomes 1024.
    // PenDot plots width times width pixels for each step, so the upper limit also bounds that
    // work.
    pen->width = width < 1 ? 1 : (width > 1024 ? 1024 : width);
    RegisterObject(pen);
    return ToHandle<HPEN>(pen);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (pen == nullptr) return nullptr;
    // Only the x part of the width is used. Style checks and width limits are left to CreatePen.
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

DWORD GetSysColor(int index) {
    // An index out of range gives 0, which cannot be told from a real black entry.
    if (index < 0 || index >= kSysColourCount) return 0;
    return kSysColours[index];
}

HBRUSH GetSysColorBrush(int index) {
    static std::array<BrushObject*, kSysColourCount> brushes{};
    if (index < 0 || index >= kSysColourCount) return nullptr;
    // Marked as stock because the array keeps the pointer and hands the same brush to later
    // callers.
    if (brushes[index] == nullptr) brushes[index] = MakeStock(SolidBrush(kSysColours[index]));
    return ToHandle<HBRUSH>(brushes[index]);
}

/*
 * Creates palettes as registered objects, selects them into device contexts and answers queries
 * about their colours. Each call resolves its handle first and reports failure if that finds
 * nothing. Selection moves a use count from the old palette to the new.
 */
#include <platform/gdi/palette.h>

#include "dc_internal.h"

#include <algorithm>

HPALETTE CreatePalette(const LOGPALETTE* logPalette) {
    if (logPalette == nullptr || logPalette->palNumEntries == 0) return nullptr;
    auto* palette = new PaletteObject;
    // The entries continue past the declared one-element array.
    const PALETTEENTRY* entries = logPalette->palPalEntry;
    palette->entries.assign(entries, entries + logPalette->palNumEntries);
    RegisterObject(palette);
    return ToHandle<HPALETTE>(palette);
}

HPALETTE SelectPalette(HDC hdc, HPALETTE handle, BOOL) {
    DeviceContext* dc = DcFromHandle(hdc);
    PaletteObject* palette = PaletteFromHandle(handle);
    if (dc == nullptr || palette == nullptr) return nullptr;
    PaletteObject* old = dc->palette;
    // Selecting the palette already in place is harmless: its count drops by one here and rises
    // again below.
    if (old != nullptr) --old->selectCount;
    dc->palette = palette;
    ++palette->selectCount;
    return ToHandle<HPALETTE>(old);
}

UINT RealizePalette(HDC hdc) {
    // True-colour surfaces need no system palette: nothing to map.
    return DcFromHandle(hdc) == nullptr ? GDI_ERROR : 0;
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, PALETTEENTRY* entries) {
    const PaletteObject* palette = PaletteFromHandle(handle);
    if (palette == nullptr) return 0;
    const auto size = static_cast<UINT>(palette->entries.size());
    // A null buffer asks for the total number of entries, whatever start and count say.
    if (entries == nullptr) return size;
    if (start >= size) return 0;
    // The check above keeps this unsigned subtraction from wrapping. With 256 entries, start 250
    // and count 10 copy 6.
    const UINT n = std::min(count, size - start);
    for (UINT i = 0; i < n; ++i) entries[i] = palette->entries[start + i];
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE handle, COLORREF colour) {
    const PaletteObject* palette = PaletteFromHandle(handle);
    if (palette == nullptr || palette->entries.empty()) return GDI_ERROR;
    UINT best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < palette->entries.size(); ++i) {
        const PALETTEENTRY& e = palette->entries[i];
        const long dr = e.peRed - GetRValue(colour);
        const long dg = e.peGreen - GetGValue(colour);
        const long db = e.peBlue - GetBValue(colour);
        const long distance = dr * dr + dg * dg + db * db;
        // The negative start value lets the first entry in; after that only a strictly smaller
        // distance wins, so ties go to the lowest index.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<UINT>(i);
        }
    }
    return best;
}

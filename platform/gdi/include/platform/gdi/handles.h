// Typed graphics handles meet the untyped HGDIOBJ calls here: each kind
// converts to HGDIOBJ explicitly, and selecting or deleting a typed handle
// needs no cast at the call site.
#ifndef PLATFORM_GDI_HANDLES_H
#define PLATFORM_GDI_HANDLES_H

#include <platform/gdi/gdi_defs.h>

#include <concepts>

template <class H>
concept GdiHandle = std::same_as<H, HBITMAP> || std::same_as<H, HBRUSH> || std::same_as<H, HPEN> ||
                    std::same_as<H, HFONT> || std::same_as<H, HPALETTE> || std::same_as<H, HRGN>;

template <GdiHandle H>
HGDIOBJ AsGdiObject(H handle) {
    return reinterpret_cast<HGDIOBJ>(handle);
}

// The untyped handle seen as a kind; no check is made here, the calls that
// receive it check the kind.
template <GdiHandle H>
H FromGdiObject(HGDIOBJ handle) {
    return reinterpret_cast<H>(handle);
}

#endif

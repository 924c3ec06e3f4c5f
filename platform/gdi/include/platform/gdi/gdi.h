// The graphics layer as a whole.
#ifndef PLATFORM_GDI_GDI_H
#define PLATFORM_GDI_GDI_H

#include <platform/gdi/gdi_defs.h>
#include <platform/gdi/handles.h>
#include <platform/gdi/surface.h>
#include <platform/gdi/bitmap.h>
#include <platform/gdi/dc.h>
#include <platform/gdi/blit.h>
#include <platform/gdi/shapes.h>
#include <platform/gdi/text.h>
#include <platform/gdi/dib.h>
#include <platform/gdi/palette.h>
#include <platform/gdi/stock.h>
#include <platform/gdi/printer.h>

#endif

// PNG snapshots of the screen or of a bitmap, for tests and for looking at
// what was drawn.  Images are written as 8-bit RGB.
#ifndef PLATFORM_HEADLESS_PNG_SNAPSHOT_H
#define PLATFORM_HEADLESS_PNG_SNAPSHOT_H

#include <platform/gdi/surface.h>

#include <string>

bool WritePngSnapshot(const CSurface& surface, const std::string& path);
bool WriteBitmapPng(HBITMAP bitmap, const std::string& path);
bool WriteScreenPng(const std::string& path);
// Reads an 8-bit RGB or RGBA PNG into a colour surface; false for anything
// damaged or beyond the surface size limit.
bool ReadPngSnapshot(const std::string& path, CSurface& surface);

#endif

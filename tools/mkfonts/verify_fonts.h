// Reads a sample of glyphs back from freshly written font files through the
// reader's own glyph readers and compares them with the sources, so that a
// file the reader would misread is never shipped.
#ifndef TOOLS_MKFONTS_VERIFY_FONTS_H
#define TOOLS_MKFONTS_VERIFY_FONTS_H

#include <string>

#include "truetype_raster.h"
#include "unifont_hex.h"

// The directory must hold the three files.  False with *error naming the
// first glyph that differs.
bool VerifyFonts(const std::string& directory, const CUnifontHex& unifont, const CTrueTypeRaster& raster,
                 std::string* error);

#endif

// The scalable fonts single-byte runs are drawn with: the system's
// variable-pitch font at the heights of the two text levels, and the styled
// fonts made from them for bold, italic and underlined runs.
#ifndef READER_CHINESE_TEXT_TEXT_FONTS_H
#define READER_CHINESE_TEXT_TEXT_FONTS_H

#include "topicview/text_run_attr.h"

#include <platform/types.h>

// The pair of level fonts a drawing or measuring call uses.  Not owned.
struct TextFonts {
    HFONT hSmall = nullptr;  // level 0, height 16
    HFONT hLarge = nullptr;  // level 1, height 24
};

// A new font (owned by the caller) with the system's variable-pitch
// description and the given cell height.
HFONT CreateLevelFont(int height);

// Level fonts shared by callers that draw without a drawer, made on first
// use and kept for the life of the process.
const TextFonts& SharedTextFonts();

// The font a single-byte run is drawn with.  When styled is set the run's
// bold, italic and underline apply: the result is then a new font the
// caller deletes after use (*made is set), or the large font when it cannot
// be made.  Otherwise the level's font.
HFONT ChooseRunFont(const TextFonts& fonts, int level, TextRunAttr run, bool styled, bool* made);

#endif

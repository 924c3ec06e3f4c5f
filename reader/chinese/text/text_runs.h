// Cutting a mixed text string into the units it is drawn, measured and
// broken in: words with their trailing space, single GB2312 characters and
// single control bytes.
//
// Two consecutive bytes with the top bit set are one GB2312 character,
// except that the pairs E4 DF, F6 DF and FC DF (the Latin-1 letters a, o and
// u with umlaut followed by sharp s) stay two single-byte characters when
// the character before them was not a double-byte one.  That is why the
// scan carries a state from run to run.
#ifndef READER_CHINESE_TEXT_TEXT_RUNS_H
#define READER_CHINESE_TEXT_TEXT_RUNS_H

#include <platform/types.h>

// Text levels: the 16-dot size (16-pixel glyphs, 8 pixels per byte of a
// Chinese character) and the 24-dot size (24 and 12).
inline constexpr int kTextLevel16 = 0;
inline constexpr int kTextLevel24 = 1;

// Pixels per byte of a double-byte character, and per byte of any character
// in simple drawing.
constexpr int TextCellWidth(int level) { return level == kTextLevel24 ? 12 : 8; }
// The glyph height, which is also the cell height of simple drawing.
constexpr int TextCellHeight(int level) { return level == kTextLevel24 ? 24 : 16; }

// The length of the next run at text, 0 at the end of the string.  state is
// the Chinese state: 1 when the run returned was a double-byte character,
// else 0; every scan of a string starts with 0.  A run that would be longer
// than 65535 bytes is returned in pieces.
WORD NextTextRun(LPCSTR text, WORD* state);

#endif

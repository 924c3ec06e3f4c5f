// Drawing and measuring mixed Chinese and ASCII text on a device context.
//
// Double-byte characters always come from the bitmap fonts: their prepared
// glyphs are monochrome bitmaps with ink as 0 bits, so copied with SRCAND
// the character shows in the context's text colour over what is there, and
// with SRCCOPY on a box of the background colour.  Single-byte characters
// come from a scalable font (full drawing, DrawTextRuns) or from the 8 x 16
// bitmap font (simple drawing, where every byte takes a fixed cell).
//
// Drawing starts at (x, y) as the top left corner and does not report the
// width drawn; MeasureText gives it.  DrawTextRuns and DrawTextSimple put a
// NUL at text[length] for the duration of the call, so text must be
// writable for length + 1 bytes.
#ifndef READER_CHINESE_TEXT_TEXT_DRAWING_H
#define READER_CHINESE_TEXT_TEXT_DRAWING_H

#include "chinese/text/text_fonts.h"
#include "chinese/text/text_runs.h"
#include "topicview/text_run_attr.h"

#include <platform/types.h>
#include <platform/user/user_defs.h>

// Full drawing: words through the level's font (a styled font for the
// single-byte units inside the run's range when it carries a style), tabs
// to the next multiple of 32 pixels, double-byte characters from the level's
// bitmap font with rop, the run's colour from the first unit that begins at
// or after its first column through its last.  The background mode of dc is
// left transparent.  fonts null means the shared level fonts.  FALSE when
// length is 0 (or negative), else TRUE.
BOOL DrawTextRuns(HDC dc, int x, int y, LPSTR text, int length, int level, DWORD rop, TextRunAttr run,
                  const TextFonts* fonts = nullptr);

// Simple drawing: every byte, control bytes included, takes a cell of 8
// (level 0) or 12 (level 1) pixels; glyphs come from the 16-dot and ASCII
// bitmap fonts, stretched by half at level 1, in dc's current colours.  No
// tab stops, no run.  FALSE when length is 0 (or negative), else TRUE.
BOOL DrawTextSimple(HDC dc, int x, int y, LPSTR text, int length, int level, DWORD rop);

// Simple drawing at scale tenths for the printer: each run of n bytes is
// drawn scale * n * 16 / 20 wide and scale * 16 / 10 high with SRCAND,
// from glyphs read bottom row first when bottomUp.  Always TRUE.
BOOL DrawTextScaled(HDC dc, int x, int y, LPCSTR text, int length, int scale, BOOL bottomUp);

// Draws an item of an owner-drawn list box whose item data points to its
// NUL-terminated text: on the active-caption colour in the window colour
// when selected, else on the window colour in the window-text colour, by
// simple drawing; a focus change draws the one-pixel focus frame only.
void DrawListItem(const DRAWITEMSTRUCT* item);

// The width in pixels of the first length bytes of text (-1: up to the
// NUL) as DrawTextRuns would draw them (simple: as DrawTextSimple, except
// that a tab still measures as a tab stop).  Text extents are taken on dc.
int MeasureText(HDC dc, LPCSTR text, int length, int level, TextRunAttr run, BOOL simple = FALSE,
                const TextFonts* fonts = nullptr);

// The number of leading bytes of text whose width is at most width pixels,
// measured without a run; 0 for a width of 0.  The count may end between
// the two bytes of a double-byte character; callers align it.
int FitText(HDC dc, LPCSTR text, int width, int level, BOOL simple = FALSE, const TextFonts* fonts = nullptr);

#endif

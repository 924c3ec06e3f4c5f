// Glyph readers over the bitmap font files (layout in font_format.h).
//
// Every reader hands back glyphs prepared as the rows of a monochrome device
// bitmap with all bits inverted, so ink is a 0 bit: copied onto a colour
// surface, 0 bits take the text colour and 1 bits the background colour.
// No glyph is cached; each is read from its open file every time.  A glyph
// that cannot be read in full leaves the unread part of the caller's buffer
// as it was, which is what gets drawn.
#ifndef READER_CHINESE_FONTS_FONT_FILES_H
#define READER_CHINESE_FONTS_FONT_FILES_H

#include <platform/types.h>

// Opens the 16-dot file ("HZA.16", else "HZA16.dat") and "ASCII.bin" by bare
// name through the platform's file search.  The handles are process-wide and
// stay open until CloseFontFiles; a file that cannot be opened leaves its
// handle invalid, silently.  Opening again first closes what is open.
void OpenFontFiles();

// Closes the process-wide handles, the 24-dot file's too, and forgets
// whether the 24-dot file was found: its next use looks for it again.
void CloseFontFiles();

// How the font files are opened by bare name: read-only through the
// platform's file search by default.  For tests, which count the searches;
// null restores the default.
using FontFileOpenFn = HFILE (*)(LPCSTR name);
void SetFontFileOpener(FontFileOpenFn open);

// Reads the 16-dot glyph of the two-byte code into out (32 bytes: 16 rows of
// 2 bytes, top row first, or bottom row first when bottomUp).  FALSE, with
// out untouched, when length is not 2; otherwise TRUE, even when the glyph
// could not be read.
BOOL ReadHanzi16(const BYTE* code, WORD length, BYTE* out, BOOL bottomUp);

// Reads the 24-dot glyph of the two-byte code from "cclib.24" into out (96
// bytes: 24 rows of 4 bytes, top row first; the left 24 columns are the
// glyph, the fourth byte of each row is left as it was).  The file is
// looked for by its first use after OpenFontFiles or CloseFontFiles and,
// when found, kept open until CloseFontFiles; when missing it is not looked
// for again until then.  FALSE, with out untouched, when the file is
// missing or length is not 2; otherwise TRUE.
BOOL ReadHanzi24(const BYTE* code, WORD length, BYTE* out);

// Reads the ASCII glyph of each of the n bytes of text into a strip 8 * (n +
// pad) pixels wide and 16 rows high: byte i of row j is row j of glyph i,
// rows are n + pad bytes apart, top row first or bottom row first.  The pad
// byte of each row is left as it was.  out holds (n + pad) * 16 bytes; pad is
// 0 or 1 (anything else counts as 1).  Always TRUE.
BOOL ReadAsciiGlyphs(const BYTE* text, WORD n, BYTE* out, int pad, BOOL bottomUp);

// Whether "cclib.24" is there, decided by its first use as ReadHanzi24
// says: the first call looks for it (and keeps it open when found), later
// calls answer the same until CloseFontFiles.  This is the program's one
// answer to whether the 24-dot size can be drawn: the topic window asks on
// construction, and the markup asks whenever a line wants large rows, so
// what the markup lays out is what the glyph reader can draw.
BOOL CheckHanzi24Available();

// The answer of the last decision (FALSE before any, and after
// CloseFontFiles).
BOOL IsHanzi24Available();

// Settles the decision without looking for the file, for tests and fuzzing
// of what depends on it: with TRUE no file is open, so 24-dot reads leave
// their buffers as they were.  CloseFontFiles forgets it like any decision.
void SetHanzi24Decision(BOOL available);

#endif

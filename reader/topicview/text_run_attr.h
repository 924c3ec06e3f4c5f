// TextRunAttr: the 32-bit word that styles one run of columns of a line's
// display text.  The markup parser makes it, the text drawer reads it.
//
//   BITS   DESCRIPTION
//   0-7    first column of the run (byte offset into the display text)
//   8-15   last column, inclusive; 255 reaches to the end of the line
//   16-23  0
//   24-26  colour code (see the colour codes below)
//   27     underline
//   28     italic (single-byte characters only)
//   29     bold (single-byte characters only)
//   30-31  0
//
// A word of 0 is plain text: no range, no colour, no style.  Columns live
// in one byte each, so a run can only start within the first 255 bytes.
#ifndef READER_TOPICVIEW_TEXT_RUN_ATTR_H
#define READER_TOPICVIEW_TEXT_RUN_ATTR_H

#include <platform/types.h>

using TextRunAttr = DWORD;

namespace textrun {

inline constexpr BYTE kLastToLineEnd = 255;

// Colour codes.  0 leaves the current text colour; 5 to 7 are never made
// by the markup but read as the green-blue of code 2.
inline constexpr BYTE kColourNone = 0;
inline constexpr BYTE kColourRed = 1;    // letter "R"
inline constexpr BYTE kColourGreen = 2;  // letter "G"
inline constexpr BYTE kColourBlue = 3;   // letter "B"
inline constexpr BYTE kColourLink = 4;   // footnote and hyperlink runs

inline constexpr DWORD kColourShift = 24;
inline constexpr DWORD kColourMask = 0x07u << kColourShift;
inline constexpr DWORD kUnderline = 1u << 27;
inline constexpr DWORD kItalic = 1u << 28;
inline constexpr DWORD kBold = 1u << 29;
inline constexpr DWORD kStyleMask = kUnderline | kItalic | kBold;

// Packs a run; style takes any of kUnderline, kItalic and kBold, other bits
// are dropped so the unused fields stay 0.
constexpr TextRunAttr Make(BYTE first, BYTE last, BYTE colourCode, DWORD style = 0) {
    return static_cast<DWORD>(first) | (static_cast<DWORD>(last) << 8) |
           ((static_cast<DWORD>(colourCode) << kColourShift) & kColourMask) | (style & kStyleMask);
}

constexpr int First(TextRunAttr run) { return static_cast<int>(run & 0xFFu); }
constexpr int Last(TextRunAttr run) { return static_cast<int>((run >> 8) & 0xFFu); }
// One past the last column.
constexpr int End(TextRunAttr run) { return Last(run) + 1; }
constexpr BYTE ColourCode(TextRunAttr run) { return static_cast<BYTE>((run & kColourMask) >> kColourShift); }

// Bits 24-31 without the colour code: what picks a styled font.
constexpr DWORD Style(TextRunAttr run) { return run & 0xFF000000u & ~kColourMask; }
constexpr bool HasStyle(TextRunAttr run) { return Style(run) != 0; }
constexpr bool IsUnderline(TextRunAttr run) { return (run & kUnderline) != 0; }
constexpr bool IsItalic(TextRunAttr run) { return (run & kItalic) != 0; }
constexpr bool IsBold(TextRunAttr run) { return (run & kBold) != 0; }

// Whether a colour code changes the text colour at all.
constexpr bool SetsColour(BYTE colourCode) { return (colourCode & 0x07u) != kColourNone; }

// The text colour of a colour code; code 0 has none and answers black, which
// is what a run ends in.
constexpr COLORREF HighlightColour(BYTE colourCode) {
    switch (colourCode & 0x07u) {
    case kColourRed: return RGB(255, 0, 0);
    case kColourBlue: return RGB(0, 0, 255);
    case kColourLink: return RGB(0, 128, 0);
    case kColourNone: return RGB(0, 0, 0);
    default: return RGB(0, 128, 128);  // 2, and 5 to 7
    }
}

static_assert(Make(4, 9, kColourRed) == 0x01000904u);
static_assert(Make(0, kLastToLineEnd, kColourLink, kUnderline) == 0x0C00FF00u);
static_assert(Style(Make(1, 2, 7, kBold)) == kBold);
static_assert(!HasStyle(Make(1, 2, 7)));

}  // namespace textrun

#endif

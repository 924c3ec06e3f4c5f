// Character boundaries in GB2312 text mixed with Windows-1252 single bytes.
// Two consecutive bytes that both have the top bit set form one character;
// any other byte is a character by itself.  Whether a byte starts a pair
// depends on everything before it, so boundaries are found by scanning
// forward from a known boundary (the start of the text or of a line).
#ifndef PLATFORM_USER_CONTROLS_DBCS_TEXT_H
#define PLATFORM_USER_CONTROLS_DBCS_TEXT_H

#include <cstddef>
#include <string_view>

namespace dbcs {

inline bool IsHigh(char c) { return (static_cast<unsigned char>(c) & 0x80u) != 0; }

// Length of the character starting at pos (pos must be a boundary): 2 for
// a double-byte pair, 1 otherwise, 0 at the end.
inline size_t CharLength(std::string_view text, size_t pos) {
    if (pos >= text.size()) return 0;
    if (IsHigh(text[pos]) && pos + 1 < text.size() && IsHigh(text[pos + 1])) return 2;
    return 1;
}

// The boundary after the character at pos.
inline size_t NextBoundary(std::string_view text, size_t pos) { return pos + CharLength(text, pos); }

// The boundary before pos, scanning from from (a boundary at or before pos).
inline size_t PreviousBoundary(std::string_view text, size_t pos, size_t from = 0) {
    size_t previous = from;
    for (size_t i = from; i < pos && i < text.size();) {
        previous = i;
        i += CharLength(text, i);
    }
    return pos <= from ? from : previous;
}

// pos moved down to the boundary at or before it, so that it never falls in
// the middle of a pair.
inline size_t AlignDown(std::string_view text, size_t pos, size_t from = 0) {
    if (pos > text.size()) pos = text.size();
    size_t i = from;
    while (i < pos) {
        const size_t next = i + CharLength(text, i);
        if (next > pos) return i;
        i = next;
    }
    return i;
}

// The number of whole characters in text[0, length): the length cut down to
// a boundary, used when only length bytes may be kept.
inline size_t FitLength(std::string_view text, size_t length) { return AlignDown(text, length); }

}  // namespace dbcs

#endif

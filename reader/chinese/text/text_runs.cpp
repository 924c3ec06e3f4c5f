#include "chinese/text/text_runs.h"

namespace {

constexpr WORD kLongestRun = 0xFFFF;

bool High(unsigned char byte) { return (byte & 0x80u) != 0; }

// The three German letter pairs that look like GB2312 characters.
bool IsUmlautSharpS(unsigned char first, unsigned char second) {
    return second == 0xDF && (first == 0xE4 || first == 0xF6 || first == 0xFC);
}

}  // namespace

WORD NextTextRun(LPCSTR text, WORD* state) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    if (s[0] == 0) return 0;
    if (s[0] < 0x20) {
        *state = 0;
        return 1;
    }
    if (High(s[0]) && High(s[1])) {
        // After a single-byte character the pair is two Latin-1 letters; the
        // run is still cut as two bytes, only drawn byte by byte.
        if (!(IsUmlautSharpS(s[0], s[1]) && *state == 0)) *state = 1;
        return 2;
    }
    // A word: it ends after a space, or before a control byte, a pair or the
    // end of the string.  The first byte is neither of those (see above).
    WORD length = 1;
    if (s[0] != ' ') {
        while (length < kLongestRun) {
            const unsigned char byte = s[length];
            if (byte < 0x20) break;  // the NUL as well
            if (High(byte) && High(s[length + 1])) break;
            ++length;
            if (byte == ' ') break;
        }
    }
    *state = 0;
    return length;
}

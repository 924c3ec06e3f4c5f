// String helpers over mixed text: NUL-terminated bytes in which a byte with
// the top bit set followed by another such byte is one GB2312 character,
// except that E4 DF, F6 DF and FC DF after a single-byte character are two
// single Windows-1252 characters (German umlaut and sharp s).  Single bytes
// are Windows-1252.  Case folding never changes a double-byte character.
#ifndef PLATFORM_KERNEL_STRINGS_H
#define PLATFORM_KERNEL_STRINGS_H

#include <platform/types.h>

#include <cstddef>

// Upper and lower case in place; return the string.
LPSTR AnsiUpper(LPSTR text);
LPSTR AnsiLower(LPSTR text);
// The same over length bytes (NULs included); return length.
UINT AnsiUpperBuff(LPSTR text, UINT length);
UINT AnsiLowerBuff(LPSTR text, UINT length);

// Comparisons: negative, 0 or positive.  lstrcmpi folds case first.
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);
// Copying; lstrcpyn copies at most count - 1 bytes and always ends the
// destination with a NUL (nothing when count is 0).  Null sources count as
// empty.
LPSTR lstrcpy(LPSTR destination, LPCSTR source);
LPSTR lstrcpyn(LPSTR destination, LPCSTR source, int count);
LPSTR lstrcat(LPSTR destination, LPCSTR source);
int lstrlen(LPCSTR text);

namespace platform::kernel {

// Windows-1252 case of one single-byte character.
unsigned char UpperByte(unsigned char c);
unsigned char LowerByte(unsigned char c);

// The length (1 or 2) of the character at text[i] of a text of length n,
// where previousWasDouble tells whether the character before was double.
std::size_t MixedCharLength(const unsigned char* text, std::size_t i, std::size_t n, bool previousWasDouble);

}  // namespace platform::kernel

#endif

// Text crossing between the program and the OS.
//
// Inside the program text is GB2312 (a lead byte 0xA1-0xF7 and a trail
// byte 0xA1-0xFE) mixed with Windows-1252 single bytes.  The desktop, the
// terminal, the clipboard and the file system speak UTF-8.
//
// Display text (window titles, the clipboard) converts as well as it can:
// from UTF-8, a character GB2312 cannot hold becomes its Windows-1252 byte,
// and one neither can hold is dropped; towards UTF-8, a byte pair that is no
// GB2312 character is read as Windows-1252 bytes, and a byte that is not even
// that becomes U+FFFD.
//
// File names must not lose anything: a name the OS lists has to open again.
// The kernel converts at its file boundary with TextFromOsPath (OS -> text)
// and OsPathFromText (text -> OS), and for every byte string N the OS gives,
// OsPathFromText(TextFromOsPath(N)) == N.
//
// Design note: the file-name escape.
//   TextFromOsPath reads N as UTF-8 and writes, for each piece:
//     - an ASCII byte: itself, so plain ASCII names never change;
//     - a character of GB2312: its two bytes;
//     - a character of Windows-1252 (0x80-0xFF), e.g. "é": its byte, but
//       only when that byte cannot be taken for the lead of a pair: it is
//       below 0xA1 or above 0xF7, or the next output byte is below 0xA1;
//     - anything else (a character outside both sets, such as U+20000, a
//       Windows-1252 byte that would pair with what follows, or a byte that
//       is not valid UTF-8): each of its bytes B (always 0x80-0xFF) as the
//       pair  0xAE, 0xA1 + (B - 0x80)  for B in 0x80-0xBF, or
//             0xAF, 0xA1 + (B - 0xC0)  for B in 0xC0-0xFF.
//   Rows 0xAE and 0xAF are unassigned in GB2312, so no real character is
//   ever taken for an escape, and the text stays well-formed double-byte
//   text for everything that walks it (an escaped byte shows as an empty
//   character cell).
//   OsPathFromText reads text left to right: a byte below 0x80 is itself;
//   a lead and trail that form a GB2312 character give its UTF-8; a pair
//   of row 0xAE or 0xAF with a trail 0xA1-0xE0 gives back the escaped byte;
//   a Windows-1252 byte gives its UTF-8; any other byte passes unchanged.
//   Each piece TextFromOsPath writes is read back as that same piece, which
//   is what makes the round trip exact.  The other way round text need not
//   survive (text that names no existing file may come back spelled
//   differently), and it never has to: the OS's names are the reference.
#ifndef PLATFORM_KERNEL_TEXT_ENCODING_H
#define PLATFORM_KERNEL_TEXT_ENCODING_H

#include <string>
#include <string_view>

namespace platform::kernel {

// Display text, lossy as described above.
std::string MixedTextToUtf8(std::string_view mixed);
std::string Utf8ToMixedText(std::string_view utf8);

// File names and paths, lossless for names from the OS.  Every path the
// kernel takes or gives is text; these are for the few places outside the
// kernel that must hand a path to the OS themselves (std::filesystem, a
// program's argument) or show one the OS gave.
std::string OsPathFromText(std::string_view text);
std::string TextFromOsPath(std::string_view osPath);

// Appends the UTF-8 form of the code point c to out.
void AppendUtf8(char32_t c, std::string& out);

// The length of the longest prefix of text, at most limit bytes, that does
// not end inside a double-byte character.
std::size_t TextPrefixLength(std::string_view text, std::size_t limit);

}  // namespace platform::kernel

#endif

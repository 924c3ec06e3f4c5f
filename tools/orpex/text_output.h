// How the tool shows key and record bytes, and how it reads keys back.
#ifndef TOOLS_ORPEX_TEXT_OUTPUT_H
#define TOOLS_ORPEX_TEXT_OUTPUT_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orpex::tool {

// Printable ASCII stays as it is, a pair of bytes that both have the top bit
// set (a GB2312 character) passes through unchanged, and every other byte is
// written \xNN; a backslash is written \x5C so that the output reads back
// unambiguously.  With `keepLineBreaks`, LF, TAB and CR before LF stay too.
std::string EscapeBytes(const uint8_t* bytes, size_t length, bool keepLineBreaks = false);

// A key as the listing shows it: without the spaces and NUL bytes that pad
// it at the end.
std::string KeyAsText(const uint8_t* key, size_t length);

// Reads \xNN escapes (and \\) back into bytes; nullopt on a broken escape.
std::optional<std::vector<uint8_t>> UnescapeBytes(const std::string& text);

// Pads a search key to `keyLength` bytes the way the engine's entry points
// do: a short text gets spaces up to keyLength - 1 and a NUL, a longer one
// is cut; `zeroTail` clears the last five bytes.
std::vector<uint8_t> PrepareSearchKey(const std::vector<uint8_t>& text, int keyLength, bool zeroTail);

// Classic hex dump: offset, 16 bytes in hex, the printable ones as ASCII.
std::string HexDump(const uint8_t* bytes, size_t length);

// A position or count given on the command line: decimal or 0x hex, and
// within int32_t.
std::optional<int64_t> ParseNumber(const std::string& text);

}  // namespace orpex::tool

#endif

// Conversion between UTF-8 and GB2312 (EUC-CN byte form) for the tools that
// build books, fonts and input tables. Backed by the C library's iconv.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Converts UTF-8 text to GB2312. ASCII passes through as single bytes; every
// other character becomes two bytes 0xA1..0xFE. Fails on malformed UTF-8 or a
// character outside GB2312; *badOffset (if given) then receives the byte
// offset in utf8 of the offending character. *out holds the converted prefix.
bool Utf8ToGb2312(std::string_view utf8, std::string* out, size_t* badOffset);

// Converts GB2312 bytes to UTF-8. Fails on a byte sequence that is not a
// GB2312 character; *badOffset (if given) receives its offset in gb.
bool Gb2312ToUtf8(std::string_view gb, std::string* out, size_t* badOffset);

// Maps one Unicode code point to its two-byte GB2312 code (row byte first).
// Fails for ASCII and for code points GB2312 does not contain.
bool CodePointToGb2312(char32_t codePoint, uint8_t out[2]);

// Maps a two-byte GB2312 code to its Unicode code point.
bool Gb2312ToCodePoint(uint8_t first, uint8_t second, char32_t* codePoint);


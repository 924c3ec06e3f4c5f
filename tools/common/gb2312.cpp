/*
 * Converts text between UTF-8 and GB2312 and maps single characters in both directions, with iconv
 * doing the table work. The two text functions each build a CIconv for their direction and run
 * Convert over the whole input. The single-character functions sit on top of them: one encodes a
 * code point as UTF-8 and converts that, the other converts two bytes and decodes the UTF-8 that
 * comes back. Failure is reported by a false return.
 */
#include "common/gb2312.h"

#include <iconv.h>

#include <cerrno>

namespace {

// Owns one iconv descriptor; iconv keeps shift state, so each call gets its own.
class CIconv {
public:
    CIconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~CIconv() {
        if (Valid()) iconv_close(m_cd);
    }
    CIconv(const CIconv&) = delete;
    CIconv& operator=(const CIconv&) = delete;

    bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts all of in; on failure *badOffset is the offset of the first
    // unconverted input byte.
    bool Convert(std::string_view in, std::string* out, size_t* badOffset) {
        out->clear();
        if (!Valid()) {
            if (badOffset) *badOffset = 0;
            return false;
        }
        char* inPtr = const_cast<char*>(in.data());
        size_t inLeft = in.size();
        char buffer[256];
        // The output passes through the 256-byte buffer in rounds. iconv itself advances inPtr and
        // inLeft, so E2BIG only means the buffer is full: 300 ASCII letters give 256 bytes in the
        // first round and 44 in the second. Empty input skips the loop and succeeds with an empty
        // result.
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            size_t rc = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            out->append(buffer, static_cast<size_t>(outPtr - buffer));
            if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
                // iconv stops in front of the input it cannot convert, so with 10 bytes in and 4
                // left the offset is 6.
                if (badOffset) *badOffset = in.size() - inLeft;
                return false;
            }
            // glibc may transliterate or count irreversible conversions;
            // a lossy result is treated as a failure.
            if (rc != static_cast<size_t>(-1) && rc > 0) {
                if (badOffset) *badOffset = in.size() - inLeft;
                return false;
            }
        }
        return true;
    }

private:
    iconv_t m_cd;
};

// Appends cp in one to four bytes, six bits to each trailing byte: U+4E2D becomes E4 B8 AD.
// Surrogates and values above 0x10FFFF return false and leave out as it was.
bool AppendUtf8(char32_t cp, std::string* out) {
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        if (cp >= 0xD800 && cp <= 0xDFFF) return false;
        out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x110000) {
        out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        return false;
    }
    return true;
}

// Decodes exactly one UTF-8 character filling all of s.
bool DecodeSingleUtf8(std::string_view s, char32_t* cp) {
    if (s.empty()) return false;
    auto b0 = static_cast<uint8_t>(s[0]);
    size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    // The length promised by the lead byte must match the whole string, so a second character
    // after the first is refused.
    if (len == 0 || len != s.size()) return false;
    char32_t value = len == 1 ? b0 : len == 2 ? (b0 & 0x1Fu) : len == 3 ? (b0 & 0x0Fu) : (b0 & 0x07u);
    for (size_t i = 1; i < len; ++i) {
        auto b = static_cast<uint8_t>(s[i]);
        if ((b & 0xC0) != 0x80) return false;
        // Each trailing byte adds six low bits: E4 B8 AD gives 4, then 0x138, then 0x4E2D.
        value = (value << 6) | (b & 0x3Fu);
    }
    *cp = value;
    return true;
}

}  // namespace

bool Utf8ToGb2312(std::string_view utf8, std::string* out, size_t* badOffset) {
    CIconv cd("GB2312", "UTF-8");
    return cd.Convert(utf8, out, badOffset);
}

bool Gb2312ToUtf8(std::string_view gb, std::string* out, size_t* badOffset) {
    CIconv cd("UTF-8", "GB2312");
    return cd.Convert(gb, out, badOffset);
}

bool CodePointToGb2312(char32_t codePoint, uint8_t out[2]) {
    if (codePoint < 0x80) return false;
    std::string utf8;
    if (!AppendUtf8(codePoint, &utf8)) return false;
    std::string gb;
    if (!Utf8ToGb2312(utf8, &gb, nullptr) || gb.size() != 2) return false;
    auto b0 = static_cast<uint8_t>(gb[0]);
    auto b1 = static_cast<uint8_t>(gb[1]);
    // Both bytes are checked before out is written, so the caller's array is unchanged on failure.
    if (b0 < 0xA1 || b0 > 0xFE || b1 < 0xA1 || b1 > 0xFE) return false;
    out[0] = b0;
    out[1] = b1;
    return true;
}

// The reverse path: 0xD6 0xD0 becomes E4 B8 AD and then U+4E2D. *codePoint is set only on success.
bool Gb2312ToCodePoint(uint8_t first, uint8_t second, char32_t* codePoint) {
    if (first < 0xA1 || first > 0xFE || second < 0xA1 || second > 0xFE) return false;
    const char bytes[2] = {static_cast<char>(first), static_cast<char>(second)};
    std::string utf8;
    if (!Gb2312ToUtf8(std::string_view(bytes, 2), &utf8, nullptr)) return false;
    return DecodeSingleUtf8(utf8, codePoint);
}


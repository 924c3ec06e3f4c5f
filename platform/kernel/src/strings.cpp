#include <platform/kernel/strings.h>

#include <cstring>

namespace platform::kernel {

unsigned char UpperByte(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    // Windows-1252: à..þ map to À..Þ except the division sign; the three
    // caron/ligature letters and ÿ live in the 0x80 row.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
    }
}

unsigned char LowerByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

std::size_t MixedCharLength(const unsigned char* text, std::size_t i, std::size_t n, bool previousWasDouble) {
    if (i + 1 >= n || text[i] < 0x80 || text[i + 1] < 0x80) return 1;
    if (!previousWasDouble && text[i + 1] == 0xDF && (text[i] == 0xE4 || text[i] == 0xF6 || text[i] == 0xFC))
        return 1;
    return 2;
}

}  // namespace platform::kernel

namespace {

using platform::kernel::MixedCharLength;

template <typename Fold>
void FoldBuffer(unsigned char* text, std::size_t n, Fold fold) {
    bool previousWasDouble = false;
    for (std::size_t i = 0; i < n;) {
        std::size_t len = MixedCharLength(text, i, n, previousWasDouble);
        if (len == 1) text[i] = fold(text[i]);
        previousWasDouble = len == 2;
        i += len;
    }
}

unsigned char* Bytes(LPSTR text) { return reinterpret_cast<unsigned char*>(text); }
const unsigned char* Bytes(LPCSTR text) { return reinterpret_cast<const unsigned char*>(text); }

}  // namespace

LPSTR AnsiUpper(LPSTR text) {
    if (text) FoldBuffer(Bytes(text), std::strlen(text), platform::kernel::UpperByte);
    return text;
}

LPSTR AnsiLower(LPSTR text) {
    if (text) FoldBuffer(Bytes(text), std::strlen(text), platform::kernel::LowerByte);
    return text;
}

UINT AnsiUpperBuff(LPSTR text, UINT length) {
    if (!text) return 0;
    FoldBuffer(Bytes(text), length, platform::kernel::UpperByte);
    return length;
}

UINT AnsiLowerBuff(LPSTR text, UINT length) {
    if (!text) return 0;
    FoldBuffer(Bytes(text), length, platform::kernel::LowerByte);
    return length;
}

int lstrcmp(LPCSTR a, LPCSTR b) { return std::strcmp(a ? a : "", b ? b : ""); }

int lstrcmpi(LPCSTR a, LPCSTR b) {
    // Fold each side as AnsiLower would, character by character, so that
    // the second byte of a double-byte character is never folded.
    const unsigned char* x = Bytes(a ? a : "");
    const unsigned char* y = Bytes(b ? b : "");
    std::size_t nx = std::strlen(reinterpret_cast<const char*>(x));
    std::size_t ny = std::strlen(reinterpret_cast<const char*>(y));
    std::size_t i = 0, j = 0;
    bool doubleX = false, doubleY = false;
    while (i < nx && j < ny) {
        std::size_t lx = MixedCharLength(x, i, nx, doubleX);
        std::size_t ly = MixedCharLength(y, j, ny, doubleY);
        unsigned char cx = lx == 1 ? platform::kernel::LowerByte(x[i]) : x[i];
        unsigned char cy = ly == 1 ? platform::kernel::LowerByte(y[j]) : y[j];
        if (cx != cy) return cx < cy ? -1 : 1;
        if (lx != ly) return lx < ly ? -1 : 1;
        if (lx == 2 && x[i + 1] != y[j + 1]) return x[i + 1] < y[j + 1] ? -1 : 1;
        doubleX = lx == 2;
        doubleY = ly == 2;
        i += lx;
        j += ly;
    }
    if (i < nx) return 1;
    if (j < ny) return -1;
    return 0;
}

LPSTR lstrcpy(LPSTR destination, LPCSTR source) {
    if (!destination) return nullptr;
    const char* s = source ? source : "";
    std::memmove(destination, s, std::strlen(s) + 1);
    return destination;
}

LPSTR lstrcpyn(LPSTR destination, LPCSTR source, int count) {
    if (!destination || count <= 0) return destination;
    const char* s = source ? source : "";
    std::size_t limit = static_cast<std::size_t>(count) - 1;
    std::size_t n = 0;
    while (n < limit && s[n] != '\0') ++n;
    std::memmove(destination, s, n);
    destination[n] = '\0';
    return destination;
}

LPSTR lstrcat(LPSTR destination, LPCSTR source) {
    if (!destination) return nullptr;
    const char* s = source ? source : "";
    std::memmove(destination + std::strlen(destination), s, std::strlen(s) + 1);
    return destination;
}

int lstrlen(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

// Fuzzes the glyph readers over a hostile font file.  Input: one byte that
// picks the file (low two bits: 16-dot, 24-dot, ASCII) and the bottomUp and
// pad flags (bits 2 and 3), one byte k, then k code bytes, then the file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "chinese/fonts/font_files.h"

namespace {

constexpr const char* kNames[] = {"HZA.16", "cclib.24", "ASCII.bin"};

// The readers find their files by bare name, the current directory first,
// so each process works inside a directory of its own.
void EnterScratchDirectory() {
    static bool entered = false;
    if (entered) return;
    std::string dir = "/tmp/tavrin-fuzz-fonts-" + std::to_string(getpid());
    mkdir(dir.c_str(), 0700);
    if (chdir(dir.c_str()) != 0) std::abort();
    // A missing file is looked for case-insensitively in every directory
    // of the search, PATH included; keeping the search to this directory
    // keeps the fuzzer fast without changing what the readers do.
    setenv("TAVRIN_DATA", dir.c_str(), 1);
    setenv("PATH", dir.c_str(), 1);
    entered = true;
}

void WriteFontFile(const char* name, const uint8_t* data, size_t size) {
    for (const char* other : kNames) std::remove(other);
    std::FILE* file = std::fopen(name, "wb");
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    EnterScratchDirectory();
    const unsigned which = data[0] % 3;
    const BOOL bottomUp = (data[0] & 4) ? TRUE : FALSE;
    const int pad = (data[0] & 8) ? 1 : 0;
    const size_t codeBytes = data[1] < size - 2 ? data[1] : size - 2;
    // The codes get a heap copy of their own, so reading past them is caught.
    const std::vector<BYTE> codes(data + 2, data + 2 + codeBytes);
    WriteFontFile(kNames[which], data + 2 + codeBytes, size - 2 - codeBytes);

    OpenFontFiles();
    if (which == 2) {
        std::vector<BYTE> strip((codes.size() + static_cast<size_t>(pad)) * 16);
        ReadAsciiGlyphs(codes.data(), static_cast<WORD>(codes.size()), strip.data(), pad, bottomUp);
    } else {
        for (size_t i = 0; i + 2 <= codes.size(); i += 2) {
            std::vector<BYTE> code(codes.begin() + static_cast<long>(i), codes.begin() + static_cast<long>(i) + 2);
            if (which == 0) {
                std::vector<BYTE> glyph(32);
                ReadHanzi16(code.data(), 2, glyph.data(), bottomUp);
            } else {
                std::vector<BYTE> glyph(96);
                ReadHanzi24(code.data(), 2, glyph.data());
            }
        }
    }
    CheckHanzi24Available();
    CloseFontFiles();
    return 0;
}

/*
 * Compares glyphs read back from the font files with what the builder's source functions give for
 * the same codes. VerifyFonts enters the output directory, opens the files, runs the three checks
 * in turn, closes the files and goes back. The first difference ends the run and leaves its
 * message in *error. The working directory belongs to the whole process, so no other thread may
 * depend on relative paths meanwhile.
 */
#include "verify_fonts.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "chinese/fonts/font_files.h"
#include "font_builder.h"

namespace {

std::string CodeName(uint8_t first, uint8_t second) {
    char name[16];
    std::snprintf(name, sizeof name, "%02X%02X", first, second);
    return name;
}

// Every 37th code of the table plus its corners, so that each row is hit.
std::vector<std::pair<uint8_t, uint8_t>> SampleCodes(const std::vector<uint8_t>& rows) {
    std::vector<std::pair<uint8_t, uint8_t>> codes;
    // The index runs on across rows instead of restarting, so the sampled columns shift: the first
    // row gives 0, 37, 74 and 93, the second 0, 17, 54, 91 and 93.
    int index = 0;
    for (const uint8_t first : rows) {
        for (int c = 0; c < 94; ++c, ++index) {
            if (index % 37 == 0 || c == 0 || c == 93) codes.emplace_back(first, static_cast<uint8_t>(0xA1 + c));
        }
    }
    return codes;
}

bool VerifyHanzi16(const CUnifontHex& unifont, std::string* error) {
    for (const auto& [first, second] : SampleCodes(Hanzi16RowBytes())) {
        const auto source = Hanzi16Source(unifont, first, second);
        const BYTE code[2] = {first, second};
        BYTE glyph[32];
        // The fill gives the buffer a known content: if the reader wrote nothing, each row would
        // come out as 0xA5A5 instead of being undefined.
        std::fill(std::begin(glyph), std::end(glyph), 0x5A);
        ReadHanzi16(code, 2, glyph, FALSE);
        for (size_t y = 0; y < 16; ++y) {
            // The reader's bits are the inverse of the source's, high byte first: bytes FF FE give
            // 0x0001, the rightmost pixel. The cast drops the upper bits that ~ sets after
            // promotion to int.
            const auto row = static_cast<uint16_t>(~(glyph[2 * y] << 8 | glyph[2 * y + 1]));
            if (row != source[y]) {
                *error = "16-dot glyph " + CodeName(first, second) + " differs from Unifont in row " + std::to_string(y);
                return false;
            }
        }
    }
    return true;
}

bool VerifyHanzi24(const CTrueTypeRaster& raster, std::string* error) {
    for (const auto& [first, second] : SampleCodes(Hanzi24RowBytes())) {
        const Cell24 source = Hanzi24Source(raster, first, second);
        const BYTE code[2] = {first, second};
        BYTE glyph[96];
        if (!ReadHanzi24(code, 2, glyph)) {
            *error = "cclib.24 cannot be read back";
            return false;
        }
        for (size_t y = 0; y < 24; ++y) {
            // A row takes four bytes, of which the first three hold the 24 pixels; the fourth is
            // not compared. The mask clears the top eight bits that the inversion sets.
            const uint32_t row = ~(static_cast<uint32_t>(glyph[4 * y]) << 16 | glyph[4 * y + 1] << 8 | glyph[4 * y + 2]) & 0xFFFFFFu;
            if (row != source[y]) {
                *error = "24-dot glyph " + CodeName(first, second) + " differs from the TrueType rendering in row " + std::to_string(y);
                return false;
            }
        }
    }
    return true;
}

bool VerifyAscii(const CUnifontHex& unifont, std::string* error) {
    BYTE text[256];
    for (int v = 0; v < 256; ++v) text[v] = static_cast<BYTE>(v);
    std::vector<BYTE> strip(256 * 16, 0x5A);
    ReadAsciiGlyphs(text, 256, strip.data(), 0, FALSE);
    for (int v = 0; v < 256; ++v) {
        const auto source = AsciiSource(unifont, static_cast<uint8_t>(v));
        for (size_t y = 0; y < 16; ++y) {
            // The strip holds 256 glyphs side by side, one byte wide each, so row 2 of byte 65 is
            // at 2 * 256 + 65 = 577.
            if (static_cast<uint8_t>(~strip[y * 256 + static_cast<size_t>(v)]) != source[y]) {
                *error = "ASCII glyph " + std::to_string(v) + " differs from Unifont in row " + std::to_string(y);
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool VerifyFonts(const std::string& directory, const CUnifontHex& unifont, const CTrueTypeRaster& raster,
                 std::string* error) {
    // The readers find their files by bare name, the current directory
    // first, so the check runs from inside the output directory.
    std::vector<char> previous(4096);
    // The old directory must be saved before chdir; a path too long for the buffer makes getcwd
    // fail and ends the check here.
    if (!getcwd(previous.data(), previous.size()) || chdir(directory.c_str()) != 0) {
        *error = "cannot enter " + directory + " to check the files";
        return false;
    }
    OpenFontFiles();
    const bool ok = CheckHanzi24Available() && VerifyHanzi16(unifont, error) && VerifyHanzi24(raster, error) &&
                    VerifyAscii(unifont, error);
    // Of the chained checks only the availability test can fail without a message, so an empty
    // string points to it. This needs the caller to pass an empty string.
    if (!ok && error->empty()) *error = "cclib.24 is not found in " + directory;
    CloseFontFiles();
    // A failed return is reported only after a good check, so it does not overwrite the message
    // about a differing glyph.
    if (chdir(previous.data()) != 0 && ok) {
        *error = "cannot return to the previous directory";
        return false;
    }
    return ok;
}

// tavrin-mkfonts: writes the reader's bitmap font files "HZA.16", "ASCII.bin"
// and "cclib.24" from GNU Unifont and a CJK TrueType font, then reads a
// sample back through the reader's glyph readers to check them.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "font_builder.h"
#include "truetype_raster.h"
#include "unifont_hex.h"
#include "verify_fonts.h"

namespace {

// The usage text and main both read these constants, so a changed default shows up in the help as
// well.
constexpr const char* kDefaultUnifont = "/usr/share/unifont/unifont.hex";
constexpr const char* kDefaultTrueType = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

void PrintUsage(std::FILE* to) {
    std::fprintf(to,
                 "usage: tavrin-mkfonts [--unifont FILE] [--ttf FILE] [--no-verify] OUTDIR\n"
                 "Writes HZA.16 and ASCII.bin (from Unifont) and cclib.24 (24 px, from the\n"
                 "TrueType font) into OUTDIR, then checks a sample of glyphs against the sources.\n"
                 "  --unifont FILE  Unifont .hex file (default %s)\n"
                 "  --ttf FILE      CJK TrueType font or collection (default %s)\n"
                 "  --no-verify     skip the read-back check\n"
                 "  --help          show this text\n",
                 kDefaultUnifont, kDefaultTrueType);
}

// Writes through a temporary name and renames, so that a reader never sees
// a half-written font file.
bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& data, std::string* error) {
    // The suffix goes after the whole name ("HZA.16" becomes "HZA.16.tmp"), which keeps the
    // temporary file in the target's own directory and so the rename within one file system.
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!out) {
            *error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    // The block above has ended and closed the stream, so the file is closed before it takes its
    // final name. With an error_code the call reports failure instead of throwing, and a file
    // already under that name is replaced.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        *error = "cannot rename " + temporary.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Returns 1 so that main can leave with "return Fail(...)"; wrong usage leaves with 2 instead.
int Fail(const std::string& message) {
    std::fprintf(stderr, "tavrin-mkfonts: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string unifontPath = kDefaultUnifont;
    std::string trueTypePath = kDefaultTrueType;
    std::string outDir;
    bool verify = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return 0;
        }
        // The test on i + 1 keeps argv[++i] inside the arguments. An option given last, without
        // its value, falls through to the usage error.
        if ((arg == "--unifont" || arg == "--ttf") && i + 1 < argc) {
            (arg == "--unifont" ? unifontPath : trueTypePath) = argv[++i];
        } else if (arg == "--no-verify") {
            verify = false;
        } else if (!arg.empty() && arg[0] != '-' && outDir.empty()) {
            outDir = arg;
        } else {
            // Reached by an unknown option, an option lacking its value, an empty argument and a
            // second directory.
            PrintUsage(stderr);
            return 2;
        }
    }
    if (outDir.empty()) {
        PrintUsage(stderr);
        return 2;
    }

    std::string error;
    CUnifontHex unifont;
    // Both sources are opened before the output directory is created, so a missing font changes
    // nothing on disk.
    if (!unifont.Load(unifontPath, &error)) return Fail(error);
    CTrueTypeRaster raster;
    if (!raster.Open(trueTypePath, &error)) return Fail(error);

    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (!std::filesystem::is_directory(outDir)) return Fail("cannot create directory " + outDir);
    const std::filesystem::path dir(outDir);
    // The chain stops at the first failure, so error describes that file and the later ones are
    // not even built.
    if (!WriteFile(dir / "HZA.16", BuildHanzi16(unifont), &error) ||
        !WriteFile(dir / "ASCII.bin", BuildAscii(unifont), &error) ||
        !WriteFile(dir / "cclib.24", BuildHanzi24(raster), &error))
        return Fail(error);
    // error is still empty here, and must be: VerifyFonts supplies its message about a missing
    // cclib.24 only when it finds the string empty.
    if (verify && !VerifyFonts(outDir, unifont, raster, &error)) {
        // Files that failed their check must not look like finished output.
        for (const char* name : {"HZA.16", "ASCII.bin", "cclib.24"}) std::filesystem::remove(dir / name, ec);
        return Fail("check failed: " + error);
    }
    return 0;
}

// tavrin-mkicon OUTDIR SIZE...: writes OUTDIR/SIZE/tavrin.png for each size,
// the program's icon as the desktop's icon themes lay it out.
#include "icon_painter.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

bool WritePng(const std::string& path, int size, const std::vector<uint8_t>& rgba) {
    // The deleter closes the file on every return below. unique_ptr does not call it for a null
    // pointer, so a failed fopen needs no special care.
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // With no error handler given, libpng reports a failure in the calls below by jumping back
    // here, where setjmp then yields nonzero. The file is opened before this point, so the jump
    // skips no destructor and the file is still closed.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        return false;
    }
    png_init_io(png, file.get());
    const auto side = static_cast<png_uint_32>(size);
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // rgba must hold size * size * 4 bytes; at size 48 a row is 192 bytes, so row 1 starts at byte
    // 192.
    for (int y = 0; y < size; ++y) png_write_row(png, &rgba[static_cast<std::size_t>(y) * side * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tavrin-mkicon OUTDIR SIZE...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        // Text after the number ("48x") leaves end short of the terminator and gives an empty
        // image, the same result PaintIcon has for a size out of range. An empty argument parses
        // as 0 and is refused that way too.
        const std::vector<uint8_t> pixels = *end == '\0' ? tavrin::mkicon::PaintIcon(static_cast<int>(size))
                                                        : std::vector<uint8_t>();
        if (pixels.empty()) {
            std::fprintf(stderr, "tavrin-mkicon: %s is not a size from 1 to 1024\n", argv[i]);
            return 2;
        }
        const std::filesystem::path dir = out / argv[i];
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        const std::string path = (dir / "tavrin.png").string();
        if (error || !WritePng(path, static_cast<int>(size), pixels)) {
            std::fprintf(stderr, "tavrin-mkicon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

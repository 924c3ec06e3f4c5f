// png_dark_pixels FILE.png X0 Y0 X1 Y1: prints how many pixels inside the
// region are dark enough to be ink (text, glyphs), as the X screenshot
// check counts them.  Exit status 1 when the file is not a readable PNG.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s FILE.png X0 Y0 X1 Y1\n", argv[0]);
        return 2;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        std::fprintf(stderr, "%s: not a readable PNG\n", argv[1]);
        return 1;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "%s: not a readable PNG\n", argv[1]);
        return 1;
    }
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    const int x0 = std::max(0, std::atoi(argv[2]));
    const int y0 = std::max(0, std::atoi(argv[3]));
    const int x1 = std::min(width, std::atoi(argv[4]));
    const int y1 = std::min(height, std::atoi(argv[5]));
    long dark = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const png_byte* p = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
            if (p[0] < 96 && p[1] < 96 && p[2] < 96) ++dark;
        }
    std::printf("%ld\n", dark);
    return 0;
}

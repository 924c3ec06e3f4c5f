// x_root_snapshot OUT.png [SECONDS [X0,Y0,X1,Y1 MIN_DARK]]: waits (up to
// SECONDS, default 20) until the X display's root window shows more than
// one colour, then writes it as a PNG.  With a region, the region must also
// hold at least MIN_DARK dark pixels (text drawn there).  Exit status: 0
// when something is shown, 2 when the screen stayed blank or the region
// empty (the PNG is still written), 3 when the display cannot be opened or
// the file not written.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// The screen as 8-bit RGB rows.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

int ShiftOf(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

uint32_t Channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    const unsigned long value = (pixel & mask) >> ShiftOf(mask);
    const unsigned long top = mask >> ShiftOf(mask);
    return static_cast<uint32_t>(value * 255 / top);
}

// Copies the root window into shot; false when X refuses.
bool GrabRoot(Display* display, Shot* shot) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, root, &attributes)) return false;
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return false;
    shot->width = attributes.width;
    shot->height = attributes.height;
    shot->rgb.resize(static_cast<std::size_t>(shot->width) * static_cast<std::size_t>(shot->height) * 3);
    uint8_t* out = shot->rgb.data();
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            *out++ = static_cast<uint8_t>(Channel(pixel, image->red_mask));
            *out++ = static_cast<uint8_t>(Channel(pixel, image->green_mask));
            *out++ = static_cast<uint8_t>(Channel(pixel, image->blue_mask));
        }
    }
    XDestroyImage(image);
    return true;
}

bool ShowsSomething(const Shot& shot) {
    for (std::size_t i = 3; i + 3 <= shot.rgb.size(); i += 3)
        if (shot.rgb[i] != shot.rgb[0] || shot.rgb[i + 1] != shot.rgb[1] || shot.rgb[i + 2] != shot.rgb[2]) return true;
    return false;
}

struct InkRegion {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    long minDark = 0;
};

// Dark enough to be ink (text, glyphs), not a grey face or a shadow line.
long DarkPixels(const Shot& shot, const InkRegion& r) {
    long count = 0;
    for (int y = std::max(r.y0, 0); y < std::min(r.y1, shot.height); ++y)
        for (int x = std::max(r.x0, 0); x < std::min(r.x1, shot.width); ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) +
                                   static_cast<std::size_t>(x)) * 3;
            if (shot.rgb[i] < 96 && shot.rgb[i + 1] < 96 && shot.rgb[i + 2] < 96) ++count;
        }
    return count;
}

bool WritePng(const Shot& shot, const char* path) {
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = info != nullptr;
    if (ok && setjmp(png_jmpbuf(png)) != 0) ok = false;
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(shot.width), static_cast<png_uint_32>(shot.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < shot.height; ++y)
            png_write_row(png, shot.rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) * 3);
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: x_root_snapshot OUT.png [SECONDS]\n");
        return 3;
    }
    const long seconds = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 20;
    InkRegion region;
    const bool checkRegion = argc > 4;
    if (checkRegion && (std::sscanf(argv[3], "%d,%d,%d,%d", &region.x0, &region.y0, &region.x1, &region.y1) != 4 ||
                        (region.minDark = std::strtol(argv[4], nullptr, 10)) <= 0)) {
        std::fprintf(stderr, "x_root_snapshot: a region is X0,Y0,X1,Y1 followed by a positive pixel count\n");
        return 3;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_root_snapshot: cannot open the display\n");
        return 3;
    }
    Shot shot;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds > 0 ? seconds : 20);
    bool shown = false;
    while (true) {
        if (!GrabRoot(display, &shot)) break;
        shown = ShowsSomething(shot) && (!checkRegion || DarkPixels(shot, region) >= region.minDark);
        if (shown || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (shown) {
        // Painting may still be going on when the first colour appears.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        GrabRoot(display, &shot);
    }
    XCloseDisplay(display);
    if (shot.rgb.empty() || !WritePng(shot, argv[1])) {
        std::fprintf(stderr, "x_root_snapshot: no snapshot written\n");
        return 3;
    }
    return shown ? 0 : 2;
}

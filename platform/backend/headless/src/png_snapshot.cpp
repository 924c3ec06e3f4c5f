/*
 * Writes surfaces as 8-bit RGB PNG files and reads PNG files back into surfaces, through libpng.
 * WritePngSnapshot does the work for WriteBitmapPng and WriteScreenPng, which only find the
 * surface; ReadPngSnapshot goes the other way. Failure is reported by returning false: libpng's
 * errors go through QuietError, which jumps to the setjmp in the running function, where the
 * libpng structs are freed.
 */
#include <platform/headless/png_snapshot.h>

#include <platform/gdi/bitmap.h>
#include <platform/headless/headless_screen.h>

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Damaged files are an expected result, not news: report them by return
// value only.
void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Passed so that libpng does not print its warnings to stderr, as it does by default.
void QuietWarning(png_structp, png_const_charp) {}

}  // namespace

bool WritePngSnapshot(const CSurface& surface, const std::string& path) {
    if (surface.Empty()) return false;
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Built before setjmp, because a jump back over its construction would skip the destructor.
    std::vector<png_byte> row(static_cast<size_t>(surface.Width()) * 3);
    // libpng reports errors by jumping back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface.Width()), static_cast<png_uint_32>(surface.Height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            const COLORREF c = surface.Pixel(x, y);
            // A PNG row holds red, green and blue in that byte order, so pixel 2 fills bytes 6 to
            // 8.
            row[3 * static_cast<size_t>(x)] = GetRValue(c);
            row[3 * static_cast<size_t>(x) + 1] = GetGValue(c);
            row[3 * static_cast<size_t>(x) + 2] = GetBValue(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // FileCloser drops the result of fclose, so buffered data is pushed out here, where a full
    // disk can still turn into false.
    return std::fflush(file.get()) == 0;
}

bool WriteBitmapPng(HBITMAP bitmap, const std::string& path) {
    const CSurface* surface = GetBitmapSurface(bitmap);
    return surface != nullptr && WritePngSnapshot(*surface, path);
}

bool WriteScreenPng(const std::string& path) { return WritePngSnapshot(CHeadlessScreen::Instance().Surface(), path); }

bool ReadPngSnapshot(const std::string& path, CSurface& surface) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    CSurface result;
    std::vector<png_byte> row;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file.get());
    // Set before png_read_info, which then fails on a larger picture before a surface is created
    // for it.
    png_set_user_limits(png, kMaxSurfaceSide, kMaxSurfaceSide);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colourType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    // No conversions are requested from libpng, so rows arrive in the file's own layout and only
    // layouts the loop below understands are let in; palette, grey, 16-bit and interlaced pictures
    // give false.
    const bool usable = depth == 8 && (colourType == PNG_COLOR_TYPE_RGB || colourType == PNG_COLOR_TYPE_RGBA) &&
                        png_get_interlace_type(png, info) == PNG_INTERLACE_NONE;
    if (!usable || !result.Create(static_cast<int>(width), static_cast<int>(height), CSurface::Format::Colour)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // The alpha byte is stepped over, not blended.
    const size_t channels = colourType == PNG_COLOR_TYPE_RGBA ? 4 : 3;
    row.resize(static_cast<size_t>(width) * channels);
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, row.data(), nullptr);
        for (png_uint_32 x = 0; x < width; ++x) {
            const png_byte* p = row.data() + channels * x;
            result.ColourRow(static_cast<int>(y))[x] = RGB(p[0], p[1], p[2]);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    // Handed over only after the last row was read, so a failure leaves the caller's surface
    // unchanged.
    surface = std::move(result);
    return true;
}

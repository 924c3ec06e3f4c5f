// Printer contexts (printer.h): a PDF document through cairo, written to a
// temporary file beside the target and renamed onto it once complete.
//
// States of a device and the calls that move between them:
//
//   Idle --StartDoc--> InDoc --StartPage--> InPage --EndPage--> InDoc
//   InDoc --EndDoc--> Idle (file complete)      any --AbortDoc--> Idle
//
// A failed EndPage or EndDoc aborts the document, so no call leaves a
// partial file behind.
//
// Drawing: cairo's user space is the page in device dots (the context's
// surface coordinates), scaled to PDF points once.  Raster operations map
// onto PDF blend modes, which agree with them exactly for the pure colours
// printing uses: AND is multiply, OR is screen, XOR is difference; an
// operation that has no such counterpart is drawn as a plain copy.
#include <platform/gdi/printer.h>

#include "printer_device.h"
#include "raster.h"

#include <platform/kernel/text_encoding.h>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

struct PrinterDevice {
    enum class State { Idle, InDoc, InPage };
    State state = State::Idle;
    std::string target;      // program text, as given: messages name it
    std::string osTarget;    // the OS's name of the target
    std::string osTemp;      // the temporary file beside it
    int fd = -1;
    int writeErrno = 0;      // the first write error, 0 when none
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int pages = 0;
    std::string error;
    // Masks and images by content, so that a glyph drawn a thousand times
    // is stored once in the document.
    std::unordered_map<std::string, cairo_surface_t*> images;
};

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr double kPointsPerInch = 72.0;
constexpr double kMmPerInch = 25.4;

int g_nextJob = 1;

void ReleaseImages(PrinterDevice& d) {
    for (auto& [key, image] : d.images) cairo_surface_destroy(image);
    d.images.clear();
}

// Drops the document: cairo objects, the descriptor and the temporary file.
void Discard(PrinterDevice& d) {
    if (d.cr != nullptr) cairo_destroy(d.cr);
    d.cr = nullptr;
    ReleaseImages(d);
    if (d.surface != nullptr) {
        // Finishing would write the rest; a discarded document writes nothing more.
        const int fd = d.fd;
        d.fd = -1;
        cairo_surface_destroy(d.surface);
        d.fd = fd;
    }
    d.surface = nullptr;
    if (d.fd >= 0) close(d.fd);
    d.fd = -1;
    if (!d.osTemp.empty()) unlink(d.osTemp.c_str());
    d.osTemp.clear();
    d.state = PrinterDevice::State::Idle;
}

void SetFileError(PrinterDevice& d, int error) {
    d.error = "Cannot write the file " + d.target + ": " + std::strerror(error) + ".";
}

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
    auto& d = *static_cast<PrinterDevice*>(closure);
    if (d.fd < 0) return CAIRO_STATUS_WRITE_ERROR;
    while (length > 0) {
        const ssize_t n = write(d.fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (d.writeErrno == 0) d.writeErrno = n < 0 ? errno : ENOSPC;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += n;
        length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

// A temporary name in the target's folder that no one else holds; the
// file is made with the usual permissions (the umask applies).
bool OpenTemporary(PrinterDevice& d) {
    const std::string::size_type slash = d.osTarget.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : d.osTarget.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? d.osTarget : d.osTarget.substr(slash + 1);
    int error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = folder + "." + name + "." + std::to_string(getpid()) + "-" +
                                 std::to_string(g_nextJob) + "-" + std::to_string(attempt) + ".tmp";
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            d.fd = fd;
            d.osTemp = temp;
            return true;
        }
        error = errno;
        if (error != EEXIST) break;
    }
    SetFileError(d, error);
    return false;
}

PrinterDevice* DeviceOf(HDC hdc) {
    DeviceContext* dc = DcFromHandle(hdc);
    return dc != nullptr ? dc->printer : nullptr;
}

// ---- Drawing helpers --------------------------------------------------------------

struct Blend {
    cairo_operator_t op = CAIRO_OPERATOR_OVER;
    bool invert = false;  // the operand is used inverted
};

// The blend for an operation of source and destination, or of pattern and
// destination (the source's place taken by the pattern).
Blend BlendFor(uint8_t rop, bool pattern) {
    const uint8_t copy = pattern ? 0xF0 : 0xCC;
    const uint8_t notCopy = pattern ? 0x0F : 0x33;
    const uint8_t andDst = pattern ? 0xA0 : 0x88;
    const uint8_t orDst = pattern ? 0xFA : 0xEE;
    const uint8_t xorDst = pattern ? 0x5A : 0x66;
    const uint8_t notOrDst = pattern ? 0xAF : 0xBB;
    if (rop == copy) return {CAIRO_OPERATOR_OVER, false};
    if (rop == notCopy) return {CAIRO_OPERATOR_OVER, true};
    if (rop == andDst) return {CAIRO_OPERATOR_MULTIPLY, false};
    if (rop == orDst) return {CAIRO_OPERATOR_SCREEN, false};
    if (rop == xorDst) return {CAIRO_OPERATOR_DIFFERENCE, false};
    if (rop == notOrDst) return {CAIRO_OPERATOR_SCREEN, true};
    return {CAIRO_OPERATOR_OVER, false};
}

// Whether painting colour under op leaves the destination as it is.
bool LeavesDestination(cairo_operator_t op, uint32_t colour) {
    if (op == CAIRO_OPERATOR_MULTIPLY) return colour == kWhite;
    if (op == CAIRO_OPERATOR_SCREEN || op == CAIRO_OPERATOR_DIFFERENCE) return colour == 0;
    return false;
}

void SetColour(cairo_t* cr, uint32_t colour) {
    cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0);
}

// Begins a drawing operation: false when nothing may be drawn; otherwise
// the clip is set and the caller ends with cairo_restore.
bool Begin(DeviceContext& dc, const RECT& area) {
    PrinterDevice* d = dc.printer;
    if (d == nullptr || d->state != PrinterDevice::State::InPage) return false;
    const RECT clip = EffectiveClip(dc);
    if (RectEmpty(IntersectRects(clip, area))) return false;
    cairo_save(d->cr);
    cairo_rectangle(d->cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    cairo_clip(d->cr);
    return true;
}

// The key of an image by its content.
std::string ImageKey(char kind, int width, int height, const void* bytes, size_t size) {
    std::string key(1, kind);
    key.append(reinterpret_cast<const char*>(&width), sizeof width);
    key.append(reinterpret_cast<const char*>(&height), sizeof height);
    key.append(static_cast<const char*>(bytes), size);
    return key;
}

cairo_surface_t* Cached(PrinterDevice& d, std::string key, cairo_surface_t* made) {
    if (cairo_surface_status(made) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(made);
        return nullptr;
    }
    cairo_surface_mark_dirty(made);
    d.images.emplace(std::move(key), made);
    return made;
}

// A one-bit mask of the pixels of rect (within the monochrome surface)
// whose bit equals `ink`.
cairo_surface_t* MonoMask(PrinterDevice& d, const CSurface& s, const RECT& rect, bool ink) {
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    std::vector<uint8_t> bits(static_cast<size_t>((w + 7) / 8) * static_cast<size_t>(h), 0);
    const size_t pitch = static_cast<size_t>((w + 7) / 8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (s.MonoBit(rect.left + x, rect.top + y) == ink)
                bits[static_cast<size_t>(y) * pitch + static_cast<size_t>(x >> 3)] |= static_cast<uint8_t>(0x80u >> (x & 7));
    std::string key = ImageKey('m', w, h, bits.data(), bits.size());
    if (auto it = d.images.find(key); it != d.images.end()) return it->second;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, w, h);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return nullptr;
    }
    cairo_surface_flush(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    // cairo keeps A1 pixels in 32-bit words, the first pixel in the word's
    // lowest bit on little-endian machines.
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        std::fill(row, row + stride / 4, 0u);
        for (int x = 0; x < w; ++x) {
            if ((bits[static_cast<size_t>(y) * pitch + static_cast<size_t>(x >> 3)] >> (7 - (x & 7)) & 1) == 0) continue;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            row[x >> 5] |= 1u << (x & 31);
#else
            row[x >> 5] |= 0x80000000u >> (x & 31);
#endif
        }
    }
    return Cached(d, std::move(key), mask);
}

// A colour image of rect of a colour surface, inverted when asked.
cairo_surface_t* ColourImage(PrinterDevice& d, const CSurface& s, const RECT& rect, bool invert) {
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = s.ColourRow(rect.top + y) + rect.left;
        for (int x = 0; x < w; ++x) {
            const uint32_t c = invert ? ~row[x] & kWhite : row[x] & kWhite;
            // COLORREF is 0x00BBGGRR, cairo's RGB24 0x00RRGGBB.
            pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
        }
    }
    std::string key = ImageKey('c', w, h, pixels.data(), pixels.size() * sizeof(uint32_t));
    if (auto it = d.images.find(key); it != d.images.end()) return it->second;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < h; ++y)
        std::memcpy(data + static_cast<ptrdiff_t>(y) * stride, pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w),
                    static_cast<size_t>(w) * sizeof(uint32_t));
    return Cached(d, std::move(key), image);
}

// A pattern of image (w x h) laid onto dst, mirrored as asked, pixels
// scaled without smoothing.
cairo_pattern_t* PlacedPattern(cairo_surface_t* image, int w, int h, const RECT& dst, bool mirrorX, bool mirrorY) {
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
    const double sx = static_cast<double>(w) / (dst.right - dst.left);
    const double sy = static_cast<double>(h) / (dst.bottom - dst.top);
    // The pattern's matrix maps page dots to image pixels.
    cairo_matrix_t m;
    cairo_matrix_init(&m, mirrorX ? -sx : sx, 0, 0, mirrorY ? -sy : sy, mirrorX ? w + dst.left * sx : -dst.left * sx,
                      mirrorY ? h + dst.top * sy : -dst.top * sy);
    cairo_pattern_set_matrix(pattern, &m);
    return pattern;
}

void PaintThroughMask(cairo_t* cr, cairo_surface_t* mask, int w, int h, const RECT& dst, bool mirrorX, bool mirrorY,
                      uint32_t colour, cairo_operator_t op) {
    if (mask == nullptr) return;
    cairo_set_operator(cr, op);
    SetColour(cr, colour);
    cairo_pattern_t* pattern = PlacedPattern(mask, w, h, dst, mirrorX, mirrorY);
    cairo_mask(cr, pattern);
    cairo_pattern_destroy(pattern);
}

void FillRectangle(cairo_t* cr, const RECT& r) {
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
}

// Faces for cairo, one per file, kept for the life of the process.
cairo_font_face_t* CairoFace(const std::string& path) {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
    }();
    static std::map<std::string, cairo_font_face_t*> faces;
    if (auto it = faces.find(path); it != faces.end()) return it->second;
    cairo_font_face_t* result = nullptr;
    FT_Face face = nullptr;
    if (library != nullptr && FT_New_Face(library, path.c_str(), 0, &face) == 0) {
        result = cairo_ft_font_face_create_for_ft_face(face, 0);
        if (cairo_font_face_status(result) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(result);
            FT_Done_Face(face);
            result = nullptr;
        }
    }
    faces.emplace(path, result);
    return result;
}

// A glyph without an outline (a replacement box) drawn from its bitmap.
void GlyphBitmap(PrinterDevice& d, const GlyphImage& g, int penX, int baseline, uint32_t colour) {
    if (g.width <= 0 || g.rows <= 0) return;
    CSurface bits;
    if (!bits.Create(g.width, g.rows, CSurface::Format::Mono)) return;
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x)
            bits.SetMonoBit(x, y, ((g.bits[static_cast<size_t>(y) * static_cast<size_t>(g.pitch) + static_cast<size_t>(x >> 3)] >>
                                    (7 - (x & 7))) & 1) != 0);
    const RECT all{0, 0, g.width, g.rows};
    const RECT dst{penX + g.left, baseline - g.top, penX + g.left + g.width, baseline - g.top + g.rows};
    PaintThroughMask(d.cr, MonoMask(d, bits, all, true), g.width, g.rows, dst, false, false, colour, CAIRO_OPERATOR_OVER);
}

}  // namespace

// ---- Devices and page control ------------------------------------------------------

PrinterDevice* NewPrinterDevice() { return new PrinterDevice; }

void DeletePrinterDevice(PrinterDevice* device) {
    if (device == nullptr) return;
    Discard(*device);
    delete device;
}

int StartDoc(HDC hdc, LPCSTR pdfPath, LPCSTR title) {
    PrinterDevice* d = DeviceOf(hdc);
    if (d == nullptr) return SP_ERROR;
    if (d->state != PrinterDevice::State::Idle) {
        d->error = "A document is being printed already.";
        return SP_ERROR;
    }
    d->error.clear();
    d->pages = 0;
    d->writeErrno = 0;
    d->target = pdfPath != nullptr ? pdfPath : "";
    d->osTarget = platform::kernel::OsPathFromText(d->target);
    if (d->osTarget.empty() || d->osTarget.back() == '/') {
        d->error = "Cannot write the file \"" + d->target + "\": it names no file.";
        return SP_ERROR;
    }
    if (!OpenTemporary(*d)) return SP_ERROR;
    const double width = kA4WidthMm / kMmPerInch * kPointsPerInch;
    const double height = kA4HeightMm / kMmPerInch * kPointsPerInch;
    d->surface = cairo_pdf_surface_create_for_stream(WriteToFile, d, width, height);
    d->cr = cairo_create(d->surface);
    if (cairo_status(d->cr) != CAIRO_STATUS_SUCCESS) {
        SetFileError(*d, d->writeErrno != 0 ? d->writeErrno : ENOMEM);
        Discard(*d);
        return SP_ERROR;
    }
    if (title != nullptr && title[0] != '\0')
        cairo_pdf_surface_set_metadata(d->surface, CAIRO_PDF_METADATA_TITLE,
                                       platform::kernel::MixedTextToUtf8(title).c_str());
    cairo_scale(d->cr, kPointsPerInch / kPrinterDpi, kPointsPerInch / kPrinterDpi);
    // Outlines at their true shapes: a page is not a pixel grid.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(d->cr, options);
    cairo_font_options_destroy(options);
    d->state = PrinterDevice::State::InDoc;
    return g_nextJob++;
}

int StartPage(HDC hdc) {
    PrinterDevice* d = DeviceOf(hdc);
    if (d == nullptr || d->state != PrinterDevice::State::InDoc) return SP_ERROR;
    d->state = PrinterDevice::State::InPage;
    return 1;
}

int EndPage(HDC hdc) {
    PrinterDevice* d = DeviceOf(hdc);
    if (d == nullptr || d->state != PrinterDevice::State::InPage) return SP_ERROR;
    cairo_show_page(d->cr);
    if (cairo_status(d->cr) != CAIRO_STATUS_SUCCESS || d->writeErrno != 0) {
        SetFileError(*d, d->writeErrno != 0 ? d->writeErrno : EIO);
        Discard(*d);
        return SP_ERROR;
    }
    ++d->pages;
    d->state = PrinterDevice::State::InDoc;
    return 1;
}

int EndDoc(HDC hdc) {
    PrinterDevice* d = DeviceOf(hdc);
    if (d == nullptr) return SP_ERROR;
    if (d->state != PrinterDevice::State::InDoc) {
        if (d->state == PrinterDevice::State::InPage) {
            d->error = "Cannot write the file " + d->target + ": a page was not ended.";
            Discard(*d);
        }
        return SP_ERROR;
    }
    cairo_destroy(d->cr);
    d->cr = nullptr;
    cairo_surface_finish(d->surface);
    const cairo_status_t status = cairo_surface_status(d->surface);
    cairo_surface_destroy(d->surface);
    d->surface = nullptr;
    ReleaseImages(*d);
    int error = d->writeErrno;
    if (error == 0 && status != CAIRO_STATUS_SUCCESS) error = EIO;
    // The data must be on the disk before the name points at it.
    if (error == 0 && fsync(d->fd) != 0) error = errno;
    if (close(d->fd) != 0 && error == 0) error = errno;
    d->fd = -1;
    if (error == 0 && rename(d->osTemp.c_str(), d->osTarget.c_str()) != 0) error = errno;
    if (error != 0) {
        SetFileError(*d, error);
        Discard(*d);
        return SP_ERROR;
    }
    d->osTemp.clear();
    d->state = PrinterDevice::State::Idle;
    return 1;
}

int AbortDoc(HDC hdc) {
    PrinterDevice* d = DeviceOf(hdc);
    if (d == nullptr) return SP_ERROR;
    Discard(*d);
    return 1;
}

std::string GetPrinterDCError(HDC hdc) {
    const PrinterDevice* d = DeviceOf(hdc);
    return d != nullptr ? d->error : std::string();
}

int GetPrinterDCPageCount(HDC hdc) {
    const PrinterDevice* d = DeviceOf(hdc);
    return d != nullptr ? d->pages : 0;
}

// ---- Drawing ------------------------------------------------------------------------

void PrinterFill(DeviceContext& dc, const RECT& rect, const BrushObject* brush, DWORD rop) {
    const uint8_t index = RopIndex(rop);
    if (index == 0xAA || RectEmpty(rect)) return;  // the destination as it is
    const bool usesPattern = RopUsesPattern(rop);
    if (usesPattern && (brush == nullptr || brush->hollow)) return;
    if (!Begin(dc, rect)) return;
    cairo_t* cr = dc.printer->cr;
    Blend blend;
    uint32_t colour = 0;
    if (index == 0x00 || index == 0xFF) {
        colour = index == 0xFF ? kWhite : 0;
    } else if (index == 0x55) {
        blend.op = CAIRO_OPERATOR_DIFFERENCE;  // the destination inverted
        colour = kWhite;
    } else {
        blend = BlendFor(index, true);
        colour = ResolveColour(dc, brush->colour) & kWhite;
        if (blend.invert) colour = ~colour & kWhite;
    }
    cairo_set_operator(cr, blend.op);
    if (usesPattern && brush->hasPattern && !brush->pattern.Empty()) {
        // A pattern brush: its bits in the text and background colours,
        // repeated from the page's origin as on a screen.
        const CSurface& p = brush->pattern;
        cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.Width(), p.Height());
        if (cairo_surface_status(tile) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_flush(tile);
            uint32_t zero = ResolveColour(dc, dc.textColour) & kWhite;
            uint32_t one = ResolveColour(dc, dc.bkColour) & kWhite;
            if (blend.invert) {
                zero = ~zero & kWhite;
                one = ~one & kWhite;
            }
            auto toCairo = [](uint32_t c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); };
            unsigned char* data = cairo_image_surface_get_data(tile);
            const int stride = cairo_image_surface_get_stride(tile);
            for (int y = 0; y < p.Height(); ++y) {
                auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
                for (int x = 0; x < p.Width(); ++x) row[x] = toCairo(p.MonoBit(x, y) ? one : zero);
            }
            cairo_surface_mark_dirty(tile);
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
            cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
            cairo_set_source(cr, pattern);
            FillRectangle(cr, rect);
            cairo_pattern_destroy(pattern);
        }
        cairo_surface_destroy(tile);
    } else if (!LeavesDestination(blend.op, colour)) {
        SetColour(cr, colour);
        FillRectangle(cr, rect);
    }
    cairo_restore(cr);
}

bool PrinterCopy(DeviceContext& dc, const RECT& dstRect, const DeviceContext& src, const RECT& srcRect, bool mirrorX,
                 bool mirrorY, DWORD rop) {
    if (src.surface == nullptr || RectEmpty(srcRect) || RectEmpty(dstRect)) return false;
    const uint8_t index = RopIndex(rop);
    if (index == 0xAA) return true;
    if (!Begin(dc, dstRect)) return true;
    PrinterDevice& d = *dc.printer;
    const CSurface* source = src.surface;
    RECT from = srcRect;
    bool mx = mirrorX;
    bool my = mirrorY;
    // Shrinking combines pixels by the stretch mode, as on a screen: the
    // source is scaled to the page's dots first and then laid on 1:1.
    CSurface shrunk;
    const int dw = dstRect.right - dstRect.left;
    const int dh = dstRect.bottom - dstRect.top;
    if (dw < srcRect.right - srcRect.left || dh < srcRect.bottom - srcRect.top) {
        if (!ScaleSource(*src.surface, srcRect, mirrorX, mirrorY, dw, dh, RECT{0, 0, dw, dh}, dc.stretchMode, shrunk)) {
            cairo_restore(d.cr);
            return false;
        }
        source = &shrunk;
        from = RECT{0, 0, dw, dh};
        mx = my = false;
    }
    const int w = from.right - from.left;
    const int h = from.bottom - from.top;
    const Blend blend = BlendFor(index, false);
    if (source->IsMono()) {
        // 0 bits take the text colour, 1 bits the background colour; each
        // set of bits is one mask.
        uint32_t zero = ResolveColour(dc, dc.textColour) & kWhite;
        uint32_t one = ResolveColour(dc, dc.bkColour) & kWhite;
        if (blend.invert) {
            zero = ~zero & kWhite;
            one = ~one & kWhite;
        }
        if (blend.op == CAIRO_OPERATOR_OVER) {
            SetColour(d.cr, one);
            FillRectangle(d.cr, dstRect);
        } else if (!LeavesDestination(blend.op, one)) {
            PaintThroughMask(d.cr, MonoMask(d, *source, from, true), w, h, dstRect, mx, my, one, blend.op);
        }
        if (!LeavesDestination(blend.op, zero))
            PaintThroughMask(d.cr, MonoMask(d, *source, from, false), w, h, dstRect, mx, my, zero, blend.op);
    } else if (cairo_surface_t* image = ColourImage(d, *source, from, blend.invert)) {
        cairo_set_operator(d.cr, blend.op);
        cairo_pattern_t* pattern = PlacedPattern(image, w, h, dstRect, mx, my);
        cairo_set_source(d.cr, pattern);
        FillRectangle(d.cr, dstRect);
        cairo_pattern_destroy(pattern);
    }
    cairo_restore(d.cr);
    return true;
}

void PrinterLine(DeviceContext& dc, POINT a, POINT b) {
    if (dc.pen == nullptr || dc.pen->style == PS_NULL || dc.rop2 == R2_NOP) return;
    const int width = std::max(1, dc.pen->width);
    const RECT extent{std::min(a.x, b.x) - width, std::min(a.y, b.y) - width, std::max(a.x, b.x) + width + 1,
                      std::max(a.y, b.y) + width + 1};
    if (!Begin(dc, extent)) return;
    cairo_t* cr = dc.printer->cr;
    uint32_t colour = ResolveColour(dc, dc.pen->colour) & kWhite;
    cairo_operator_t op = CAIRO_OPERATOR_OVER;
    switch (dc.rop2) {
    case R2_BLACK: colour = 0; break;
    case R2_WHITE: colour = kWhite; break;
    case R2_NOT: op = CAIRO_OPERATOR_DIFFERENCE; colour = kWhite; break;
    case R2_XORPEN: op = CAIRO_OPERATOR_DIFFERENCE; break;
    default: break;
    }
    cairo_set_operator(cr, op);
    SetColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    if (dc.pen->style == PS_DOT) {
        const double dash[] = {1.0 * width, 1.0 * width};
        cairo_set_dash(cr, dash, 2, 0);
    } else if (dc.pen->style != PS_SOLID) {
        const double dash[] = {6.0 * width, 2.0 * width};
        cairo_set_dash(cr, dash, 2, 0);
    }
    // Through the middle of the dots the screen would set.
    cairo_move_to(cr, a.x + 0.5, a.y + 0.5);
    cairo_line_to(cr, b.x + 0.5, b.y + 0.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void PrinterEllipse(DeviceContext& dc, const RECT& r) {
    if (!Begin(dc, r)) return;
    cairo_t* cr = dc.printer->cr;
    const double rx = (r.right - r.left) / 2.0;
    const double ry = (r.bottom - r.top) / 2.0;
    cairo_save(cr);
    cairo_translate(cr, r.left + rx, r.top + ry);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    if (dc.brush != nullptr && !dc.brush->hollow) {
        SetColour(cr, ResolveColour(dc, dc.brush->colour) & kWhite);
        cairo_fill_preserve(cr);
    }
    if (dc.pen != nullptr && dc.pen->style != PS_NULL) {
        SetColour(cr, ResolveColour(dc, dc.pen->colour) & kWhite);
        cairo_set_line_width(cr, std::max(1, dc.pen->width));
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_restore(cr);
}

void PrinterGlyphs(DeviceContext& dc, CFontInstance& font, const std::vector<PlacedGlyph>& glyphs, int baseline) {
    if (glyphs.empty()) return;
    const RECT extent{glyphs.front().penX - font.Height(), baseline - font.Ascent() - font.Height(),
                      glyphs.back().penX + glyphs.back().glyph->advance + font.Height(),
                      baseline + font.Descent() + font.Height()};
    if (!Begin(dc, extent)) return;
    PrinterDevice& d = *dc.printer;
    cairo_t* cr = d.cr;
    const uint32_t colour = ResolveColour(dc, dc.textColour) & kWhite;
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Runs of glyphs from one face become one text object; the characters
    // go with them so that the page's text can be searched and copied.
    size_t i = 0;
    while (i < glyphs.size()) {
        const std::string* face = glyphs[i].glyph->outlineFace;
        size_t j = i + 1;
        while (j < glyphs.size() && glyphs[j].glyph->outlineFace == face) ++j;
        cairo_font_face_t* cairoFace = face != nullptr ? CairoFace(*face) : nullptr;
        if (cairoFace == nullptr) {
            for (size_t k = i; k < j; ++k) GlyphBitmap(d, *glyphs[k].glyph, glyphs[k].penX, baseline, colour);
        } else {
            std::vector<cairo_glyph_t> run;
            std::vector<cairo_text_cluster_t> clusters;
            std::string utf8;
            for (size_t k = i; k < j; ++k) {
                run.push_back(cairo_glyph_t{glyphs[k].glyph->outlineIndex, static_cast<double>(glyphs[k].penX),
                                            static_cast<double>(baseline)});
                const size_t before = utf8.size();
                platform::kernel::AppendUtf8(glyphs[k].character != 0 ? glyphs[k].character : U'\uFFFD', utf8);
                clusters.push_back(cairo_text_cluster_t{static_cast<int>(utf8.size() - before), 1});
            }
            cairo_set_font_face(cr, cairoFace);
            cairo_set_font_size(cr, font.EmPixels());
            SetColour(cr, colour);
            cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), run.data(), static_cast<int>(run.size()),
                                   clusters.data(), static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
        }
        i = j;
    }
    cairo_restore(cr);
}

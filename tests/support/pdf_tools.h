// Looking at printed PDFs from tests through poppler's command-line tools:
// page count and size (pdfinfo), the text (pdftotext), the images
// (pdfimages -list) and a page rendered to grey or colour pixels
// (pdftoppm).  Programs run from argv arrays, never through a shell.
#ifndef TESTS_SUPPORT_PDF_TOOLS_H
#define TESTS_SUPPORT_PDF_TOOLS_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace tavrin_test {

// The value after "Key:" in pdfinfo's report, trimmed; empty when absent.
inline std::string PdfInfoField(const std::filesystem::path& pdf, const std::string& key) {
    const ProgramOutput info = RunProgram({"pdfinfo", pdf.string()});
    std::istringstream lines(info.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(key + ":", 0) != 0) continue;
        const size_t start = line.find_first_not_of(' ', key.size() + 1);
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return {};
}

// -1 when the file is no readable PDF.
inline int PdfPageCount(const std::filesystem::path& pdf) {
    const std::string pages = PdfInfoField(pdf, "Pages");
    return pages.empty() ? -1 : std::stoi(pages);
}

inline std::string PdfText(const std::filesystem::path& pdf) {
    return RunProgram({"pdftotext", "-layout", pdf.string(), "-"}).out;
}

struct PdfImage {
    int width = 0;
    int height = 0;
    std::string type;    // "image", "stencil" (an image mask), "smask", ...
    bool interpolated = false;
    int object = 0;      // the PDF object: uses of one stored image share it
};

inline std::vector<PdfImage> PdfImages(const std::filesystem::path& pdf) {
    std::vector<PdfImage> images;
    std::istringstream lines(RunProgram({"pdfimages", "-list", pdf.string()}).out);
    std::string line;
    std::getline(lines, line);  // heading
    std::getline(lines, line);  // rule
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string page, num, type, colour, comp, bpc, encoding, interpolate;
        PdfImage image;
        if (fields >> page >> num >> type >> image.width >> image.height >> colour >> comp >> bpc >> encoding >>
            interpolate >> image.object) {
            image.type = type;
            image.interpolated = interpolate == "yes";
            images.push_back(image);
        }
    }
    return images;
}

// One page rendered by pdftoppm: grey (one byte a pixel) or colour (three).
struct PageImage {
    int width = 0;
    int height = 0;
    int channels = 1;
    std::vector<uint8_t> pixels;

    uint8_t Grey(int x, int y) const { return pixels[(static_cast<size_t>(y) * width + x) * channels]; }
    // 0x00BBGGRR like the graphics layer's colours.
    uint32_t Colour(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * channels;
        if (channels == 1) return pixels[i] * 0x010101u;
        return pixels[i] | pixels[i + 1] << 8 | static_cast<uint32_t>(pixels[i + 2]) << 16;
    }
    bool Ink(int x, int y) const { return Grey(x, y) < 128; }
    // Pixels with ink inside the box [left, right) x [top, bottom).
    int InkIn(int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = std::max(0, top); y < std::min(height, bottom); ++y)
            for (int x = std::max(0, left); x < std::min(width, right); ++x) n += Ink(x, y) ? 1 : 0;
        return n;
    }
    int InkTotal() const { return InkIn(0, 0, width, height); }
    // The smallest box holding every inked pixel; empty when there is none.
    struct Box {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    Box InkBox() const {
        Box box{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (Ink(x, y)) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
        if (box.right == 0) box = Box{};
        return box;
    }
};

// Renders page (1-based) at dpi into scratch (a folder of the test's own).
inline std::optional<PageImage> RenderPdfPage(const std::filesystem::path& pdf, int page, int dpi, bool grey,
                                              const std::filesystem::path& scratch) {
    const std::filesystem::path prefix = scratch / ("page-" + std::to_string(page) + "-" + std::to_string(dpi));
    std::vector<std::string> args{"pdftoppm", "-r", std::to_string(dpi), "-f", std::to_string(page), "-l",
                                  std::to_string(page), "-singlefile"};
    if (grey) args.push_back("-gray");
    args.push_back(pdf.string());
    args.push_back(prefix.string());
    if (RunProgram(args).status != 0) return std::nullopt;
    const std::filesystem::path file = prefix.string() + (grey ? ".pgm" : ".ppm");
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    if (!in || (magic != "P5" && magic != "P6") || maxValue != 255 || width <= 0 || height <= 0) return std::nullopt;
    PageImage image;
    image.width = width;
    image.height = height;
    image.channels = magic == "P5" ? 1 : 3;
    image.pixels.resize(static_cast<size_t>(width) * height * image.channels);
    in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    if (!in) return std::nullopt;
    return image;
}

}  // namespace tavrin_test

#endif

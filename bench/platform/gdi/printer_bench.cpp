// A printed page as the reader prints it: 49 rows of 42 glyph cells, each a
// 16 x 16 monochrome bitmap stretched 2.5 times under MM_LOMETRIC (4 mm
// cells), drawn into a PDF page (StartDoc to EndDoc, the file written), set
// against the same rows drawn on a screen-sized memory context.
#include <platform/gdi/gdi.h>

#include "goal_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRows = 49;
constexpr int kCells = 42;
constexpr int kDistinctGlyphs = 400;  // a page of text repeats some characters

// Glyph bits as the font files hand them over, varied by number.
std::vector<uint8_t> GlyphBits(int n) {
    std::vector<uint8_t> bits(32);
    for (int i = 0; i < 32; ++i) bits[static_cast<size_t>(i)] = static_cast<uint8_t>(~((i * 37 + n * 11) ^ (n >> 2) ^ (i >> 1)));
    return bits;
}

// The rows as the scaled drawer draws them: a bitmap and a memory context
// per glyph, copied with SRCAND in white-on-black mode.
void DrawPage(HDC dc, const std::vector<std::vector<uint8_t>>& glyphs) {
    SetMapMode(dc, MM_LOMETRIC);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    SetStretchBltMode(dc, WHITEONBLACK);
    for (int row = 0; row < kRows; ++row) {
        const int y = -(200 + 52 * row);
        for (int cell = 0; cell < kCells; ++cell) {
            const auto& bits = glyphs[static_cast<size_t>((row * kCells + cell) % kDistinctGlyphs)];
            HBITMAP bitmap = CreateBitmap(16, 16, 1, 1, bits.data());
            HDC mem = CreateCompatibleDC(dc);
            HBITMAP old = SelectObject(mem, bitmap);
            StretchBlt(dc, 200 + 40 * cell, y, 40, 40, mem, 0, 0, 16, 16, SRCAND);
            SelectObject(mem, old);
            DeleteDC(mem);
            DeleteObject(bitmap);
        }
    }
}

std::vector<std::vector<uint8_t>> Glyphs() {
    std::vector<std::vector<uint8_t>> glyphs;
    for (int n = 0; n < kDistinctGlyphs; ++n) glyphs.push_back(GlyphBits(n));
    return glyphs;
}

void BM_PdfPage(benchmark::State& state) {
    const auto glyphs = Glyphs();
    std::string folder = (std::filesystem::temp_directory_path() / "printer-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string pdf = folder + "/page.pdf";
    HDC dc = CreatePrinterDC();
    for (auto _ : state) {
        if (StartDoc(dc, pdf.c_str(), "bench") <= 0 || StartPage(dc) <= 0) {
            state.SkipWithError(GetPrinterDCError(dc).c_str());
            break;
        }
        DrawPage(dc, glyphs);
        if (EndPage(dc) <= 0 || EndDoc(dc) <= 0) {
            state.SkipWithError(GetPrinterDCError(dc).c_str());
            break;
        }
    }
    std::error_code error;
    state.counters["pdf_bytes"] = static_cast<double>(std::filesystem::file_size(pdf, error));
    DeleteDC(dc);
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(BM_PdfPage)->Unit(benchmark::kMillisecond);

void BM_ScreenPage(benchmark::State& state) {
    const auto glyphs = Glyphs();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP screen = CreateBitmap(1024, 768, 1, 32, nullptr);
    HBITMAP old = SelectObject(dc, screen);
    for (auto _ : state) {
        PatBlt(dc, 0, 0, 1024, 768, WHITENESS);
        DrawPage(dc, glyphs);
    }
    SelectObject(dc, old);
    DeleteObject(screen);
    DeleteDC(dc);
}
BENCHMARK(BM_ScreenPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::GoalReporter reporter(
        isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular,
        {{"BM_PdfPage", "BM_ScreenPage", 200.0}},
        "reference: the same 49 x 42 stretched glyphs on a 1024 x 768 memory context (96 dpi, partly clipped)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

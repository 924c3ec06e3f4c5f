// The text drawer on the reader's hot paths, each beside the graphics
// layer's own text output on the same number of bytes:
//   DrawRow/levelN      a 1024-pixel row of mixed words and Chinese
//                       characters by full drawing (glyphs read from the
//                       generated font files every time, as when painting)
//   TextOutRow/levelN   one TextOut of as many ASCII bytes in the level font
//   MeasureTopic        MeasureText of every line of a 60 KB topic
//   ExtentTopic         one text extent of as many ASCII bytes per line
// Items are bytes of text.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <platform/gdi/gdi.h>

#include "chinese/fonts/font_files.h"
#include "chinese/text/text_drawer.h"
#include "ratio_reporter.h"

namespace {

constexpr int kRowWidth = 1024;
constexpr size_t kTopicBytes = 60 * 1024;

// A memory context over a 32-bit page one row high.
struct Page {
    explicit Page(int height) {
        hdc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(kRowWidth, height, 1, 32, nullptr);
        old = SelectObject(hdc, bitmap);
        PatBlt(hdc, 0, 0, kRowWidth, height, WHITENESS);
    }
    ~Page() {
        SelectObject(hdc, old);
        DeleteObject(bitmap);
        DeleteDC(hdc);
    }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    HDC hdc;
    HBITMAP bitmap;
    HBITMAP old;
};

// Mixed text the way topics read: Latin words with their spaces among runs
// of GB2312 characters, from a fixed walk so every run is the same.
std::string MixedText(size_t bytes) {
    static const char* const kWords[] = {"reader ", "topic ", "GB2312 ", "the ", "of ", "index ", "(1998) "};
    std::string text;
    unsigned seed = 12345;
    while (text.size() < bytes) {
        seed = seed * 1103515245u + 12345u;
        if ((seed >> 16) % 3 == 0) {
            text += kWords[(seed >> 8) % 7];
        } else {
            for (unsigned i = 0; i < 2 + (seed >> 20) % 6; ++i) {
                text += static_cast<char>(0xB0 + (seed >> (i + 3)) % 0x40);
                text += static_cast<char>(0xA1 + (seed >> (i + 9)) % 0x5E);
            }
        }
    }
    text.resize(bytes);
    return text;
}

// The longest prefix of mixed text that fits a row at the level, on whole
// characters.
std::string RowText(int level) {
    Page page(24);
    CTextDrawer drawer;
    drawer.AttachDC(page.hdc);
    const std::string text = MixedText(1024);
    int fit = drawer.FitText(text.c_str(), kRowWidth, level);
    WORD state = 0;
    int aligned = 0;
    for (int n; (n = NextTextRun(text.c_str() + aligned, &state)) != 0 && aligned + n <= fit;) aligned += n;
    return text.substr(0, static_cast<size_t>(aligned));
}

std::vector<std::string> TopicLines() {
    const std::string text = MixedText(kTopicBytes);
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size(); at += 80) lines.push_back(text.substr(at, 80));
    return lines;
}

void DrawRow(benchmark::State& state, int level) {
    const std::string row = RowText(level);
    std::vector<char> text(row.begin(), row.end());
    text.push_back('\0');
    Page page(TextCellHeight(level));
    CTextDrawer drawer;
    drawer.AttachDC(page.hdc);
    for (auto _ : state) {
        drawer.DrawText(0, 0, text.data(), static_cast<int>(row.size()), level, SRCAND, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(row.size()));
}

void TextOutRow(benchmark::State& state, int level) {
    const std::string row(RowText(level).size(), 'e');
    Page page(TextCellHeight(level));
    CTextDrawer drawer;
    HFONT old = SelectObject(page.hdc, level == kTextLevel24 ? drawer.GetLargeFont() : drawer.GetSmallFont());
    SetBkMode(page.hdc, TRANSPARENT);
    for (auto _ : state) {
        TextOut(page.hdc, 0, 0, row.data(), static_cast<int>(row.size()));
        benchmark::ClobberMemory();
    }
    SelectObject(page.hdc, old);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(row.size()));
}

void MeasureTopic(benchmark::State& state) {
    const std::vector<std::string> lines = TopicLines();
    Page page(1);
    CTextDrawer drawer;
    drawer.AttachDC(page.hdc);
    for (auto _ : state) {
        int total = 0;
        for (const std::string& line : lines) total += drawer.MeasureText(line.c_str(), -1, kTextLevel16, 0);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kTopicBytes));
}

void ExtentTopic(benchmark::State& state) {
    const std::vector<std::string> lines = TopicLines();
    Page page(1);
    CTextDrawer drawer;
    HFONT old = SelectObject(page.hdc, drawer.GetSmallFont());
    const std::string plain(80, 'e');
    for (auto _ : state) {
        int total = 0;
        for (const std::string& line : lines) {
            SIZE size;
            GetTextExtentPoint(page.hdc, plain.data(), static_cast<int>(line.size()), &size);
            total += size.cx;
        }
        benchmark::DoNotOptimize(total);
    }
    SelectObject(page.hdc, old);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kTopicBytes));
}

}  // namespace

int main(int argc, char** argv) {
    // The fonts are read where the build puts them, beside the program.
    std::filesystem::current_path(TAVRIN_PROGRAM_DIR);
    OpenFontFiles();
    if (!CheckHanzi24Available()) {
        std::fprintf(stderr, "text_bench: no cclib.24 in %s\n", TAVRIN_PROGRAM_DIR);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RegisterBenchmark("DrawRow/level0", DrawRow, kTextLevel16);
    benchmark::RegisterBenchmark("TextOutRow/level0", TextOutRow, kTextLevel16);
    benchmark::RegisterBenchmark("DrawRow/level1", DrawRow, kTextLevel24);
    benchmark::RegisterBenchmark("TextOutRow/level1", TextOutRow, kTextLevel24);
    benchmark::RegisterBenchmark("MeasureTopic", MeasureTopic)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ExtentTopic", ExtentTopic)->Unit(benchmark::kMillisecond);
    bench::RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                        : benchmark::ConsoleReporter::OO_Tabular,
                                  {{"DrawRow/level0", "TextOutRow/level0"},
                                   {"DrawRow/level1", "TextOutRow/level1"},
                                   {"MeasureTopic", "ExtentTopic"}},
                                  "text drawer", "plain TextOut");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    CloseFontFiles();
    return 0;
}

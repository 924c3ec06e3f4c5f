// Printing the largest topic of the large synthetic book to a PDF file
// through the view's printing and the framework's page loop (goal: under
// 200 ms per page), beside the reference of the same run: the same text
// laid out as a topic window of the print width and its rows painted onto
// a memory context, as the screen shows them.  The book is compiled once by
// tavrin-mkbook into a private folder; its largest topic is the largest
// topic source.
#include <chinese/text/text_drawer.h>
#include <shell/topic_print_job.h>
#include <topicview/topic_wnd.h>

#include <platform/framework/framework.h>
#include <platform/gdi/bitmap.h>
#include <platform/gdi/dc.h>
#include <platform/headless/headless_backend.h>

#include <benchmark/benchmark.h>

#include "run_quietly.h"


#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kGoalMsPerPage = 200.0;

const bool kGraphicsTablesFirst = [] { return DeleteObject(CreateSolidBrush(RGB(0, 0, 0))) != FALSE; }();

struct Setup {
    fs::path dir;
    std::unique_ptr<CTopicPrintJob> job;
    std::string key;
    std::string text;
    std::string problem;

    bool Make() {
        char pattern[] = "/tmp/tavrin-print-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return Fail("no private folder");
        dir = pattern;
        const fs::path base = dir / "synthetic";
        if (bench::RunQuietly({MKBOOK_TOOL, "--synthetic", (dir / "source").string(), base.string()}) != 0)
            return Fail("tavrin-mkbook --synthetic failed");
        uintmax_t largest = 0;
        for (const auto& entry : fs::directory_iterator(dir / "source" / "topics")) {
            if (entry.file_size() <= largest) continue;
            largest = entry.file_size();
            key = entry.path().stem().string();
        }
        if (key.empty()) return Fail("the book has no topics");
        setenv("TAVRIN_DATA", TAVRIN_PROGRAM_DIR, 1);
        CHeadlessBackend::Install();
        job = std::make_unique<CTopicPrintJob>();
        std::string error;
        if (!job->OpenBook(base.string() + ".dat", &error)) return Fail(error);
        if (!job->TopicText(key, &text)) return Fail("the largest topic cannot be read");
        return true;
    }
    ~Setup() {
        job.reset();
        CHeadlessBackend::Uninstall();
        std::error_code ignored;
        if (!dir.empty()) fs::remove_all(dir, ignored);
    }
    bool Fail(const std::string& why) {
        problem = why;
        return false;
    }
};

Setup* g_setup = nullptr;
double g_msPerPage = 0;
double g_msPaint = 0;
double g_msPrint = 0;

void PrintLargestTopicToPdf(benchmark::State& state) {
    PrintDestination destination;
    destination.kind = PrintDestination::Kind::PdfFile;
    destination.target = (g_setup->dir / "topic.pdf").string().c_str();
    int pages = 0;
    double total = 0;
    long rounds = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        std::string error;
        pages = g_setup->job->Print(g_setup->text, destination, &error);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        ++rounds;
        if (pages <= 0) {
            state.SkipWithError(("printing failed: " + error).c_str());
            return;
        }
    }
    state.counters["pages"] = pages;
    g_msPrint = rounds > 0 ? total / static_cast<double>(rounds) : 0;
    g_msPerPage = pages > 0 ? g_msPrint / pages : 0;
    state.counters["ms_per_page"] = g_msPerPage;
}

// The reference: the same text wrapped for the same width, every row
// painted as the topic window paints it, onto a memory context.
void PaintSameRowsOnScreen(benchmark::State& state) {
    CTextDrawer drawer;
    CTopicWnd layout;
    layout.SetDrawer(&drawer);
    layout.SetTopicText(g_setup->text.c_str());
    // 673 pixels of layout: the print width (the window's 5-pixel margin
    // and no scroll bar, the page being tall enough for every row).
    layout.RecalcLayout(678, 100000);
    const int height = layout.RowsHeight(0, layout.TotalRows());
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(678, height, 1, 32, nullptr);
    HBITMAP old = SelectObject(dc, bitmap);
    CDC cdc;
    cdc.Attach(dc);
    double total = 0;
    long rounds = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        layout.PaintRange(&cdc, 0, 0, 0, height);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        ++rounds;
    }
    cdc.Detach();
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    state.counters["rows"] = layout.TotalRows();
    g_msPaint = rounds > 0 ? total / static_cast<double>(rounds) : 0;
}

BENCHMARK(PaintSameRowsOnScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintLargestTopicToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    auto setup = std::make_unique<Setup>();
    if (!setup->Make()) {
        std::fprintf(stderr, "print_bench: %s\n", setup->problem.c_str());
        return 1;
    }
    g_setup = setup.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("largest topic %s: %zu bytes; print %.2f ms per job, %.2f ms per page (goal %.0f); screen paint %.3f ms; "
                "print / paint = %.1f\n",
                setup->key.c_str(), setup->text.size(), g_msPrint, g_msPerPage, kGoalMsPerPage, g_msPaint,
                g_msPaint > 0 ? g_msPrint / g_msPaint : 0.0);
    g_setup = nullptr;
    return 0;
}

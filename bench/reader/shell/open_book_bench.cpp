// Opening the large synthetic book (15,351 entries: the reader's limit) in
// the real main window on the headless screen until its table of contents
// is a painted tree (goal: under 50 ms).  The book is compiled once by
// tavrin-mkbook into a private folder; the reader starts the way the
// program does (resources, profile beside the program, last book reopened),
// then each round opens the book through the document and pumps until
// every window is painted.  Between rounds the book is closed and the list
// emptied, so each round starts from an empty content pane.
#include <db/binding.h>
#include <resources/tavrin_resources.h>
#include <shell/content_list.h>
#include <shell/profile.h>
#include <shell/tavrin_app.h>
#include <shell/tavrin_doc.h>
#include <shell/tavrin_frame.h>

#include <platform/framework/framework.h>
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

constexpr double kGoalMs = 50.0;

// The dialog layer's colour brush is deleted by a static destructor, which
// must run before the graphics layer's handle table goes: making a graphics
// object first orders the two statics that way.
const bool kGraphicsTablesFirst = [] { return DeleteObject(CreateSolidBrush(RGB(0, 0, 0))) != FALSE; }();

// The reader running on the headless screen with the synthetic book as
// its last book, so start-up opens it without asking.
class CReaderWithBook {
public:
    bool Start() {
        char pattern[] = "/tmp/tavrin-open-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return Fail("no private folder");
        m_dir = pattern;
        const fs::path base = m_dir / "synthetic";
        if (bench::RunQuietly({MKBOOK_TOOL, "--synthetic", (m_dir / "source").string(), base.string()}) != 0)
            return Fail("tavrin-mkbook --synthetic failed");
        m_strBook = base.string() + ".dat";

        // The font files lie in the program's folder of the build.
        setenv("TAVRIN_DATA", TAVRIN_PROGRAM_DIR, 1);
        m_pBackend = &CHeadlessBackend::Install();
        shell::SetProgramPathOverride((m_dir / "tavrin").string().c_str());
        RegisterTavrinResources();
        if (!WriteIniString("Settings", "LastBookName", m_strBook.c_str())) return Fail("profile not writable");

        m_app = std::make_unique<CTavrinApp>();
        if (!m_app->InitInstance()) return Fail("the reader did not start");
        m_pFrame = m_app->GetMainFrame();
        if (m_pFrame == nullptr || m_pFrame->GetTavrinDoc() == nullptr) return Fail("no main window or document");
        m_pBackend->PumpUntilIdle();
        if (List().GetCount() == 0) return Fail("start-up did not show the book's contents");
        Close();
        return true;
    }

    ~CReaderWithBook() {
        if (m_app != nullptr && m_app->m_pMainWnd != nullptr) m_app->m_pMainWnd->DestroyWindow();
        m_app.reset();
        if (m_pBackend != nullptr) {
            shell::SetProgramPathOverride(nullptr);
            CHeadlessBackend::Uninstall();
        }
        std::error_code ignored;
        if (!m_dir.empty()) fs::remove_all(m_dir, ignored);
    }

    // The timed part: the document opens the book and hands its table of
    // contents to the content list, and every window is painted.
    bool OpenAndPaint() {
        if (!m_pFrame->GetTavrinDoc()->OnOpenDocument(m_strBook.c_str())) return false;
        List().UpdateWindow();
        m_pBackend->PumpUntilIdle();
        return true;
    }

    // The book's files closed and the content pane empty and painted.
    void Close() {
        DbCloseBook();
        m_pFrame->m_wndSplitter.EmptyContent();
        m_pBackend->PumpUntilIdle();
    }

    CContentList& List() { return m_pFrame->m_wndSplitter.m_wndContent; }
    const std::string& Problem() const { return m_strProblem; }

private:
    bool Fail(const char* why) {
        m_strProblem = why;
        return false;
    }

    fs::path m_dir;
    std::string m_strBook;
    std::string m_strProblem;
    CHeadlessBackend* m_pBackend = nullptr;
    std::unique_ptr<CTavrinApp> m_app;
    CTavrinFrame* m_pFrame = nullptr;
};

CReaderWithBook* g_reader = nullptr;

// The last run's rounds, for the line against the goal.
struct Rounds {
    long count = 0;
    double totalMs = 0;
    double bestMs = 0;
};
Rounds g_rounds;

void OpenSyntheticBook(benchmark::State& state) {
    g_rounds = Rounds{};
    int rows = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        const bool opened = g_reader->OpenAndPaint();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        state.PauseTiming();
        rows = g_reader->List().GetCount();
        g_reader->Close();
        state.ResumeTiming();
        if (!opened || rows == 0) {
            state.SkipWithError("the book did not open to a filled list");
            break;
        }
        g_rounds.bestMs = g_rounds.count == 0 || ms < g_rounds.bestMs ? ms : g_rounds.bestMs;
        g_rounds.totalMs += ms;
        ++g_rounds.count;
    }
    state.counters["rows"] = rows;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int result = 0;
    {
        CReaderWithBook reader;
        if (!reader.Start()) {
            std::fprintf(stderr, "open_book_bench: %s\n", reader.Problem().c_str());
            result = 1;
        } else {
            g_reader = &reader;
            benchmark::RegisterBenchmark("OpenSyntheticBookToPaintedTree", OpenSyntheticBook)
                ->Unit(benchmark::kMillisecond);
            benchmark::RunSpecifiedBenchmarks();
            g_reader = nullptr;
            if (g_rounds.count > 0) {
                const double mean = g_rounds.totalMs / static_cast<double>(g_rounds.count);
                std::printf("open synthetic book to painted tree: mean %.2f ms, best %.2f ms over %ld rounds "
                            "(goal under %.0f ms: %s)\n",
                            mean, g_rounds.bestMs, g_rounds.count, kGoalMs, mean < kGoalMs ? "met" : "NOT met");
            }
        }
    }
    benchmark::Shutdown();
    return result;
}

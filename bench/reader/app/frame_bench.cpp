// The reader's main window repainted whole: the frame at 1024 x 768 on the
// sample book, with its toolbar, status bar, both title bars, the tree of
// contents and a topic shown; every window invalidated and painted, then
// the screen composed.  Goal: under 5 ms.
#include <resources/tavrin_resources.h>
#include <shell/profile.h>
#include <shell/tavrin_app.h>
#include <shell/tavrin_frame.h>

#include <platform/headless/headless_backend.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

const bool kGraphicsTablesFirst = [] { return DeleteObject(CreateSolidBrush(RGB(0, 0, 0))) != FALSE; }();

void BM_FrameFullRepaint(benchmark::State& state) {
    setenv("TAVRIN_DATA", TAVRIN_PROGRAM_DIR, 1);
    CHeadlessBackend& screen = CHeadlessBackend::Install();
    const fs::path dir = fs::temp_directory_path() / "tavrin-frame-bench";
    fs::remove_all(dir);
    fs::create_directories(dir);
    shell::SetProgramPathOverride((dir / "tavrin").string().c_str());
    WriteIniString("Settings", "LastBookName", TAVRIN_PROGRAM_DIR "/sample.dat");
    WriteIniString("Settings", "WindowSize", "0,0,1024,768");
    RegisterTavrinResources();
    {
        auto app = std::make_unique<CTavrinApp>();
        app->InitInstance();
        CTavrinFrame* frame = app->GetMainFrame();
        if (frame == nullptr || !app->m_bBookOpened) {
            state.SkipWithError("the sample book did not open");
        } else {
            // A topic in the right pane, so both panes have something to draw.
            CSplitView& split = frame->m_wndSplitter;
            split.m_wndContent.SetCurSel(1);
            split.ChooseSelectedEntry();
            screen.PumpUntilIdle();
            for (auto _ : state) {
                frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                benchmark::DoNotOptimize(screen.Compose());
            }
            frame->DestroyWindow();
        }
    }
    shell::SetProgramPathOverride(nullptr);
    CHeadlessBackend::Uninstall();
    fs::remove_all(dir);
}
BENCHMARK(BM_FrameFullRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

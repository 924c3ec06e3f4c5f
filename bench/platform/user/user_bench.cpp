// The user-interface layer's hot paths on the headless backend: message
// dispatch, and input to a repainted, composed 1024 x 768 screen, for a
// plain window and (when the demo is built) the demo program's frame.  The
// floor is a bare copy of one screen of pixels.
#include "goal_reporter.h"

#include <platform/headless/headless_backend.h>
#include <platform/user/input.h>
#include <platform/user/user.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#ifdef USER_BENCH_WITH_SDL
#include <platform/sdl/sdl_backend.h>

#include <SDL.h>
#include <cstdlib>
#endif

#ifdef USER_BENCH_WITH_DEMO
#include "demo_app.h"

#include <cstdio>
#include <memory>
#endif

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

LRESULT TrivialProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) return static_cast<LRESULT>(wParam + 1);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// A plain full-screen window whose click repaints its whole client area:
// a background and forty lines of text, as a page of the reader would.
LRESULT PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC hdc = BeginPaint(hwnd, &paint);
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(hdc, &client, GetStockBrush(WHITE_BRUSH));
        SetBkMode(hdc, TRANSPARENT);
        static const char kLine[] = "The quick brown fox jumps over the lazy dog, 0123456789 times.";
        for (int row = 0; row < 40; ++row)
            TextOut(hdc, 8, 4 + row * 18, kLine, static_cast<int>(sizeof(kLine) - 1));
        EndPaint(hwnd, &paint);
        return 0;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void RegisterOnce(const char* name, WNDPROC proc) {
    WNDCLASS existing;
    if (GetClassInfo(nullptr, name, &existing)) return;
    WNDCLASS wc;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClass(&wc);
}

// Delivers every queued message, paints last, as a message loop would.
void PumpUntilEmpty() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

CHeadlessBackend& Screen() {
    CHeadlessBackend& backend = CHeadlessBackend::Install();
    backend.SetScreenSize(kScreenWidth, kScreenHeight);
    return backend;
}

void BM_SendMessage(benchmark::State& state) {
    Screen();
    RegisterOnce("BenchTrivial", TrivialProc);
    HWND hwnd = CreateWindow("BenchTrivial", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    WPARAM value = 0;
    for (auto _ : state) {
        value = static_cast<WPARAM>(SendMessage(hwnd, WM_USER, value, 0));
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
    DestroyWindow(hwnd);
}

void BM_PostGetDispatch(benchmark::State& state) {
    Screen();
    RegisterOnce("BenchTrivial", TrivialProc);
    HWND hwnd = CreateWindow("BenchTrivial", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    PumpUntilEmpty();
    MSG msg;
    for (auto _ : state) {
        PostMessage(hwnd, WM_USER, 1, 0);
        GetMessage(&msg, nullptr, 0, 0);
        benchmark::DoNotOptimize(DispatchMessage(&msg));
    }
    state.SetItemsProcessed(state.iterations());
    DestroyWindow(hwnd);
}

// One click at the screen's middle, handled, repainted and composed.
void ClickAndCompose(CHeadlessBackend& backend) {
    const POINT middle{kScreenWidth / 2, kScreenHeight / 2};
    InjectMouseButton(MouseButton::Left, true, middle);
    InjectMouseButton(MouseButton::Left, false, middle);
    PumpUntilEmpty();
    benchmark::DoNotOptimize(backend.Compose().ColourRow(0));
}

void BM_ClickToScreenPlainWindow(benchmark::State& state) {
    CHeadlessBackend& backend = Screen();
    RegisterOnce("BenchPage", PageProc);
    HWND hwnd = CreateWindow("BenchPage", "", WS_POPUP | WS_VISIBLE, 0, 0, kScreenWidth, kScreenHeight, nullptr,
                             nullptr, nullptr, nullptr);
    PumpUntilEmpty();
    for (auto _ : state) ClickAndCompose(backend);
    state.SetItemsProcessed(state.iterations());
    DestroyWindow(hwnd);
    PumpUntilEmpty();
}

#ifdef USER_BENCH_WITH_DEMO
BOOL InvalidateChild(HWND child, LPARAM) {
    InvalidateRect(child, nullptr, TRUE);
    return TRUE;
}

// The demo program's frame (menu, toolbar, status bar, splitter, owner-drawn
// list, edit) at 1024 x 768, repainted whole: the frame and every child
// invalidated, the queue pumped until nothing waits, the screen composed.
void BM_FullRepaintDemoFrame(benchmark::State& state) {
    CHeadlessBackend& backend = Screen();
    char profile[] = "/tmp/user_bench_demo_XXXXXX";
    const int fd = mkstemp(profile);
    if (fd >= 0) close(fd);
    auto app = std::make_unique<CDemoApp>();
    app->SetProfileName(profile);
    if (!app->InitInstance() || app->GetMainFrame() == nullptr) {
        state.SkipWithError("the demo frame could not be made");
        std::remove(profile);
        return;
    }
    HWND frame = app->GetMainFrame()->GetSafeHwnd();
    MoveWindow(frame, 0, 0, kScreenWidth, kScreenHeight, TRUE);
    PumpUntilEmpty();
    for (auto _ : state) {
        RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        EnumChildWindows(frame, InvalidateChild, 0);
        PumpUntilEmpty();
        benchmark::DoNotOptimize(backend.Compose().ColourRow(0));
    }
    state.SetItemsProcessed(state.iterations());
    if (app->m_pMainWnd != nullptr) app->m_pMainWnd->DestroyWindow();
    PumpUntilEmpty();
    app.reset();
    std::remove(profile);
}
#endif

#ifdef USER_BENCH_WITH_SDL
// The same click on the desktop backend, with SDL's dummy video driver: the
// desktop's events translated, the page repainted, and the pixels blitted
// into the desktop window's framebuffer and pushed.
void BM_ClickToDesktopPlainWindow(benchmark::State& state) {
    CHeadlessBackend::Uninstall();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("TAVRIN_SCALE", "1", 1);
    if (!InstallSdlBackend()) {
        state.SkipWithError("SDL's dummy driver could not be opened");
        return;
    }
    RegisterOnce("BenchPage", PageProc);
    HWND hwnd = CreateWindow("BenchPage", "", WS_POPUP | WS_VISIBLE, 0, 0, kScreenWidth, kScreenHeight, nullptr,
                             nullptr, nullptr, nullptr);
    PumpUntilEmpty();
    SDL_Event event;
    SDL_zero(event);
    event.button.windowID = SdlWindowId(hwnd);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.clicks = 1;
    event.button.x = kScreenWidth / 2;
    event.button.y = kScreenHeight / 2;
    for (auto _ : state) {
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.state = SDL_PRESSED;
        SDL_PushEvent(&event);
        event.type = SDL_MOUSEBUTTONUP;
        event.button.state = SDL_RELEASED;
        SDL_PushEvent(&event);
        GetWindowBackend()->WaitForInput(0);  // translates the events
        PumpUntilEmpty();
        GetWindowBackend()->WaitForInput(0);  // pushes the repainted pixels
    }
    state.SetItemsProcessed(state.iterations());
    DestroyWindow(hwnd);
    PumpUntilEmpty();
    UninstallSdlBackend();
}
#endif

// The floor: copying one screen of 32-bit pixels.
void BM_CopyScreenFloor(benchmark::State& state) {
    std::vector<uint32_t> from(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0x00FFFFFFu);
    std::vector<uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RegisterBenchmark("SendMessage", BM_SendMessage);
    benchmark::RegisterBenchmark("PostGetDispatch", BM_PostGetDispatch);
    benchmark::RegisterBenchmark("ClickToScreen/plain", BM_ClickToScreenPlainWindow)->Unit(benchmark::kMicrosecond);
    std::vector<bench::GoalLine> pairs{{"ClickToScreen/plain", "CopyScreen/floor", 16.0}};
#ifdef USER_BENCH_WITH_DEMO
    benchmark::RegisterBenchmark("FullRepaint/demo", BM_FullRepaintDemoFrame)->Unit(benchmark::kMicrosecond);
    pairs.push_back({"FullRepaint/demo", "CopyScreen/floor", 16.0});
#endif
#ifdef USER_BENCH_WITH_SDL
    // Last: it leaves the headless backend for the desktop one.
    benchmark::RegisterBenchmark("ClickToDesktop/plain", BM_ClickToDesktopPlainWindow)->Unit(benchmark::kMicrosecond);
    pairs.push_back({"ClickToDesktop/plain", "CopyScreen/floor", 16.0});
#endif
    benchmark::RegisterBenchmark("CopyScreen/floor", BM_CopyScreenFloor)->Unit(benchmark::kMicrosecond);
    bench::GoalReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                       : benchmark::ConsoleReporter::OO_Tabular,
                                 std::move(pairs),
                                 "The floor copies one 1024 x 768 screen of pixels; the goal is one frame at 60 Hz.");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    CHeadlessBackend::Uninstall();
    return 0;
}

// A cold start of the real reader on a private X display (Xvfb), beside a
// minimal SDL program that opens a window of the same size and paints it,
// in the same run.  Each round starts the program afresh and watches the
// screen: the time is from the start until the screen last changed before
// it stayed still for a while (the final painted window), and the peak
// memory (VmHWM) is read from the running program then.  Goals: the
// reader's cold start on the sample book under 2 x the minimal program's,
// and its peak memory with the large synthetic book open under 30 MB.
// Skipped when Xvfb is not installed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// How long the screen must stay unchanged for the window to count as
// final, and the longest a start may take.
constexpr auto kStill = std::chrono::milliseconds(400);
constexpr auto kLongest = std::chrono::seconds(15);

bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string all = path;
    size_t start = 0;
    while (start <= all.size()) {
        const size_t end = std::min(all.find(':', start), all.size());
        const fs::path candidate = fs::path(all.substr(start, end - start)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env, int keepFd = -1) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
        // Quiet children: their output would garble the benchmark's table.
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keepFd) ::close(fd);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// The private display, started once for the whole run.
struct PrivateDisplay {
    pid_t server = -1;
    ::Display* x = nullptr;
    std::string name;

    bool Start() {
        if (!OnPath("Xvfb")) return false;
        int fds[2];
        if (::pipe(fds) != 0) return false;
        // Xvfb picks a free display itself and writes its number.
        server = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                       {}, fds[1]);
        ::close(fds[1]);
        char number[32] = {};
        ssize_t got = 0;
        for (size_t at = 0; at + 1 < sizeof number; at += static_cast<size_t>(got)) {
            got = ::read(fds[0], number + at, sizeof number - 1 - at);
            if (got <= 0 || std::strchr(number, '\n') != nullptr) break;
        }
        ::close(fds[0]);
        if (number[0] == '\0') return false;
        name = ":" + std::to_string(std::atoi(number));
        x = XOpenDisplay(name.c_str());
        return x != nullptr;
    }
    ~PrivateDisplay() {
        if (x != nullptr) XCloseDisplay(x);
        Stop(server);
    }

    // A fingerprint of what the screen shows.
    uint64_t Screen() {
        const Window root = DefaultRootWindow(x);
        XWindowAttributes attributes;
        XGetWindowAttributes(x, root, &attributes);
        XImage* image = XGetImage(x, root, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image == nullptr) return 0;
        uint64_t hash = 1469598103934665603ull;
        const size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(image->height);
        for (size_t i = 0; i + 8 <= bytes; i += 8) {
            uint64_t word;
            std::memcpy(&word, image->data + i, 8);
            hash = (hash ^ word) * 1099511628211ull;
        }
        XDestroyImage(image);
        return hash;
    }
};

PrivateDisplay* g_display = nullptr;

long PeakKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

struct Round {
    double seconds = -1;  // start to the last change of the screen
    long peakKiB = -1;
};

// One cold start: the program until its window stays unchanged, then ended.
Round StartOnce(const std::vector<std::string>& argv, std::map<std::string, std::string> env) {
    PrivateDisplay& d = *g_display;
    const uint64_t empty = d.Screen();
    env["DISPLAY"] = d.name;
    env["SDL_VIDEODRIVER"] = "x11";
    const Clock::time_point started = Clock::now();
    const pid_t pid = Spawn(argv, env);
    Round round;
    uint64_t last = empty;
    Clock::time_point changed = started;
    bool shown = false;
    for (;;) {
        const uint64_t now = d.Screen();
        const Clock::time_point at = Clock::now();
        if (now != last) {
            last = now;
            changed = at;
            shown = now != empty;
        }
        if (shown && at - changed >= kStill) break;
        if (at - started > kLongest) break;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return round;  // died
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (shown) {
        round.seconds = std::chrono::duration<double>(changed - started).count();
        round.peakKiB = PeakKiB(pid);
    }
    Stop(pid);
    // The next round starts from the empty screen again.
    for (auto until = Clock::now() + std::chrono::seconds(3); Clock::now() < until && d.Screen() != empty;)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return round;
}

// The reader as installed, with a profile of its own beside a copy of it.
struct ReaderCopy {
    fs::path dir;
    fs::path program;
    std::string synthetic;

    bool Make() {
        dir = fs::temp_directory_path() / ("tavrin-startup-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        program = dir / "tavrin";
        std::error_code error;
        fs::copy_file(TAVRIN_PROGRAM_DIR "/tavrin", program, error);
        if (error) return false;
        const std::string base = (dir / "synthetic").string();
        const pid_t pid = Spawn({MKBOOK_TOOL, "--synthetic", (dir / "synthetic-src").string(), base}, {});
        int status = 0;
        ::waitpid(pid, &status, 0);
        synthetic = base + ".dat";
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    void UseBook(const std::string& book) const {
        std::ofstream profile(dir / "tavrin.ini", std::ios::trunc);
        profile << "[Settings]\nLastBookName=" << book << "\nWindowSize=0,0,1024,614\nContentWidth=253\n";
    }
    ~ReaderCopy() {
        std::error_code error;
        if (!dir.empty()) fs::remove_all(dir, error);
    }
};

ReaderCopy* g_reader = nullptr;

// Means of each kind of start, for the ratios printed at the end.
std::map<std::string, Round> g_means;

void Measure(benchmark::State& state, const std::string& kind, const std::vector<std::string>& argv,
             const std::map<std::string, std::string>& env) {
    if (g_display == nullptr) {
        state.SkipWithError("Xvfb is not installed or did not start");
        return;
    }
    double seconds = 0;
    double peak = 0;
    long rounds = 0;
    for (auto _ : state) {
        const Round round = StartOnce(argv, env);
        if (round.seconds < 0) {
            state.SkipWithError("the program showed nothing, or died");
            return;
        }
        state.SetIterationTime(round.seconds);
        seconds += round.seconds;
        peak += static_cast<double>(round.peakKiB);
        ++rounds;
    }
    state.counters["peak_MB"] = peak / static_cast<double>(rounds) / 1024.0;
    g_means[kind] = Round{seconds / static_cast<double>(rounds), static_cast<long>(peak / static_cast<double>(rounds))};
}

void BM_ColdStart_MinimalSdl(benchmark::State& state) { Measure(state, "minimal", {MINIMAL_SDL_WINDOW}, {}); }

void BM_ColdStart_ReaderSampleBook(benchmark::State& state) {
    if (g_reader == nullptr) return state.SkipWithError("the reader could not be prepared");
    g_reader->UseBook(TAVRIN_PROGRAM_DIR "/sample.dat");
    Measure(state, "sample", {g_reader->program.string()}, {{"TAVRIN_DATA", TAVRIN_PROGRAM_DIR}});
}

void BM_ColdStart_ReaderSyntheticBook(benchmark::State& state) {
    if (g_reader == nullptr) return state.SkipWithError("the reader could not be prepared");
    g_reader->UseBook(g_reader->synthetic);
    Measure(state, "synthetic", {g_reader->program.string()}, {{"TAVRIN_DATA", TAVRIN_PROGRAM_DIR}});
}

BENCHMARK(BM_ColdStart_MinimalSdl)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStart_ReaderSampleBook)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStart_ReaderSyntheticBook)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    PrivateDisplay display;
    if (display.Start()) g_display = &display;
    ReaderCopy reader;
    if (g_display != nullptr && reader.Make()) g_reader = &reader;
    benchmark::RunSpecifiedBenchmarks();
    const auto minimal = g_means.find("minimal");
    const auto sample = g_means.find("sample");
    const auto synthetic = g_means.find("synthetic");
    if (minimal != g_means.end() && sample != g_means.end())
        std::printf("cold start, sample book: reader / minimal SDL program = %.2f (goal: under 2)\n",
                    sample->second.seconds / minimal->second.seconds);
    if (synthetic != g_means.end())
        std::printf("peak memory, synthetic book open: %.1f MB (goal: under 30), %.2f x the minimal program's\n",
                    static_cast<double>(synthetic->second.peakKiB) / 1024.0,
                    minimal != g_means.end() ? static_cast<double>(synthetic->second.peakKiB) /
                                                   static_cast<double>(minimal->second.peakKiB)
                                             : 0.0);
    benchmark::Shutdown();
    g_display = nullptr;
    g_reader = nullptr;
    return 0;
}

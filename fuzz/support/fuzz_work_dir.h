// The private scratch folder of a fuzz target that works on real files, and
// the check that stops a run when an invariant breaks.
#ifndef FUZZ_SUPPORT_FUZZ_WORK_DIR_H
#define FUZZ_SUPPORT_FUZZ_WORK_DIR_H

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz_support {

// Stops the run so that libFuzzer keeps the input.
inline void Check(bool condition) {
    if (!condition) std::abort();
}

// "<temp>/tavrin-fuzz-<name>-<pid>", made on the first call and removed at
// exit.  libFuzzer may end a process without running exit handlers, so the
// folders of earlier runs whose process is gone are removed first.
inline const std::filesystem::path& WorkDirectory(const char* name) {
    namespace fs = std::filesystem;
    static const fs::path dir = [name] {
        const std::string prefix = std::string("tavrin-fuzz-") + name + "-";
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(), error)) {
            const std::string leaf = entry.path().filename().string();
            if (leaf.compare(0, prefix.size(), prefix) != 0) continue;
            const long pid = std::strtol(leaf.c_str() + prefix.size(), nullptr, 10);
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), error);
        }
        fs::path d = fs::temp_directory_path() / (prefix + std::to_string(::getpid()));
        fs::create_directories(d);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(dir, ignored);
        });
        return d;
    }();
    return dir;
}

}  // namespace fuzz_support

#endif

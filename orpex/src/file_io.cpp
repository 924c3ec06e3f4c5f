// The engine's only way to the operating system: a table of file calls.
// The built-in table uses POSIX; a platform layer or a test installs its own.
#include "engine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

int PosixOpen(const char* name) { return ::open(name, O_RDWR | O_CLOEXEC); }
int PosixCreate(const char* name) { return ::open(name, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); }
int PosixClose(int h) { return ::close(h); }
int64_t PosixSize(int h) {
    struct stat st {};
    if (::fstat(h, &st) != 0) return -1;
    return st.st_size;
}

// One positioned call per transfer; retries short transfers the kernel may
// split, so a short count means end of file or a real failure.
int32_t PosixReadAt(int h, int64_t offset, void* buffer, uint32_t length) {
    auto* p = static_cast<char*>(buffer);
    uint32_t done = 0;
    while (done < length) {
        ssize_t r = ::pread(h, p + done, length - done, offset + done);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) break;
        done += static_cast<uint32_t>(r);
    }
    return static_cast<int32_t>(done);
}

int32_t PosixWriteAt(int h, int64_t offset, const void* buffer, uint32_t length) {
    const auto* p = static_cast<const char*>(buffer);
    uint32_t done = 0;
    while (done < length) {
        ssize_t r = ::pwrite(h, p + done, length - done, offset + done);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return done ? static_cast<int32_t>(done) : -1;
        done += static_cast<uint32_t>(r);
    }
    return static_cast<int32_t>(done);
}

int PosixRemove(const char* name) { return ::unlink(name); }

constexpr orpex_file_api kPosix = {PosixOpen, PosixCreate, PosixClose, PosixSize,
                                   PosixReadAt, PosixWriteAt, PosixRemove};
orpex_file_api g_api = kPosix;

}  // namespace

namespace orpex {
const orpex_file_api& FileApi() { return g_api; }
}  // namespace orpex

extern "C" ORPEX_API void orpex_set_file_api(const orpex_file_api* api) {
    if (api && api->open_rw && api->create_rw && api->close && api->size && api->read_at && api->write_at &&
        api->remove)
        g_api = *api;
    else
        g_api = kPosix;
}

// Choosing and checking the per-user socket folder.
#include "runtime_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace remote_folder {

Opened OpenRuntimeFolder() {
    Opened result;
    if (const char* chosen = std::getenv("TAVRIN_RUNTIME_DIR")) {
        if (chosen[0] == '\0') return result;  // off
        result.path = chosen;
    } else if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg != nullptr && xdg[0] == '/') {
        result.path = std::string(xdg) + "/tavrin";
    } else {
        result.path = "/tmp/tavrin-" + std::to_string(geteuid());
    }
    result.state = Opened::State::Refused;
    if (mkdir(result.path.c_str(), 0700) != 0 && errno != EEXIST) {
        result.problem = std::string("cannot create it: ") + std::strerror(errno);
        return result;
    }
    // O_NOFOLLOW refuses a symbolic link in the last step; the checks below
    // run on what was opened, so nothing can be swapped in between.
    const int fd = open(result.path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        result.problem = errno == ELOOP || errno == ENOTDIR ? "it is not a plain folder (a symbolic link?)"
                                                            : std::string("cannot open it: ") + std::strerror(errno);
        return result;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode)) {
        result.problem = "it is not a folder";
    } else if (info.st_uid != geteuid()) {
        result.problem = "it belongs to another user";
    } else if ((info.st_mode & 077) != 0) {
        result.problem = "others may use it (its mode must be 0700)";
    } else {
        result.state = Opened::State::Ready;
        result.fd = fd;
        return result;
    }
    close(fd);
    return result;
}

}  // namespace remote_folder

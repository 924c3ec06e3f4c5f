#include "help_viewer.h"

#include <platform/kernel/process.h>

namespace platform::framework {

std::string DesktopViewerCommandLine(const char* path) {
    // Quoted for the splitting rules: 2n backslashes before a quote become
    // n, 2n+1 become n and a literal quote.
    std::string line = "xdg-open \"";
    size_t backslashes = 0;
    for (const char* p = path != nullptr ? path : ""; *p != '\0'; ++p) {
        if (*p == '\\') {
            ++backslashes;
            continue;
        }
        if (*p == '"') {
            line.append(backslashes * 2 + 1, '\\');
        } else {
            line.append(backslashes, '\\');
        }
        backslashes = 0;
        line += *p;
    }
    line.append(backslashes * 2, '\\');
    line += '"';
    return line;
}

bool StartDesktopViewer(const char* path) {
    return WinExec(DesktopViewerCommandLine(path).c_str(), SW_SHOWNORMAL) > 31;
}

}  // namespace platform::framework

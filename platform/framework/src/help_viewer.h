// Starting the desktop's viewer for a file.  Kept apart from the window
// code: the process functions come from the kernel layer, whose show codes
// would clash with the user layer's in one translation unit.
#ifndef PLATFORM_FRAMEWORK_HELP_VIEWER_H
#define PLATFORM_FRAMEWORK_HELP_VIEWER_H

#include <string>

namespace platform::framework {

// Starts "xdg-open" with the path as one argument (no shell); false when it
// could not be started.
bool StartDesktopViewer(const char* path);

// The command line that does it, quoted so that the kernel's splitting
// gives back the path unchanged.
std::string DesktopViewerCommandLine(const char* path);

}  // namespace platform::framework

#endif

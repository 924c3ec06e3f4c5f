#include <platform/backend_select/backend_select.h>

#if TAVRIN_HAVE_SDL
#include <platform/sdl/sdl_backend.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool InstallBackendFromEnvironment(const char* programName,
                                   const std::function<void(CHeadlessBackend&)>& headlessScript) {
    const char* backend = std::getenv("TAVRIN_BACKEND");
    if (backend == nullptr || std::strcmp(backend, "headless") != 0) {
#if TAVRIN_HAVE_SDL
        if (InstallSdlBackend()) return true;
        std::fprintf(stderr, "%s: no display; set TAVRIN_BACKEND=headless to run without one\n", programName);
        return false;
#else
        std::fprintf(stderr, "%s: built without the desktop backend; running headless\n", programName);
#endif
    }
    CHeadlessBackend& screen = CHeadlessBackend::Install();
    if (headlessScript) headlessScript(screen);
    return true;
}

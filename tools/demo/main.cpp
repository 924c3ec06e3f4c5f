// tavrin-demo: runs the platform demo on the desktop (SDL) or, with
// TAVRIN_BACKEND=headless, on the invisible screen of the tests.  Without a
// display nobody can use the program, so the headless run shows the window
// once, saves a picture of the screen to $TAVRIN_DEMO_SNAPSHOT when that is
// set, and ends.
#include "demo_app.h"

#include <platform/headless/headless_backend.h>
#if __has_include(<platform/sdl/sdl_backend.h>)
#include <platform/sdl/sdl_backend.h>
#define DEMO_HAS_SDL 1
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void InstallHeadless() {
    CHeadlessBackend& screen = CHeadlessBackend::Install();
    // A message first: after it the idle-time updates (the clock) run and
    // are painted before the picture is taken.
    screen.Run([] {
        if (CWnd* frame = AfxGetMainWnd()) frame->PostMessage(WM_NULL);
    });
    screen.Run([&screen] {
        const char* snapshot = std::getenv("TAVRIN_DEMO_SNAPSHOT");
        if (snapshot != nullptr && snapshot[0] != '\0' && !screen.SaveSnapshot(snapshot))
            std::fprintf(stderr, "tavrin-demo: cannot write %s\n", snapshot);
        if (CWnd* frame = AfxGetMainWnd()) frame->PostMessage(WM_CLOSE);
    });
}

}  // namespace

int main() {
    const char* backend = std::getenv("TAVRIN_BACKEND");
    if (backend != nullptr && std::strcmp(backend, "headless") == 0) {
        InstallHeadless();
    } else {
#ifdef DEMO_HAS_SDL
        if (!InstallSdlBackend()) {
            std::fprintf(stderr, "tavrin-demo: no display; set TAVRIN_BACKEND=headless to run without one\n");
            return 1;
        }
#else
        std::fprintf(stderr, "tavrin-demo: built without the desktop backend; running headless\n");
        InstallHeadless();
#endif
    }
    CDemoApp app;
    return AfxWinMain();
}

// tavrin: the reader.  It runs on the desktop (SDL) or, with
// TAVRIN_BACKEND=headless, on the invisible screen of the tests.  Without a
// display nobody can use the program, so the headless run shows the main
// window once, saves a picture of the screen to $TAVRIN_SNAPSHOT when that
// is set, and ends.
#include <resources/tavrin_resources.h>
#include <shell/tavrin_app.h>

#include <platform/headless/headless_backend.h>
#if __has_include(<platform/sdl/sdl_backend.h>)
#include <platform/sdl/sdl_backend.h>
#define TAVRIN_HAS_SDL 1
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Any dialog still open (the file-open dialog of a first start) is
// cancelled, then the screen is taken and the main window closed.
void InstallHeadless() {
    CHeadlessBackend& screen = CHeadlessBackend::Install();
    screen.Run([] {
        CWnd* frame = AfxGetMainWnd();
        HWND active = GetActiveWindow();
        if (frame != nullptr && active != nullptr && active != frame->m_hWnd)
            PostMessage(active, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    screen.Run([] {
        if (CWnd* frame = AfxGetMainWnd()) frame->PostMessage(WM_NULL);
    });
    screen.Run([&screen] {
        const char* snapshot = std::getenv("TAVRIN_SNAPSHOT");
        if (snapshot != nullptr && snapshot[0] != '\0' && !screen.SaveSnapshot(snapshot))
            std::fprintf(stderr, "tavrin: cannot write %s\n", snapshot);
        if (CWnd* frame = AfxGetMainWnd()) frame->PostMessage(WM_CLOSE);
    });
}

}  // namespace

int main() {
    const char* backend = std::getenv("TAVRIN_BACKEND");
    if (backend != nullptr && std::strcmp(backend, "headless") == 0) {
        InstallHeadless();
    } else {
#ifdef TAVRIN_HAS_SDL
        if (!InstallSdlBackend()) {
            std::fprintf(stderr, "tavrin: no display; set TAVRIN_BACKEND=headless to run without one\n");
            return 1;
        }
#else
        std::fprintf(stderr, "tavrin: built without the desktop backend; running headless\n");
        InstallHeadless();
#endif
    }
    RegisterTavrinResources();
    CTavrinApp app;
    return AfxWinMain();
}

// tavrin-demo: runs the platform demo on the desktop (SDL) or, with
// TAVRIN_BACKEND=headless, on the invisible screen of the tests.  Without a
// display nobody can use the program, so the headless run shows the window
// once, saves a picture of the screen to $TAVRIN_DEMO_SNAPSHOT when that is
// set, and ends.
#include "demo_app.h"

#include <platform/backend_select/backend_select.h>

#include <cstdio>
#include <cstdlib>

namespace {

void ScriptHeadlessRun(CHeadlessBackend& screen) {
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
    if (!InstallBackendFromEnvironment("tavrin-demo", ScriptHeadlessRun)) return 1;
    CDemoApp app;
    return AfxWinMain();
}

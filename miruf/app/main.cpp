// miruf: the companion dictionary of the reader.  It runs on the desktop
// (SDL) or, with TAVRIN_BACKEND=headless, on the invisible screen of the
// tests; the headless run shows the window once, looks up
// $MIRUF_LOOKUP when that is set, saves a picture of the screen to
// $MIRUF_SNAPSHOT when that is set, and ends; with $MIRUF_SERVE set it
// stays and answers the messages of other programs until it is ended.
#include "app/miruf_app.h"

#include <platform/backend_select/backend_select.h>

#include <cstdio>
#include <cstdlib>

namespace {

void ScriptHeadlessRun(CHeadlessBackend& screen) {
    screen.Run([] {
        const char* text = std::getenv("MIRUF_LOOKUP");
        if (auto* frame = dynamic_cast<CMirufFrame*>(AfxGetMainWnd()); frame != nullptr && text != nullptr)
            frame->ShowLookup(text, true);
        if (CWnd* frame = AfxGetMainWnd()) frame->PostMessage(WM_NULL);
    });
    const char* serve = std::getenv("MIRUF_SERVE");
    if (serve != nullptr && serve[0] != '\0') return;
    screen.Run([&screen] {
        const char* snapshot = std::getenv("MIRUF_SNAPSHOT");
        if (snapshot != nullptr && snapshot[0] != '\0' && !screen.SaveSnapshot(snapshot))
            std::fprintf(stderr, "miruf: cannot write %s\n", snapshot);
        if (CWnd* frame = AfxGetMainWnd()) frame->PostMessage(WM_CLOSE);
    });
}

}  // namespace

int main(int argc, char**) {
    if (argc > 1) {
        std::fprintf(stderr, "usage: miruf\n");
        return 2;
    }
    if (!InstallBackendFromEnvironment("miruf", ScriptHeadlessRun)) return 1;
    CMirufApp app;
    return AfxWinMain();
}

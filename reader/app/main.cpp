// tavrin: the reader.  It runs on the desktop (SDL) or, with
// TAVRIN_BACKEND=headless, on the invisible screen of the tests.  Without a
// display nobody can use the program, so the headless run shows the main
// window once, saves a picture of the screen to $TAVRIN_SNAPSHOT when that
// is set, and ends.
//
// "tavrin FILE.dat" opens that book instead of the last one, which is how
// the desktop entry beside this file lets a file manager open books.
// "tavrin --print-pdf OUT.pdf BOOK.dat KEY" and "tavrin --print BOOK.dat
// KEY" print one topic without a window (print_command.h).
#include "print_command.h"

#include <resources/tavrin_resources.h>
#include <shell/tavrin_app.h>
#include <shell/tavrin_doc.h>

#include <platform/backend_select/backend_select.h>
#include <platform/kernel/text_encoding.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Any dialog still open (a message about the last book, then the file-open
// dialog of a start without one) is cancelled, then the screen is taken and
// the main window closed.
void ScriptHeadlessRun(CHeadlessBackend& screen) {
    for (int dialog = 0; dialog < 2; ++dialog) {
        screen.Run([] {
            CWnd* frame = AfxGetMainWnd();
            HWND active = GetActiveWindow();
            if (active != nullptr && (frame == nullptr || active != frame->m_hWnd))
                PostMessage(active, WM_KEYDOWN, VK_ESCAPE, 0);
        });
    }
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

int main(int argc, char** argv) {
    if (IsPrintCommand(argc, argv)) return RunPrintCommand(argc, argv);
    if (argc > 2) {
        std::fprintf(stderr, "usage: tavrin [BOOK.dat]\n       tavrin --print-pdf OUT.pdf BOOK.dat KEY\n       tavrin --print BOOK.dat KEY\n");
        return 2;
    }
    if (!InstallBackendFromEnvironment("tavrin", ScriptHeadlessRun)) return 1;
    // The book is handed over as the user typed it, in the program's own
    // text (the shell gives UTF-8); the open reports it by that name when it
    // cannot be opened.
    if (argc == 2 && argv[1][0] != '\0')
        CTavrinDoc::SetStartupBook(platform::kernel::TextFromOsPath(argv[1]).c_str());
    RegisterTavrinResources();
    CTavrinApp app;
    return AfxWinMain();
}

// The demo program of our platform: a small document/view application
// that uses every piece the reader needs (frame, menu, accelerators,
// toolbar, status bar, splitter, owner-drawn list, edit, dialogs, message
// boxes, the file dialog, recent files).  The classes live in the library
// tavrin_demo_app so that the end-to-end tests drive the same code.
#ifndef TOOLS_DEMO_DEMO_APP_H
#define TOOLS_DEMO_DEMO_APP_H

#include "demo_frame.h"

#include <platform/framework/framework.h>

class CDemoApp : public CWinApp {
public:
    CDemoApp();
    // Registers the resources, the document template and opens the frame
    // with a new document; FALSE when the frame could not be made.
    BOOL InitInstance() override;
    CDemoFrame* GetMainFrame() const;

protected:
    afx_msg void OnAppAbout();
    DECLARE_MESSAGE_MAP()
};

#endif

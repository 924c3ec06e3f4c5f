/*
 * Starts the demo by registering its resources, tying document, frame and view together in one
 * template and opening a new document, and serves the About command.
 */
#include "demo_app.h"

#include "demo_document.h"
#include "demo_ids.h"
#include "demo_resources.h"
#include "demo_views.h"

using namespace demo;

BEGIN_MESSAGE_MAP(CDemoApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
END_MESSAGE_MAP()

CDemoApp::CDemoApp() : CWinApp("TAVRIN Demo") {}

BOOL CDemoApp::InitInstance() {
    // Must come before the template, which refers to the menu, strings and toolbar strip by
    // kIdMainFrame.
    RegisterDemoResources();
    InitNames("TAVRIN Demo");
    SetDialogBkColor();
    LoadStdProfileSettings(4);
    AddDocTemplate(new CSingleDocTemplate(kIdMainFrame, RUNTIME_CLASS(CDemoDoc), RUNTIME_CLASS(CDemoFrame),
                                          RUNTIME_CLASS(CNotesView)));
    OnFileNew();
    return GetMainFrame() != nullptr;
}

CDemoFrame* CDemoApp::GetMainFrame() const { return dynamic_cast<CDemoFrame*>(m_pMainWnd); }

void CDemoApp::OnAppAbout() {
    CDialog about(kIdAboutDialog, m_pMainWnd);
    about.DoModal();
}

/*
 * Builds and tears down a complete small program on the headless backend for each test. SetUp
 * installs the backend, registers the strings, menu and accelerators, and then lets the file-new
 * command create document, frame and view from the template. The message maps send the test
 * commands to handlers that append to one shared log, which the tests compare with the expected
 * route. Resources must be registered before the template and its windows are made, because these
 * look them up by kDocResource.
 */
#include "app_fixture.h"

#include <test_dir.h>

namespace app_test {

// The one log lives as long as the process, so SetUp has to clear it or entries would leak from
// one test into the next.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// ---- Document ---------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTestDoc, CDocument)

BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
    ON_COMMAND(kCmdAll, OnAll)
    ON_COMMAND(kCmdDocFrameApp, OnDocFrameApp)
END_MESSAGE_MAP()

BOOL CTestDoc::OnOpenDocument(LPCSTR lpszPathName) {
    // The search is case-sensitive and covers the whole path, folders included. Refusing before
    // the counter means m_nOpened leaves out refused paths.
    if (std::string(lpszPathName).find("bad") != std::string::npos) return FALSE;
    ++m_nOpened;
    return CDocument::OnOpenDocument(lpszPathName);
}

// ---- View -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTestView, CView)

BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND(kCmdAll, OnAll)
    ON_COMMAND(kCmdGreyed, OnGreyed)
    ON_UPDATE_COMMAND_UI(kCmdGreyed, OnUpdateGreyed)
    ON_COMMAND(kCmdChecked, OnChecked)
    ON_UPDATE_COMMAND_UI(kCmdChecked, OnUpdateChecked)
    ON_COMMAND(kCmdRetitled, OnRetitled)
    ON_UPDATE_COMMAND_UI(kCmdRetitled, OnUpdateRetitled)
END_MESSAGE_MAP()

void CTestView::OnDraw(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, RGB(255, 255, 255));
}

// ---- Frame ------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(kCmdAll, OnAll)
    ON_COMMAND(kCmdDocFrameApp, OnDocFrameApp)
    ON_COMMAND(kCmdFrameApp, OnFrameApp)
END_MESSAGE_MAP()

int CTestFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // The base class has to succeed first; returning -1 from here makes the creation of the frame
    // fail.
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // The status bar id is what ties this plain window to the framework's prompts and to the
    // Status Bar menu item.
    if (!m_wndMessageBar.Create(nullptr, "", WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, CRect(0, 0, 100, kBarHeight), this,
                                AFX_IDW_STATUS_BAR))
        return -1;
    return 0;
}

// ---- Application ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(kCmdAll, OnAll)
    ON_COMMAND(kCmdDocFrameApp, OnDocFrameApp)
    ON_COMMAND(kCmdFrameApp, OnFrameApp)
    ON_COMMAND(kCmdAppOnly, OnAppOnly)
END_MESSAGE_MAP()

// ---- Resources --------------------------------------------------------------------

void RegisterTestResources() {
    RegisterStringResource(AFX_IDS_APP_TITLE, "Test Application");
    // The fields are split by newlines: window title, document name, file-new name, filter name
    // and filter extension. The second is empty, so a new document is called Untitled.
    RegisterStringResource(kDocResource, "Test Frame\n\nTest Document\nTest Files (*.tst)\n.tst");
    // The part before the newline is the prompt for the message bar, the part after it the short
    // tip. kCmdFrameApp has no string, and a routing test expects an empty prompt for it.
    RegisterStringResource(kCmdAll, "Run everywhere\nEverywhere");
    RegisterStringResource(kCmdDocFrameApp, "Run in the document");
    RegisterStringResource(ID_FILE_OPEN, "Open a document\nOpen");
    MenuTemplateItem file{"&File", 0, 0, {}};
    file.children = {
        {"&Open...", ID_FILE_OPEN, 0, {}},
        {"", 0, MF_SEPARATOR, {}},
        {"Recent File", ID_FILE_MRU_FILE1, 0, {}},
        {"", 0, MF_SEPARATOR, {}},
        {"E&xit", ID_APP_EXIT, 0, {}},
    };
    MenuTemplateItem commands{"&Commands", 0, 0, {}};
    commands.children = {
        {"&Everywhere\tCtrl+K", kCmdAll, 0, {}},
        {"&Document", kCmdDocFrameApp, 0, {}},
        {"&Frame", kCmdFrameApp, 0, {}},
        {"&Application", kCmdAppOnly, 0, {}},
        {"&Greyed\tF5", kCmdGreyed, 0, {}},
        {"&Checked", kCmdChecked, 0, {}},
        {"&Unhandled", kCmdUnhandled, 0, {}},
        {"&Retitled", kCmdRetitled, 0, {}},
    };
    MenuTemplateItem view{"&View", 0, 0, {}};
    view.children = {{"&Status Bar", ID_VIEW_STATUS_BAR, 0, {}}};
    // The order matters: tests fetch the popups by position, 0 for File, 1 for Commands and 2 for
    // View, and open items by their mnemonics.
    RegisterMenuResource(kDocResource, {file, commands, view});
    RegisterAcceleratorResource(kDocResource, {
                                                  {FVIRTKEY | FCONTROL, 'K', static_cast<WORD>(kCmdAll)},
                                                  {FVIRTKEY, VK_F5, static_cast<WORD>(kCmdGreyed)},
                                                  {FVIRTKEY, VK_F6, static_cast<WORD>(kCmdAppOnly)},
                                              });
}

// ---- Fixture ----------------------------------------------------------------------

void AppTest::SetUp() {
    m_hb = &CHeadlessBackend::Install();
    RegisterTestResources();
    Log().clear();
    m_app = std::make_unique<CTestApp>();
    // A fresh directory gives each test its own profile, so recent files saved by one test do not
    // show up in another.
    m_strProfile = (tavrin_test::FreshTestDirectory() / "test.ini").string();
    m_app->SetProfileName(m_strProfile.c_str());
    m_app->AddDocTemplate(new CSingleDocTemplate(kDocResource, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                                                 RUNTIME_CLASS(CTestView)));
    m_app->OnFileNew();
    // Frame, Doc and View all go through m_pMainWnd, so a test must not start without it.
    ASSERT_NE(m_app->m_pMainWnd, nullptr);
    // Handles the messages left over from creating the windows, so that a test's own input starts
    // from a quiet program.
    m_hb->PumpUntilIdle();
}

void AppTest::TearDown() {
    m_app.reset();
    // Drops input steps that a test queued but never used, for instance after a fatal failure, so
    // they cannot reach the next program.
    m_hb->ClearSteps();
}

std::string AppTest::MessageBarText() const {
    CString text;
    Frame()->m_wndMessageBar.GetWindowText(text);
    return static_cast<LPCSTR>(text);
}

std::string AppTest::ActiveDialogTexts() {
    HWND active = ::GetActiveWindow();
    if (active == nullptr) return "";
    std::string texts;
    char buffer[512];
    ::GetWindowText(active, buffer, sizeof buffer);
    texts += buffer;
    // Walks the direct children only, in Z order. A message box with one button gives its caption,
    // a newline and "OK". Texts longer than 511 characters are cut to the buffer.
    for (HWND child = ::GetWindow(active, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::GetWindowText(child, buffer, sizeof buffer);
        texts += "\n";
        texts += buffer;
    }
    return texts;
}

}  // namespace app_test

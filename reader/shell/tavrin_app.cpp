#include "tavrin_app.h"

#include "about_dialog.h"
#include "profile.h"
#include "reading_position.h"
#include "tavrin_doc.h"
#include "tavrin_frame.h"
#include "tavrin_view.h"
#include "user_report.h"

#include "addons/dictionary_messages.h"
#include "media/media_container.h"

#include <platform/kernel/files.h>
#include <platform/kernel/module.h>
#include <platform/kernel/search_path.h>

#include <string>

namespace {

// The document reaches the application's flag through this hook.
void SetAppBookOpened(bool opened) {
    if (CTavrinApp* app = GetTavrinApp()) app->m_bBookOpened = opened ? TRUE : FALSE;
}

// The user guide lies beside the program in the build tree, and in the data
// folder once installed.
std::string FindHelpFile() {
    constexpr const char* kGuide = "user-guide.html";
    char path[1024] = {};
    const int length = GetModuleFileName(static_cast<HINSTANCE>(nullptr), path, static_cast<int>(sizeof path));
    std::string program(path, length > 0 && length < static_cast<int>(sizeof path) ? static_cast<size_t>(length) : 0);
    const size_t slash = program.find_last_of("/\\");
    const std::string beside = (slash == std::string::npos ? std::string() : program.substr(0, slash + 1)) + kGuide;
    OFSTRUCT info;
    if (OpenFile(beside.c_str(), &info, OF_EXIST) != HFILE_ERROR) return beside;
    const std::string installed = platform::kernel::DataDirectory() + "/" + kGuide;
    if (OpenFile(installed.c_str(), &info, OF_EXIST) != HFILE_ERROR) return installed;
    return beside;
}

// The media container reports a file it cannot create to the user.
void ShowMediaMessage(LPCSTR text, LPCSTR caption) { ::MessageBox(nullptr, text, caption, MB_OK); }

// The reader's own reports, the engine's errors and failed writes: a box
// owned by the window that has the focus; without a caption of their own
// they carry the application's title.
void ShowReport(const char* text, const char* caption) {
    if (caption == nullptr || *caption == '\0') {
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ::MessageBox(::GetFocus(), text, caption, MB_OK | MB_ICONEXCLAMATION);
}

bool IsKeyDown(UINT message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }

// The book the last run left open, as the profile names it.
std::string LastBookOfProfile() {
    char path[4096] = {};
    ReadIniLongString("Settings", "LastBookName", path, static_cast<int>(sizeof path));
    return path;
}

// Reading goes on where the last run left it: the stored topic, when the
// book that opened is that run's last book.  A book named on the command
// line starts without a topic unless it is that book.
void ResumeLastTopic(CSplitView& splitter, const std::string& lastBook) {
    const CTavrinDoc* doc = splitter.GetTavrinDoc();
    if (lastBook.empty() || doc == nullptr || std::string(static_cast<LPCSTR>(doc->m_strBookPath)) != lastBook)
        return;
    shell::ReadingPosition where;
    if (shell::LoadReadingPosition(&where) && where.book == lastBook) splitter.ResumeReading(where);
}

}  // namespace

BEGIN_MESSAGE_MAP(CTavrinApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

CTavrinApp::CTavrinApp() : CWinApp(nullptr) {}

CTavrinApp::~CTavrinApp() {
    SetBookOpenedFlagHook(nullptr);
    SetMediaMessageBox(nullptr);
    shell::RemoveEngineAlerts();
    shell::SetReportSink(nullptr);
}

CTavrinApp* GetTavrinApp() { return dynamic_cast<CTavrinApp*>(AfxGetApp()); }

CTavrinFrame* CTavrinApp::GetMainFrame() const { return dynamic_cast<CTavrinFrame*>(m_pMainWnd); }

BOOL CTavrinApp::InitInstance() {
    SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
    RegisterDictionaryMessages();
    // The framework keeps its recent-file list in the reader's own profile.
    char ini[1024] = {};
    if (GetIniPath(ini, static_cast<int>(sizeof ini)) > 0) SetProfileName(ini);
    SetHelpFilePath(FindHelpFile().c_str());
    LoadStdProfileSettings(4);
    AddDocTemplate(new CSingleDocTemplate(IDR_TAVRIN_MAINFRAME, RUNTIME_CLASS(CTavrinDoc), RUNTIME_CLASS(CTavrinFrame),
                                          RUNTIME_CLASS(CTavrinView)));
    SetBookOpenedFlagHook(SetAppBookOpened);
    SetMediaMessageBox(ShowMediaMessage);
    shell::SetReportSink(ShowReport);
    shell::InstallEngineAlerts();
    m_bBookOpened = FALSE;
    const std::string lastBook = LastBookOfProfile();
    OnFileNew();
    if (!m_bBookOpened) OnFileOpen();
    if (CTavrinFrame* frame = GetMainFrame()) {
        // The panes were made while the frame was still hidden; now that it
        // shows, the reader starts in the content pane, where the keys move
        // through the book's contents.
        CSplitView& splitter = frame->m_wndSplitter;
        if (splitter.m_wndContent.GetSafeHwnd() != nullptr) {
            splitter.m_wndContent.SetFocus();
            // The list tells the splitter only while it is visible, which a
            // start-up inside a modal dialog cannot count on.
            splitter.NoteFocus(&splitter.m_wndContent);
        }
        frame->ClearTopicTitle();
        frame->AnnounceBook();
        if (m_bBookOpened) ResumeLastTopic(splitter, lastBook);
    }
    return TRUE;
}

BOOL CTavrinApp::OnIdle(LONG lCount) {
    // Whatever the last command made the engine or the binding raise is
    // shown now that it is done, in one box.
    if (lCount <= 0) shell::FlushAlerts();
    return CWinApp::OnIdle(lCount);
}

BOOL CTavrinApp::PreTranslateMessage(MSG* pMsg) {
    HWND main = m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : nullptr;
    if (pMsg->message == WM_KEYDOWN && main != nullptr && (pMsg->hwnd == main || IsChild(main, pMsg->hwnd))) {
        // The panes route their keys through the frame; the key still goes on
        // to the focused window, since the frame never answers non-zero.
        if (::SendMessage(main, WM_TAVRIN_KEY, pMsg->wParam, pMsg->lParam) != 0) return TRUE;
    } else if (IsKeyDown(pMsg->message) || pMsg->message == WM_RBUTTONDOWN) {
        if (OfferToAddOns(pMsg)) return TRUE;
    }
    return CWinApp::PreTranslateMessage(pMsg);
}

void CTavrinApp::OnAppAbout() {
    CAboutDialog about(m_pMainWnd);
    about.DoModal();
}

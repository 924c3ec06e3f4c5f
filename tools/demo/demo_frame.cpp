/*
 * Builds the main window and carries out its commands. OnCreate makes the bars and starts the
 * clock timer, while OnCreateClient fills the splitter with the colour and notes views. The
 * command handlers reach those views through GetColourView and GetNotesView, which may return
 * null, and report their outcome in the status bar. The modeless dialog is tracked by m_pModeless,
 * which the dialog itself resets when it closes.
 */
#include "demo_frame.h"

#include "demo_dialogs.h"
#include "demo_document.h"
#include "demo_ids.h"
#include "demo_views.h"

#include <iterator>

using namespace demo;

namespace {

// Without the separators the commands stand in the order of DemoImage, from open to about. A
// change to one order needs the same change to the other.
const UINT kToolbarButtons[] = {ID_FILE_OPEN, ID_FILE_SAVE_AS, ID_SEPARATOR, kCmdModal, kCmdModeless,
                                kCmdMessage,  ID_SEPARATOR,    ID_APP_ABOUT};
const UINT kIndicators[] = {ID_SEPARATOR, kIndicatorClock};
// Pairs of label and pattern separated by bars; a double bar ends the list.
constexpr const char* kTextFilter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";

}  // namespace

IMPLEMENT_DYNCREATE(CDemoFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CDemoFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
    ON_COMMAND(kCmdModal, OnModal)
    ON_COMMAND(kCmdModeless, OnModeless)
    ON_COMMAND(kCmdMessage, OnMessage)
    ON_UPDATE_COMMAND_UI(kIndicatorClock, OnUpdateClock)
END_MESSAGE_MAP()

CDemoFrame::CDemoFrame() = default;

CDemoFrame::~CDemoFrame() {
    // Does nothing after a normal close, because OnDestroy has already closed the dialog and the
    // pointer is null by then.
    if (m_pModeless != nullptr) m_pModeless->DestroyWindow();
}

int CDemoFrame::OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    // Any bar that fails makes the handler return -1, which stops the creation of the window.
    if (!m_wndToolBar.Create(this) || !m_wndToolBar.LoadBitmap(kIdMainFrame) ||
        !m_wndToolBar.SetButtons(kToolbarButtons, static_cast<int>(std::size(kToolbarButtons))))
        return -1;
    if (!m_wndStatusBar.Create(this) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;
    SetMessageText(AFX_IDS_IDLEMESSAGE);
    // The clock ticks once a second even while the user does nothing: each
    // tick lets idle time refresh the pane.
    SetTimer(kClockTimer, 1000);
    return 0;
}

BOOL CDemoFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    if (!m_wndSplitter.CreateStatic(this, 1, 2)) return FALSE;
    if (!m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CColourView), SIZE{kColourPaneWidth, 0}, pContext) ||
        !m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(CNotesView), SIZE{0, 0}, pContext))
        return FALSE;
    // The notes view becomes the active one, so it can only be named after both panes exist.
    SetActiveView(GetNotesView(), FALSE);
    return TRUE;
}

void CDemoFrame::OnDestroy() {
    KillTimer(kClockTimer);
    if (m_pModeless != nullptr) m_pModeless->DestroyWindow();
    CFrameWnd::OnDestroy();
}

void CDemoFrame::OnTimer(UINT) {}

// The cast gives null when the pane is missing or holds another class.
CColourView* CDemoFrame::GetColourView() const { return dynamic_cast<CColourView*>(m_wndSplitter.GetPane(0, 0)); }
CNotesView* CDemoFrame::GetNotesView() const { return dynamic_cast<CNotesView*>(m_wndSplitter.GetPane(0, 1)); }

void CDemoFrame::OnUpdateClock(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetText(CTime::GetCurrentTime().Format("%H:%M:%S"));
}

void CDemoFrame::OnFileSaveAs() {
    CNotesView* notes = GetNotesView();
    auto* doc = dynamic_cast<CDemoDoc*>(GetActiveDocument());
    if (notes == nullptr || doc == nullptr) return;
    CFileDialog dialog(FALSE, "txt", doc->GetPathName(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kTextFilter, this);
    if (dialog.DoModal() != IDOK) return;
    CString text;
    notes->m_wndEdit.GetWindowText(text);
    // The document takes over the text and path only after the file is written, so a failed save
    // leaves it as it was.
    if (!CDemoDoc::WriteTextFile(dialog.GetPathName(), text)) {
        AfxMessageBox(CString("Could not write ") + dialog.GetPathName(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // No view update is needed, because the text has just come from the edit.
    doc->SetText(text);
    doc->SetPathName(dialog.GetPathName());
    SetMessageText(CString("Saved ") + dialog.GetFileName());
}

void CDemoFrame::OnModal() {
    CModalDlg dialog(this);
    dialog.m_strName = "Li Bai";
    if (dialog.DoModal() != IDOK) {
        SetMessageText("Modal dialog cancelled");
        return;
    }
    CString line;
    // With the starting values, OK gives "Modal: Li Bai, plain, colour 0, Cherry, Small". A
    // negative index means no selection and must not reach the name arrays.
    line.Format("Modal: %s, %s, colour %d, %s, %s\r\n", static_cast<LPCSTR>(dialog.m_strName),
                dialog.m_bBold ? "bold" : "plain", dialog.m_nColour,
                dialog.m_nFruit >= 0 ? CModalDlg::kFruits[dialog.m_nFruit] : "no fruit",
                dialog.m_nSize >= 0 ? CModalDlg::kSizes[dialog.m_nSize] : "no size");
    if (CNotesView* notes = GetNotesView()) {
        const int end = notes->m_wndEdit.GetWindowTextLength();
        // An empty selection at the end makes ReplaceSel append; otherwise it would overwrite what
        // the user has selected.
        notes->m_wndEdit.SetSel(end, end);
        notes->m_wndEdit.ReplaceSel(line);
    }
    SetMessageText("Modal dialog: OK");
}

void CDemoFrame::OnModeless() {
    // One modeless dialog at a time: a second command only moves the focus to the open one.
    if (m_pModeless != nullptr) {
        m_pModeless->SetFocus();
        return;
    }
    CColourView* colours = GetColourView();
    auto* dialog = new CModelessDlg(colours != nullptr ? &colours->m_wndList : nullptr, &m_pModeless);
    if (!dialog->Create(this)) {
        delete dialog;
        return;
    }
    m_pModeless = dialog;
}

void CDemoFrame::OnMessage() {
    const int answer = AfxMessageBox("This is a message box.\nPress OK or Cancel.", MB_OKCANCEL | MB_ICONINFORMATION);
    // Every answer other than OK, such as closing the box, counts as Cancel.
    SetMessageText(answer == IDOK ? "Message box: OK" : "Message box: Cancel");
}

// CDialog and dialog data exchange.
//
// Attachment: DoModal and Create set the creating-dialog pointer and pass
// the object as the creation parameter; DialogProc, seeing a dialog window
// without an object, attaches the one being made and replaces the window's
// procedure by the framework's (keeping the dialog manager's as the default),
// so from then on messages arrive through the message map and reach
// DialogProc again only through the dialog manager's default processing,
// where it answers nothing but WM_INITDIALOG.
#include <platform/framework/dialog.h>

#include <platform/framework/controls.h>
#include <platform/framework/win_app.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace {
// Non-null only from just before a creation call until DialogProc attaches the object or the call
// returns. The creators save the previous value and put it back, so a dialog made while another is
// being made does not lose the outer one.
CDialog* g_pDialogInit = nullptr;  // the dialog whose window is being made
}

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

// The id travels inside the pointer value itself, so there is no text to copy and
// m_strTemplateName stays empty.
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(static_cast<int>(nIDTemplate))), m_pParentWnd(pParentWnd) {}

// A real name is copied, so the caller's buffer may go before DoModal looks the template up. An
// integer resource is not readable memory and must be kept as the bare pointer value; null takes
// the same branch and later makes FindTemplate return null.
CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd) : m_pParentWnd(pParentWnd) {
    if (lpszTemplateName != nullptr && !IS_INTRESOURCE(lpszTemplateName)) {
        m_strTemplateName = lpszTemplateName;
        m_lpszTemplateName = m_strTemplateName;
    } else {
        m_lpszTemplateName = lpszTemplateName;
    }
}

// A modeless dialog still on screen goes with its object (CWnd's destructor).
CDialog::~CDialog() = default;

// A template given through InitModalIndirect wins over the name. A null result is what makes
// DoModal return -1.
const DialogTemplate* CDialog::FindTemplate() const {
    if (m_lpDialogTemplate != nullptr) return m_lpDialogTemplate;
    if (m_lpszTemplateName == nullptr) return nullptr;
    return FindDialogResource(m_lpszTemplateName);
}

// A parent that was given decides alone, even when it has no window yet and the owner is therefore
// null. The main window is used only when no parent was named.
HWND CDialog::PreModalOwner() const {
    if (m_pParentWnd != nullptr) return m_pParentWnd->m_hWnd;
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->m_hWnd : nullptr;
}

// Runs for each message until the object is attached, and afterwards only when default processing
// passes a message on. Returning FALSE leaves the message to the dialog manager.
BOOL CDialog::DialogProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam) {
    CWnd* wnd = FromHandlePermanent(hWnd);
    if (wnd == nullptr) {
        CDialog* dialog = g_pDialogInit;
        // With no pending object, the creation parameter names it. Only WM_INITDIALOG carries that
        // parameter in lParam; reading it from another message would turn unrelated data into a
        // pointer.
        if (dialog == nullptr && message == WM_INITDIALOG) dialog = reinterpret_cast<CDialog*>(lParam);
        // An object that already has a window must not take over a second one.
        if (dialog == nullptr || dialog->m_hWnd != nullptr) return FALSE;
        // Cleared before attaching, so that a window made while this one is being set up cannot
        // claim the same object.
        g_pDialogInit = nullptr;
        dialog->SubclassWindow(hWnd);
        wnd = dialog;
    }
    if (message == WM_INITDIALOG) {
        auto* dialog = dynamic_cast<CDialog*>(wnd);
        // The answer goes back to the dialog manager: TRUE lets it set the first focus, FALSE
        // means OnInitDialog placed the focus itself.
        return dialog != nullptr ? dialog->OnInitDialog() : TRUE;
    }
    return FALSE;
}

// Returns the value passed to EndDialog, or -1 when there is no template or the object already has
// a window. The call does not return until the dialog has ended.
int CDialog::DoModal() {
    const DialogTemplate* dialogTemplate = FindTemplate();
    if (dialogTemplate == nullptr || m_hWnd != nullptr) return -1;
    // Must be set before the window exists, because PreTranslateMessage reads it to leave the
    // dialog keys to the modal loop.
    m_bModal = TRUE;
    CDialog* const saved = g_pDialogInit;
    g_pDialogInit = this;
    const int result = ::DialogBoxIndirectParam(AfxGetInstanceHandle(), dialogTemplate, PreModalOwner(), &DialogProc,
                                                reinterpret_cast<LPARAM>(this));
    // If creation failed before DialogProc saw a message, the pointer still names this object;
    // restoring it keeps the next dialog from being attached to the wrong one.
    g_pDialogInit = saved;
    m_bModal = FALSE;
    // The window is gone; a dialog the platform never attached leaves nothing behind.
    if (m_hWnd != nullptr && !::IsWindow(m_hWnd)) Detach();
    return result;
}

// Keeps the pointer, not a copy, so the template must outlive the DoModal call that follows. A
// null parent leaves the constructor's parent in place.
BOOL CDialog::InitModalIndirect(const DialogTemplate* lpDialogTemplate, CWnd* pParentWnd) {
    m_lpDialogTemplate = lpDialogTemplate;
    if (pParentWnd != nullptr) m_pParentWnd = pParentWnd;
    return lpDialogTemplate != nullptr;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    return Create(MAKEINTRESOURCE(static_cast<int>(nIDTemplate)), pParentWnd);
}

// Looks the template up straight from the argument and does not store the name, so a later DoModal
// still uses the one from the constructor.
BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
    const DialogTemplate* dialogTemplate = FindDialogResource(lpszTemplateName);
    if (dialogTemplate == nullptr) return FALSE;
    return CreateIndirect(dialogTemplate, pParentWnd);
}

// Makes a modeless dialog and returns at once. It refuses an object that already has a window,
// since attaching a second would lose the first handle.
BOOL CDialog::CreateIndirect(const DialogTemplate* lpDialogTemplate, CWnd* pParentWnd) {
    if (lpDialogTemplate == nullptr || m_hWnd != nullptr) return FALSE;
    if (pParentWnd != nullptr) m_pParentWnd = pParentWnd;
    m_bModal = FALSE;
    CDialog* const saved = g_pDialogInit;
    g_pDialogInit = this;
    HWND hWnd = ::CreateDialogIndirectParam(AfxGetInstanceHandle(), lpDialogTemplate, PreModalOwner(), &DialogProc,
                                            reinterpret_cast<LPARAM>(this));
    g_pDialogInit = saved;
    if (hWnd == nullptr) {
        // Creation can fail after DialogProc attached the object. Detaching clears the handle,
        // without which the check at the top would refuse another attempt.
        if (m_hWnd != nullptr) Detach();
        return FALSE;
    }
    // Covers a creation during which DialogProc attached nothing, so that TRUE means the object
    // has its window.
    if (m_hWnd == nullptr) SubclassWindow(hWnd);
    return TRUE;
}

// The result becomes the return value of DoModal. Without a window the call does nothing.
void CDialog::EndDialog(int nResult) {
    if (m_hWnd != nullptr) ::EndDialog(m_hWnd, nResult);
}

// Copies the members into the controls, so values set before DoModal appear when the dialog opens.
// An override that leaves this call out has to fill the controls itself.
BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // A failed exchange has already told the user and put the focus on the offending control, so
    // the dialog just stays open.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

// Ends without UpdateData, so what was typed does not reach the members.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::NextDlgCtrl() const {
    // FALSE searches forward in tab order from the focused control, wrapping round at the end;
    // PrevDlgCtrl passes TRUE to go backward.
    HWND next = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE);
    if (next != nullptr) ::SetFocus(next);
}

void CDialog::PrevDlgCtrl() const {
    HWND previous = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE);
    if (previous != nullptr) ::SetFocus(previous);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (pWndCtrl == nullptr || pWndCtrl->m_hWnd == nullptr) return;
    ::SetFocus(pWndCtrl->m_hWnd);
    // Controls that hold editable text report DLGC_HASSETSEL. Theirs is selected whole, as when
    // tabbing into them, while a button is not sent a message meant for edit controls.
    if ((pWndCtrl->SendMessage(WM_GETDLGCODE) & DLGC_HASSETSEL) != 0) pWndCtrl->SendMessage(EM_SETSEL, 0, -1);
}

// This is the raw reply: the id is in the low word, and the high word holds DC_HASDEFID when there
// is a default button.
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID)); }
void CDialog::SetDefID(UINT nID) { SendMessage(DM_SETDEFID, nID); }
// Converts the rectangle in place from dialog units to pixels, using this dialog's font.
void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

// TRUE means the message has been dealt with, and the caller must not translate or dispatch it
// again.
BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    // The modal loop runs the dialog keys itself; a modeless dialog gets
    // them here.
    if (m_bModal || m_hWnd == nullptr || pMsg == nullptr) return FALSE;
    // Only keyboard messages go on; IsDialogMessage would otherwise also dispatch mouse, paint and
    // timer messages itself.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
    // Keys meant for another top-level window must not move the focus in this dialog.
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}

// The dialog's own handlers come first and the application's are a fallback, so a command can be
// handled by the application when the dialog has no entry for it.
BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- Data exchange ---------------------------------------------------------------

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

// Remembers the control for Fail and DDV_MaxChars, which is why a DDV call belongs right after the
// DDX call for the same control. A missing control overwrites the previous one with null, so a
// failure cannot focus the wrong field.
HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND control = m_pDlgWnd != nullptr ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    m_hWndLastControl = control;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND control = PrepareCtrl(nIDC);
    // Must follow PrepareCtrl, which resets the flag.
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail() {
    // Set even when there is no control to focus. From here on Skip makes the remaining DDX and
    // DDV calls do nothing, so the user gets one message per pass.
    m_bFailed = TRUE;
    if (m_hWndLastControl == nullptr) return;
    ::SetFocus(m_hWndLastControl);
    if (m_bEditLastControl) ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
}

namespace {
// Opens the exchange routines below, so a null exchange is tolerated and nothing runs after the
// first failure.
bool Skip(const CDataExchange* pDX) { return pDX == nullptr || pDX->m_bFailed; }

CString ControlText(HWND control) {
    CString text;
    // A missing control yields an empty string.
    if (control != nullptr) CWnd::FromHandle(control)->GetWindowText(text);
    return text;
}

// Parses a whole decimal number (blanks around allowed) within [low, high].
bool ParseNumber(const CString& text, long long low, long long high, long long* value) {
    const char* begin = text;
    // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(begin, &end, 10);
    // No digits at all, as in "" or "abc", or a number too large even for long long.
    if (end == begin || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // The whole text must be used up: "12 " is accepted once the blank is skipped, while "12.5"
    // stops at the point and is refused.
    if (*end != '\0' || parsed < low || parsed > high) return false;
    *value = parsed;
    return true;
}

// One body serves int, UINT and long because the bounds travel as long long, wide enough for the
// limits each caller passes.
template <class T>
void ExchangeNumber(CDataExchange* pDX, int nIDC, T& value, long long low, long long high, LPCSTR prompt) {
    if (Skip(pDX)) return;
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (control == nullptr) return;
    if (pDX->m_bSaveAndValidate) {
        long long parsed = 0;
        if (!ParseNumber(ControlText(control), low, high, &parsed)) {
            AfxMessageBox(prompt, MB_OK | MB_ICONEXCLAMATION);
            pDX->Fail();
            return;
        }
        // The range check has made this cast lossless. On failure the variable keeps its old
        // value, though fields exchanged earlier in the pass have already been stored.
        value = static_cast<T>(parsed);
    } else {
        ::SetWindowText(control, std::to_string(value).c_str());
    }
}
}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    if (Skip(pDX)) return;
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (control == nullptr) return;
    if (pDX->m_bSaveAndValidate) value = ControlText(control);
    else ::SetWindowText(control, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    ExchangeNumber(pDX, nIDC, value, INT_MIN, INT_MAX, "Please enter an integer.");
}
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    // With 0 as the lower bound, "-1" is refused instead of wrapping to a huge value.
    ExchangeNumber(pDX, nIDC, value, 0, UINT_MAX, "Please enter a positive integer.");
}
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
    ExchangeNumber(pDX, nIDC, value, LONG_MIN, LONG_MAX, "Please enter an integer.");
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    if (Skip(pDX)) return;
    HWND control = pDX->PrepareCtrl(nIDC);
    if (control == nullptr) return;
    // The value is the button state: 0 unchecked, 1 checked, 2 indeterminate. When loading,
    // anything else, such as 5, is shown as unchecked.
    if (pDX->m_bSaveAndValidate) value = static_cast<int>(::SendMessage(control, BM_GETCHECK, 0, 0));
    else ::SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value < 0 || value > 2 ? 0 : value), 0);
}

// nIDC names the first button of a group, and value is the position of the checked one: with three
// adjacent buttons and the second checked, it is 1.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    if (Skip(pDX)) return;
    HWND first = pDX->PrepareCtrl(nIDC);
    if (first == nullptr) return;
    // Stays -1 when no button in the group is checked. Loading -1 likewise matches no position and
    // clears them all.
    if (pDX->m_bSaveAndValidate) value = -1;
    int index = 0;
    for (HWND control = first; control != nullptr; control = ::GetWindow(control, GW_HWNDNEXT), ++index) {
        // WS_GROUP marks the start of the next group and ends the walk. The first button usually
        // carries the style too, so it is exempt.
        if (control != first && (static_cast<DWORD>(::GetWindowLong(control, GWL_STYLE)) & WS_GROUP) != 0) break;
        if ((::SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) == 0) continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessage(control, BM_GETCHECK, 0, 0) != 0) value = index;
        } else {
            ::SendMessage(control, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    if (Skip(pDX)) return;
    HWND control = pDX->PrepareCtrl(nIDC);
    if (control == nullptr) return;
    // With nothing selected the list answers LB_ERR, which is -1; loading -1 removes the selection
    // again.
    if (pDX->m_bSaveAndValidate) index = static_cast<int>(::SendMessage(control, LB_GETCURSEL, 0, 0));
    else ::SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    if (Skip(pDX)) return;
    HWND control = pDX->PrepareCtrl(nIDC);
    if (control == nullptr) return;
    // As for list boxes, -1 stands for no selection in both directions.
    if (pDX->m_bSaveAndValidate) index = static_cast<int>(::SendMessage(control, CB_GETCURSEL, 0, 0));
    else ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    if (Skip(pDX)) return;
    HWND control = pDX->PrepareCtrl(nIDC);
    if (control == nullptr) return;
    CListBox* box = CListBox::FromHandleListBox(control);
    if (box == nullptr) return;
    if (pDX->m_bSaveAndValidate) {
        const int selected = box->GetCurSel();
        // Without a selection the string becomes empty rather than keeping its old text.
        if (selected >= 0) box->GetText(selected, value);
        else value = "";
    } else {
        // Searches from the top for an item that begins with the text; a full match is not
        // required.
        box->SelectString(-1, value);
    }
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    if (Skip(pDX)) return;
    HWND control = pDX->PrepareCtrl(nIDC);
    if (control == nullptr) return;
    if (pDX->m_bSaveAndValidate) {
        // Reads the text shown, so something typed that is not in the list is returned as well.
        // Loading tries to select a matching item first and sets the text directly only when none
        // matches.
        value = ControlText(control);
    } else if (::SendMessage(control, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value))) == CB_ERR) {
        ::SetWindowText(control, value);
    }
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (Skip(pDX)) return;
    if (!pDX->m_bSaveAndValidate) {
        // Loading: the control just exchanged gets the limit, so typing stops there.
        if (HWND control = pDX->LastControl(); control != nullptr)
            ::SendMessage(control, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
        return;
    }
    // A text of exactly nChars passes.
    if (value.GetLength() > nChars) {
        CString prompt;
        prompt.Format("Please enter no more than %d characters.", nChars);
        AfxMessageBox(prompt, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    // Loading shows a value outside the range unchanged; the limits, both inclusive, are checked
    // only when saving.
    if (Skip(pDX) || !pDX->m_bSaveAndValidate) return;
    if (value < minVal || value > maxVal) {
        CString prompt;
        prompt.Format("Please enter an integer between %d and %d.", minVal, maxVal);
        AfxMessageBox(prompt, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

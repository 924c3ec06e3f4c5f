// CDialog: a dialog box from a registered template (or a template given
// directly), modal through DoModal or modeless through Create.
//
// The dialog's procedure attaches the CDialog on the first message it sees
// and subclasses the window, so every later message goes through the
// message map; WM_INITDIALOG calls OnInitDialog.  IDOK and IDCANCEL
// commands call the virtual OnOK (UpdateData, then EndDialog(IDOK)) and
// OnCancel (EndDialog(IDCANCEL)).  Commands route to the dialog, then to
// the application.  A modeless dialog's keyboard interface (Tab, Enter,
// Escape, mnemonics) runs in PreTranslateMessage through IsDialogMessage;
// the modal loop does that itself.
//
// Data exchange: DoDataExchange lists DDX_ calls that move values between
// controls and members in the direction of pDX->m_bSaveAndValidate, and
// DDV_ calls that check them.  A failed check tells the user, puts the
// focus on the control, and makes UpdateData answer FALSE.
#ifndef PLATFORM_FRAMEWORK_DIALOG_H
#define PLATFORM_FRAMEWORK_DIALOG_H

#include <platform/framework/wnd.h>

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;  // TRUE: controls → members, with checks
    CWnd* m_pDlgWnd;
    BOOL m_bFailed = FALSE;  // a value failed; later exchanges are skipped

    // The control with that id (remembered for Fail), null when missing.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Marks the exchange failed and focuses the last prepared control
    // (selecting an edit's text).
    void Fail();
    HWND LastControl() const { return m_hWndLastControl; }

private:
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// nIDC is the first radio button of a group (up to the next WS_GROUP);
// value is the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
// Loading: limits the edit control to nChars; saving: refuses a longer text.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    using CWnd::Create;
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modeless.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(const DialogTemplate* lpDialogTemplate, CWnd* pParentWnd = nullptr);

    // Modal: IDOK, IDCANCEL or what EndDialog was given; -1 when the
    // template is missing or the dialog cannot be made.
    virtual int DoModal();
    // Sets the template DoModal uses instead of the registered one (kept by
    // pointer).
    BOOL InitModalIndirect(const DialogTemplate* lpDialogTemplate, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();  // TRUE: the focus goes to the first tab stop
    virtual void OnOK();
    virtual void OnCancel();

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    DWORD GetDefID() const;  // MAKELONG(id, DC_HASDEFID) or 0
    void SetDefID(UINT nID);
    void MapDialogRect(LPRECT lpRect) const;

    BOOL IsModal() const { return m_bModal; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    LPCSTR m_lpszTemplateName = nullptr;  // a name, or MAKEINTRESOURCE(id)
    const DialogTemplate* m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;
    BOOL m_bModal = FALSE;

    // The template to build from, or null.
    const DialogTemplate* FindTemplate() const;
    // The owner window a dialog without a parent gets: the application's
    // main window.
    HWND PreModalOwner() const;

    // Dialog procedure: attaches on the first message, answers WM_INITDIALOG.
    static BOOL DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    CString m_strTemplateName;  // owns a string name
};

#endif

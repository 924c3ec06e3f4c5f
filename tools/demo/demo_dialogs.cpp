/*
 * Implements the demo's two dialogs, which differ in how they live. The modal one copies its
 * members to the controls and back through DoDataExchange, so its caller reads the results after
 * DoModal. The modeless one works on the colour list directly at each click and frees itself once
 * its window is gone.
 */
#include "demo_dialogs.h"

#include "demo_ids.h"
#include "demo_views.h"

using namespace demo;

const char* const CModalDlg::kFruits[] = {"Apple", "Cherry", "Lychee", "Plum"};
const char* const CModalDlg::kSizes[] = {"Small", "Medium", "Large"};

BEGIN_MESSAGE_MAP(CModalDlg, CDialog)
    ON_BN_CLICKED(kModalAsk, OnAsk)
END_MESSAGE_MAP()

CModalDlg::CModalDlg(CWnd* pParent) : CDialog(kIdModalDialog, pParent) {}

BOOL CModalDlg::OnInitDialog() {
    // The rows must exist before the base call selects one: m_nFruit starts at 1, which picks
    // Cherry.
    for (const char* fruit : kFruits) SendDlgItemMessage(kModalList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fruit));
    for (const char* size : kSizes) SendDlgItemMessage(kModalCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(size));
    return CDialog::OnInitDialog();  // fills the controls from the members
}

void CModalDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, kModalName, m_strName);
    DDV_MaxChars(pDX, m_strName, 40);
    DDX_Check(pDX, kModalCheck, m_bBold);
    DDX_Radio(pDX, kModalRadioRed, m_nColour);
    DDX_LBIndex(pDX, kModalList, m_nFruit);
    DDX_CBIndex(pDX, kModalCombo, m_nSize);
}

void CModalDlg::OnAsk() {
    m_nAskAnswer = AfxMessageBox("Tick the Bold box?", MB_YESNO | MB_ICONQUESTION);
    // Only the control changes here; m_bBold follows at the next data exchange.
    CheckDlgButton(kModalCheck, m_nAskAnswer == IDYES ? BST_CHECKED : BST_UNCHECKED);
}

BEGIN_MESSAGE_MAP(CModelessDlg, CDialog)
    ON_BN_CLICKED(kModelessAdd, OnAdd)
END_MESSAGE_MAP()

CModelessDlg::CModelessDlg(CColourList* list, CModelessDlg** ppSelf) : m_pList(list), m_ppSelf(ppSelf) {}

BOOL CModelessDlg::Create(CWnd* pParent) { return CDialog::Create(kIdModelessDialog, pParent); }

void CModelessDlg::OnAdd() {
    CString name;
    GetDlgItemText(kModelessText, name);
    // The list belongs to another window, so it is checked at each click, along with an empty
    // name.
    if (name.IsEmpty() || m_pList == nullptr || m_pList->m_hWnd == nullptr) {
        MessageBeep(0);
        return;
    }
    // New rows are grey: only the name is the user's.
    const int index = m_pList->AddColour(name, RGB(128, 128, 128));
    m_pList->SetCurSel(index);
    SetDlgItemText(kModelessText, "");
}

// A modeless dialog has no modal loop to end, so closing it means destroying the window.
void CModelessDlg::OnCancel() { DestroyWindow(); }

void CModelessDlg::PostNcDestroy() {
    // The owner's pointer is cleared before the object goes, so the frame never keeps a dangling
    // one.
    if (m_ppSelf != nullptr) *m_ppSelf = nullptr;
    delete this;
}

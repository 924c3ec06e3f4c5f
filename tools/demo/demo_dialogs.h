// The demo's dialogs: a modal one with every kind of control and a button
// that asks a question in a message box (a modal loop inside a modal
// loop), and a modeless one that adds colours to the list pane.
#ifndef TOOLS_DEMO_DEMO_DIALOGS_H
#define TOOLS_DEMO_DEMO_DIALOGS_H

#include <platform/framework/framework.h>

class CModalDlg : public CDialog {
public:
    explicit CModalDlg(CWnd* pParent = nullptr);

    CString m_strName;
    int m_bBold = 0;
    int m_nColour = 0;  // the radio group: 0 red, 1 green, 2 blue
    int m_nFruit = 1;   // list box row
    int m_nSize = 0;    // combo box row
    int m_nAskAnswer = 0;  // the last answer of the Ask button's message box

    static const char* const kFruits[];
    static const char* const kSizes[];

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnAsk();
    DECLARE_MESSAGE_MAP()
};

class CColourList;

class CModelessDlg : public CDialog {
public:
    // Rows go to list; the dialog deletes itself when its window is gone
    // and clears *ppSelf (the frame's pointer to it).
    CModelessDlg(CColourList* list, CModelessDlg** ppSelf);
    BOOL Create(CWnd* pParent);

protected:
    void OnCancel() override;
    void PostNcDestroy() override;
    afx_msg void OnAdd();
    DECLARE_MESSAGE_MAP()

private:
    CColourList* m_pList;
    CModelessDlg** m_ppSelf;
};

#endif

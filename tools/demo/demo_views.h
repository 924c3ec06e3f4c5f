// The two panes of the demo's splitter: a list of colours drawn by the
// program itself (an owner-drawn list box, each row a swatch and its name)
// and a multi-line edit holding the document's text.
#ifndef TOOLS_DEMO_DEMO_VIEWS_H
#define TOOLS_DEMO_DEMO_VIEWS_H

#include <platform/framework/framework.h>

// Rows carry their colour as item data and their name as the row text.
class CColourList : public CListBox {
public:
    static constexpr int kRowHeight = 20;
    int AddColour(LPCSTR name, COLORREF colour);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
};

class CColourView : public CView {
    DECLARE_DYNCREATE(CColourView)

public:
    CColourList m_wndList;
    void OnDraw(CDC* pDC) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnListChanged();
    DECLARE_MESSAGE_MAP()
};

class CNotesView : public CView {
    DECLARE_DYNCREATE(CNotesView)

public:
    CEdit m_wndEdit;
    void OnDraw(CDC* pDC) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // Printing: the notes on one page, 6 mm a line from the top left
    // margins of 20 mm.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()
};

#endif

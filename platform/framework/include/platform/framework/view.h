// CView: a child window that shows a document.  Views are made by the
// frame (or a splitter) from a CCreateContext, register with its document
// on WM_CREATE, and delete themselves when their window is destroyed.
// The frame routes commands to its active view first, and the view passes
// what it does not handle to its document.
#ifndef PLATFORM_FRAMEWORK_VIEW_H
#define PLATFORM_FRAMEWORK_VIEW_H

#include <platform/framework/wnd.h>

class CDocument;
class CPrintInfo;  // the print architecture's per-job state

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)

public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    virtual BOOL IsSelected(const CObject* pDocItem) const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Paints the view: the screen through OnPaint, a printer page through OnPrint.
    virtual void OnDraw(CDC* pDC) = 0;
    // Once, when the frame first shows the document (the default: OnUpdate).
    virtual void OnInitialUpdate();
    // The document changed (the default invalidates the view).
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    // Print hooks; printing calls them in this order.  The defaults do nothing
    // (OnPreparePrinting answers FALSE: nothing to print; OnPrint calls
    // OnDraw).
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // Chooses the destination (print.h) and makes the printer context;
    // FALSE when the user cancelled or no destination could be had.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    // The print command (ID_FILE_PRINT): runs the whole job.
    afx_msg void OnFilePrint();

protected:
    CView();

    void PostNcDestroy() override;  // deletes the view

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);

    CDocument* m_pDocument = nullptr;

    DECLARE_MESSAGE_MAP()

    friend class CDocument;
    friend class CFrameWnd;
};

#endif

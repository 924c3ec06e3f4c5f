// CTavrinView: the view in each of the splitter's two panes.  The view in
// pane (0, 0) holds the book's title bar over the content list, the view in
// pane (0, 1) the topic title bar over the topic window; the windows
// themselves are members of the splitter, the view creates and places them.
// Printing of the topic belongs to the print architecture's hooks, which a
// later edition fills in.
#ifndef READER_SHELL_TAVRIN_VIEW_H
#define READER_SHELL_TAVRIN_VIEW_H

#include <platform/framework/view.h>

class CSplitView;
class CTavrinDoc;

class CTavrinView : public CView {
    DECLARE_DYNCREATE(CTavrinView)

public:
    CTavrinView();
    ~CTavrinView() override;

    // The splitter the view is a pane of; null when it is not in one.
    CSplitView* GetSplitter() const;
    // Whether this is the view of pane (0, 0).
    bool IsContentView() const;
    CTavrinDoc* GetTavrinDoc() const;

    void OnDraw(CDC* pDC) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg void OnTopicFocus();

    DECLARE_MESSAGE_MAP()
};

#endif

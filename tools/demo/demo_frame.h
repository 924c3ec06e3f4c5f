// CDemoFrame: the demo's main window: menu, accelerators, toolbar, status
// bar with a clock pane, and a 1 x 2 splitter with the colour list on the
// left and the notes on the right.
#ifndef TOOLS_DEMO_DEMO_FRAME_H
#define TOOLS_DEMO_DEMO_FRAME_H

#include <platform/framework/framework.h>

class CColourView;
class CNotesView;
class CModelessDlg;

class CDemoFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CDemoFrame)

public:
    CDemoFrame();
    ~CDemoFrame() override;

    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
    CSplitterWnd m_wndSplitter;
    CModelessDlg* m_pModeless = nullptr;  // owned by itself; null when closed

    CColourView* GetColourView() const;
    CNotesView* GetNotesView() const;

    static constexpr int kColourPaneWidth = 180;
    static constexpr UINT kClockTimer = 1;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT nIDEvent);
    afx_msg void OnFileSaveAs();
    afx_msg void OnModal();
    afx_msg void OnModeless();
    afx_msg void OnMessage();
    afx_msg void OnUpdateClock(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

#endif

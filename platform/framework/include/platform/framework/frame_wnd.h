// CFrameWnd: a top-level window with a menu, accelerators, control bars
// along its top and bottom edges and one client pane (a view or a
// splitter, child id AFX_IDW_PANE_FIRST) filling the rest.
//
// Commands reaching the frame go to the active view (which passes them on
// to its document), then to the frame's own map, then to the application.
// When a popup menu opens, each item's ON_UPDATE_COMMAND_UI handler decides
// whether it is enabled, checked or retitled; items without any handler are
// greyed (m_bAutoMenuEnable).  While an item is highlighted the message bar
// (the child with id AFX_IDW_STATUS_BAR) shows its prompt: the string
// resource with the item's id, up to its first "\n"; when the menu closes
// it shows the idle text (string AFX_IDS_IDLEMESSAGE, else "Ready").
//
// Closing the application's main frame closes its documents and destroys
// it; its destruction posts the quit message.  Frames made by a document
// template delete themselves when their window is gone.
#ifndef PLATFORM_FRAMEWORK_FRAME_WND_H
#define PLATFORM_FRAMEWORK_FRAME_WND_H

#include <platform/framework/doc_template.h>
#include <platform/framework/wnd.h>

class CControlBar;
class CDocument;
class CView;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)

public:
    using CWnd::Create;
    CFrameWnd();
    ~CFrameWnd() override;

    // The default position and size (left to the window system).
    static const RECT rectDefault;

    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // Caption from the first "\n"-part of string nIDResource, menu and
    // accelerators from resource nIDResource, the context's view as client.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

    // The view commands go to first; null when none.
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();

    // Places the visible control bars (top ones from the top down, bottom
    // ones from the bottom up, each as high as its CalcFixedLayout says) and
    // gives the client pane the rest.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    // The window that shows prompts: the child with id AFX_IDW_STATUS_BAR.
    virtual CWnd* GetMessageBar();
    void SetMessageText(LPCSTR lpszText);
    void SetMessageText(UINT nID);  // the prompt of command or string nID
    // The prompt for a command: its string resource up to the first "\n".
    virtual void GetMessageString(UINT nID, CString& rMessage) const;

    // Shows the frame (nCmdShow -1: as it is, or normal when hidden) and
    // brings it to the top.
    virtual void ActivateFrame(int nCmdShow = -1);
    // First showing of a document: picks the active view, calls every
    // view's OnInitialUpdate, lays out and (bMakeVisible) shows the frame.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // Caption: m_strTitle, with FWS_ADDTOTITLE followed by " - " and the
    // active document's title.
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);

    BOOL PreTranslateMessage(MSG* pMsg) override;  // the frame's accelerators
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Makes the view named by the context as child nID; null on failure.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

    BOOL m_bAutoMenuEnable = TRUE;  // items without handlers are greyed
    CString m_strTitle;             // the caption without the document's title
    // Set by a document template while it creates the frame; when set,
    // PostNcDestroy deletes the frame.
    BOOL m_bAutoDelete = FALSE;

protected:
    // Creates the client: the context's view as AFX_IDW_PANE_FIRST.
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    afx_msg void OnBarCheck(UINT nID);

    CView* m_pViewActive = nullptr;
    HACCEL m_hAccelTable = nullptr;
    HMENU m_hMenuDefault = nullptr;  // loaded by LoadFrame, destroyed with the frame
    DWORD m_dwFrameStyle = 0;        // FWS_* bits given to LoadFrame
    UINT m_nIDResource = 0;

    DECLARE_MESSAGE_MAP()
};

// A message a frame answers: show wParam's prompt (a string id) in the
// message bar, or lParam's text when wParam is 0.
inline constexpr UINT WM_SETMESSAGESTRING = 0x0362;

#endif

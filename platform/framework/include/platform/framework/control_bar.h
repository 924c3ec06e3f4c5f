// CControlBar: the base of the bars a frame docks along its top or bottom
// edge (toolbar, status bar).  The frame's layout asks each visible bar for
// its size (CalcFixedLayout) and reads its side from the CBRS_TOP /
// CBRS_BOTTOM bit of the bar's style.  At idle time the frame sends
// WM_IDLEUPDATECMDUI to its descendants; a visible bar then runs the
// command-UI update of each of its items against the frame (OnUpdateCmdUI).
#ifndef PLATFORM_FRAMEWORK_CONTROL_BAR_H
#define PLATFORM_FRAMEWORK_CONTROL_BAR_H

#include <platform/framework/wnd.h>

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)

public:
    CControlBar();
    ~CControlBar() override;

    // The size the bar wants: with bStretch the full width (height for a
    // vertical bar) of its parent's client area; bHorz for a bar along the
    // top or bottom.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // Updates the items from the command-UI handlers reached through pTarget.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;

    // The CBRS_* bits of the window style.
    DWORD GetBarStyle() const;
    void SetBarStyle(DWORD dwStyle);
    int GetCount() const { return m_nCount; }

protected:
    // Creates the bar window as a child of pParentWnd along its edge.
    BOOL CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    // The height the derived bar needs (used by CalcFixedLayout).
    virtual int BarHeight() const = 0;
    // The frame whose handlers update the bar: the parent frame, or null.
    CFrameWnd* UpdateTarget() const;
    // Shows the prompt of command nID in the frame's message pane, or the
    // idle text for AFX_IDS_IDLEMESSAGE; the frame words it (GetMessageString).
    // A bar on a window that is no frame writes into that window's child with
    // the status bar's id, if any.
    void ShowPrompt(UINT nID) const;

    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    int m_nCount = 0;

    DECLARE_MESSAGE_MAP()
};

#endif

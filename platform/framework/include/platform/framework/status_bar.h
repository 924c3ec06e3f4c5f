// CStatusBar: the line of panes along the bottom of a frame.  Pane 0 (id
// ID_SEPARATOR) is the message pane: it stretches over the width the other
// panes leave and shows the bar's window text, so the frame shows command
// prompts simply by setting that text.  The other panes start with the
// string resource of their id and are as wide as that text in the bar's
// font (the system font); their text comes from the command-UI update
// handlers of their ids at idle time (CCmdUI::SetText, Enable).
//
// Panes are sunken boxes; SBPS_POPOUT raises one, SBPS_NOBORDERS drops its
// box, SBPS_DISABLED hides its text, SBPS_STRETCH makes it share the spare
// width.  A text longer than its pane is cut at the pane's edge.
#ifndef PLATFORM_FRAMEWORK_STATUS_BAR_H
#define PLATFORM_FRAMEWORK_STATUS_BAR_H

#include <platform/framework/control_bar.h>

#include <vector>

inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_NOBORDERS = 0x0100;
inline constexpr UINT SBPS_POPOUT = 0x0200;
inline constexpr UINT SBPS_DISABLED = 0x0400;
inline constexpr UINT SBPS_STRETCH = 0x0800;

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)

public:
    using CControlBar::Create;
    CStatusBar();
    ~CStatusBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);

    // FALSE when a pane's string resource is missing (the pane stays, empty
    // and zero wide).
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nIDFind) const;  // -1 when absent
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;  // client coordinates

    // cxWidth is the width of the text area, without the pane's box.
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);

    BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
    void GetPaneText(int nIndex, CString& rString) const;
    CString GetPaneText(int nIndex) const;

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    int BarHeight() const override;
    void InvalidatePane(int nIndex);

    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    struct Pane {
        UINT nID = 0;
        UINT nStyle = SBPS_NORMAL;
        int cxText = 0;
        CString strText;
    };
    std::vector<RECT> PaneRects() const;
    int TextWidth(LPCSTR text) const;

    std::vector<Pane> m_panes;
    HFONT m_hFont = nullptr;  // the stock system font
};

#endif

// CTopicWnd: the child window that shows the current topic.
//
// This is the plain-row edition: each line of the topic text (lines end in
// CR LF) becomes one 20-pixel row, its markup commands "&(...)" stripped,
// drawn with the main frame's text drawer in the 16-dot size.  Pictures,
// links, buttons and wrapping come with the full layout; the interface
// (SetTopicText, RecalcLayout, TotalRows, RowText, scrolling through
// WM_VSCROLL with the window's own vertical scroll bar) is the one the
// full window keeps, so the splitter and the frame need not change.
//
// Scrolling is by rows: the vertical scroll position is the first row
// shown, the range 0 .. TotalRows() - rowsPerPage (0 when all rows fit).
//
// The window knows nothing of the panes around it: it tells its parent
// that it got the focus with a WM_COMMAND notification (its id, code
// kNotifySetFocus), and its owner hands it the text drawer (SetDrawer).
#ifndef READER_TOPICVIEW_TOPIC_WND_H
#define READER_TOPICVIEW_TOPIC_WND_H

#include <platform/framework/string.h>
#include <platform/framework/wnd.h>
#include <platform/types.h>

#include <vector>

class CTextDrawer;

class CTopicWnd : public CWnd {
    DECLARE_DYNAMIC(CTopicWnd)

public:
    static constexpr int kRowUnit = 20;
    // Notification code sent to the parent when the window gets the focus
    // (the value edit controls use for the same news).
    static constexpr UINT kNotifySetFocus = 0x0100;

    // Registers the window class (CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, no
    // cursor, no background brush, no icon) and keeps its name.
    CTopicWnd();
    ~CTopicWnd() override;

    // Creates the window of the registered class as a child of pParent.
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);

    // Replaces the topic by text (NUL-terminated, may be null); lays out and
    // scrolls to the top.  Always TRUE.
    BOOL SetTopicText(LPCSTR text);
    // Lays the rows out for a client area of width x height (0: the current
    // client size) and sets the vertical scroll range.
    void RecalcLayout(int width = 0, int height = 0);
    int TotalRows() const { return static_cast<int>(m_rows.size()); }
    // Copies row's display text (cut to size - 2 bytes when it is size bytes
    // or more); FALSE when the row does not exist.
    BOOL RowText(int row, LPSTR buffer, int size) const;
    int RowsPerPage() const { return m_nRowsPerPage; }

    // The text drawer used for painting (the main frame's); nothing is
    // drawn while there is none.  Not owned.
    void SetDrawer(CTextDrawer* pDrawer) { m_pDrawer = pDrawer; }
    CTextDrawer* GetDrawer() const { return m_pDrawer; }

    LPCSTR GetWindowClassName() const { return m_strWindowClass; }

    // A line of topic markup as the plain edition shows it: every "&(...)"
    // command removed, CR and LF dropped.
    static CString StripMarkup(LPCSTR line, int length);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg UINT OnGetDlgCode();

    DECLARE_MESSAGE_MAP()

private:
    void ScrollToRow(int row);

    std::vector<CString> m_rows;
    int m_nRowsPerPage = 0;
    CTextDrawer* m_pDrawer = nullptr;
    CString m_strWindowClass;
};

#endif

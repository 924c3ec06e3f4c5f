// The view of MIRUF's frame: the page of the last lookup, one line every
// 20 pixels drawn by the frame's text drawer at the 16-dot size, scrolled
// by the vertical scroll bar and the arrow, page and Home/End keys.  Lines
// wider than the view are cut at the right edge.
#ifndef MIRUF_APP_MIRUF_VIEW_H
#define MIRUF_APP_MIRUF_VIEW_H

#include <platform/framework/framework.h>

class CMirufView : public CView {
    DECLARE_DYNCREATE(CMirufView)

public:
    static constexpr int kLineHeight = 20;
    static constexpr int kMargin = 8;

    // The page changed: back to its top, scroll range to its length.
    void PageChanged();
    int TopLine() const { return m_nTopLine; }
    // Where line i of the page is drawn, in client coordinates (its top left).
    POINT LineOrigin(int line) const { return POINT{kMargin, kMargin + (line - m_nTopLine) * kLineHeight}; }

    void OnDraw(CDC* pDC) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    CMirufView() = default;

    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    int LineCount() const;
    int VisibleLines() const;
    void ScrollTo(int line);

    int m_nTopLine = 0;
};

#endif

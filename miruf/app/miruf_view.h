// The view of MIRUF's frame: the page of the last lookup drawn by the
// frame's text drawer at the 16-dot size, one row every 20 pixels.  Plain
// lines are wrapped to the view's width between the units the drawer draws
// (words with their trailing space, single Chinese characters); styled
// lines and units wider than the view are cut at its right edge.  The
// vertical scroll bar and the arrow, page and Home/End keys scroll by rows.
#ifndef MIRUF_APP_MIRUF_VIEW_H
#define MIRUF_APP_MIRUF_VIEW_H

#include <platform/framework/framework.h>

#include <string>
#include <vector>

class CMirufView : public CView {
    DECLARE_DYNCREATE(CMirufView)

public:
    static constexpr int kLineHeight = 20;
    static constexpr int kMargin = 8;

    // The page changed: rows made anew, back to the top.
    void PageChanged();
    int TopRow() const { return m_nTopRow; }
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    // The first row of a line of the page (-1 when there is no such line).
    int FirstRowOf(int line) const;
    // The bytes of the page a row shows.
    std::string RowText(int row) const;
    // Where a row is drawn, in client coordinates (its top left).
    POINT RowOrigin(int row) const { return POINT{kMargin, kMargin + (row - m_nTopRow) * kLineHeight}; }

    void OnDraw(CDC* pDC) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    CMirufView() = default;

    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // Bytes start..start+length of line `line` of the page.
    struct Row {
        int line;
        size_t start;
        size_t length;
    };
    void MakeRows();
    // Rows made anew, with the row of topLine's first row at the top.
    void Relayout(int topLine);
    int TextWidth() const;
    int VisibleRows() const;
    void ScrollTo(int row);

    std::vector<Row> m_rows;
    int m_nRowsWidth = 0;  // the text width the rows were made for
    int m_nTopRow = 0;
};

#endif

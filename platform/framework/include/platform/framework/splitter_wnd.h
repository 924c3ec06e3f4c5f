// CSplitterWnd: a static splitter, a grid of panes (usually views) with a
// bar between neighbouring columns and rows.  Each column and row has an
// ideal and a minimum size; RecalcLayout places the panes by the rule of
// LayoutSplitterTracks: a track whose ideal size is below its minimum (or
// zero) is hidden and loses its bar, the last track takes what is left.
//
// Dragging a column bar with the left button: the cursor is the
// west-east arrow over a bar; a press starts a tracking loop that reads
// mouse and key messages from the queue itself and draws an inverted
// tracker line where the bar would go; releasing the button sets the ideal
// width of the column left of the bar (TrackColumnSize) and lays out;
// Escape cancels.  Rows are dragged the same way.
#ifndef PLATFORM_FRAMEWORK_SPLITTER_WND_H
#define PLATFORM_FRAMEWORK_SPLITTER_WND_H

#include <platform/framework/wnd.h>

#include <vector>

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)

public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    // Makes the splitter window, nRows x nCols panes to be filled with
    // CreateView.  Fails for fewer than one or more than 16 rows or columns.
    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = AFX_IDW_PANE_FIRST);
    // Creates the pane (row, col) from a run-time class derived from CWnd
    // (a view normally); sizeInit.cx becomes the column's ideal width and
    // sizeInit.cy the row's ideal height.
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return static_cast<int>(m_cols.size()); }
    CWnd* GetPane(int row, int col) const;
    int IdFromRowCol(int row, int col) const;  // AFX_IDW_PANE_FIRST + row * 16 + col
    BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const;

    // Ideal and minimum; take effect at the next RecalcLayout.
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;  // current width as laid out
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;

    virtual void RecalcLayout();

    int GetSplitterBarWidth() const { return m_cxSplitter; }
    // The bar's place in client coordinates (empty when hidden): the bar
    // after column col, or after row row.
    CRect GetColumnBarRect(int col) const;
    CRect GetRowBarRect(int row) const;

protected:
    // The user moved the bar after column col so that its left edge is at
    // client x: the column's ideal width follows.  Overridable, e.g. to
    // remember the width.
    virtual void TrackColumnSize(int x, int col);
    virtual void TrackRowSize(int y, int row);
    virtual void OnDrawSplitter(CDC* pDC, const CRect& rect, bool vertical);
    // The tracking loop; answers whether the drag ended with a release.
    virtual BOOL TrackBar(bool columnBar, int index, CPoint start);

    afx_msg virtual void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

    struct Track {
        int ideal = 0;
        int minimum = 0;
        int current = 0;
        int pos = 0;
        bool barAfter = false;
    };
    std::vector<Track> m_rows;
    std::vector<Track> m_cols;
    int m_cxSplitter = 6;

private:
    void LayoutTracks(std::vector<Track>& tracks, int total);
    void DrawTracker(const CRect& rect);
    // Which bar is under a client point: (true, col) for a column bar,
    // (false, row) for a row bar; index -1 for none.
    std::pair<bool, int> BarAt(CPoint point) const;
};

#endif

// The rubber-band selection of a topic window.
//
// States: inactive, or active with its rows and columns and the text they
// yield.  A drag (the left-button handler) or MakeSelection makes it active;
// ClearSelection, a new layout and a new topic make it inactive.  The text
// is put together when the selection is made, from the rows themselves, so
// it never depends on which rows a later repaint happens to cover.
#include "topicview/topic_selection.h"

#include "topicview/topic_markup.h"
#include "topicview/topic_wnd.h"

#include <platform/framework/framework.h>

#include <algorithm>
#include <utility>

IMPLEMENT_DYNAMIC(CTopicSelection, CObject)

bool CTopicSelection::SelectedColumns(int row, int length, int* from, int* to) const {
    if (!m_bActive || row < m_nStartRow || row > m_nEndRow) return false;
    int first = row == m_nStartRow ? m_nStartColumn : 0;
    int last = row == m_nEndRow ? m_nEndColumn : length;
    first = std::clamp(first, 0, length);
    last = std::clamp(last, first, length);
    *from = first;
    *to = last;
    return true;
}

CString CTopicWnd::SelectionText() const {
    CString text;
    for (int row = m_selection.m_nStartRow; row <= m_selection.m_nEndRow; ++row) {
        if (row < 0 || row >= static_cast<int>(m_rows.size())) continue;
        const CString displayed = DisplayText(m_rows[static_cast<size_t>(row)].row);
        // A separator row is drawn as a rule, never as selected text.
        if (IsSeparatorText(displayed.Str())) continue;
        int from = 0;
        int to = 0;
        if (!m_selection.SelectedColumns(row, displayed.GetLength(), &from, &to)) continue;
        text += displayed.Mid(from, to - from);
        text += "\r\n";
    }
    return text;
}

// Repaints the document from the top of the selection's first row down to
// where its last row reaches.  Summing the rows' heights instead comes up
// short when the first row lies beside a picture and the last below it.
void CTopicWnd::RepaintSelectionRows() {
    if (GetSafeHwnd() == nullptr || m_rows.empty()) return;
    const int last = static_cast<int>(m_rows.size()) - 1;
    const int first = std::clamp(m_selection.m_nStartRow, 0, last);
    const int end = std::clamp(m_selection.m_nEndRow, first, last);
    const long top = m_rows[static_cast<size_t>(first)].top;
    const long bottom = m_rows[static_cast<size_t>(end)].reach;
    PaintRange(nullptr, 0, static_cast<int>(top - ScrollPosition(SB_VERT)), top, bottom - top);
}

void CTopicWnd::ClearSelection() {
    if (m_selection.m_bActive) {
        m_selection.m_bActive = FALSE;
        RepaintSelectionRows();
    }
    m_selection.m_strText.Empty();
}

void CTopicWnd::MakeSelection(CPoint from, CPoint to) {
    ClearSelection();
    if (to.y < from.y || (to.y == from.y && to.x < from.x)) std::swap(from, to);
    m_selection.m_ptStart = from;
    m_selection.m_ptEnd = to;
    const int vpos = ScrollPosition(SB_VERT);
    const int startRow = RowAt(from.y + vpos, nullptr);
    const int endRow = RowAt(to.y + vpos, nullptr);
    if (startRow < 0 || endRow < 0) return;
    int startColumn = ColumnAt(startRow, from.x);
    int endColumn = ColumnAt(endRow, to.x);
    if (startRow == endRow && endColumn < startColumn) std::swap(startColumn, endColumn);
    m_selection.m_nStartRow = startRow;
    m_selection.m_nEndRow = endRow;
    m_selection.m_nStartColumn = SnapColumn(startRow, startColumn);
    m_selection.m_nEndColumn = SnapColumn(endRow, endColumn);
    m_selection.m_bActive = TRUE;
    m_selection.m_strText = SelectionText();
    RepaintSelectionRows();
}

void CTopicWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    if (SetFocus() != this) UpdateWindow();
    ClearSelection();
    SetCapture();

    // The drag takes the mouse messages of this window itself until the
    // button goes up; DrawFocusRect toggles, so drawing a rectangle again
    // erases it.
    CPoint end = point;
    CRect band;
    bool shown = false;
    {
        CClientDC dc(this);
        MSG msg;
        for (;;) {
            if (!::GetMessage(&msg, m_hWnd, WM_MOUSEFIRST, WM_MOUSELAST)) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            const auto packed = static_cast<DWORD>(msg.lParam);
            const CPoint at(static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed)));
            if (msg.message == WM_LBUTTONUP) {
                end = at;
                break;
            }
            if (msg.message == WM_MOUSEMOVE) {
                if (shown) dc.DrawFocusRect(&band);
                band = CRect(std::min(point.x, at.x), std::min(point.y, at.y), std::max(point.x, at.x),
                             std::max(point.y, at.y));
                dc.DrawFocusRect(&band);
                shown = true;
            }
            if (CWnd::GetCapture() != this) break;
        }
        if (shown) dc.DrawFocusRect(&band);
    }
    if (CWnd::GetCapture() == this) ReleaseCapture();

    if (end != point) MakeSelection(point, end);
    else OnClick(nFlags, point);
}

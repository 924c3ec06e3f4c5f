// CTopicWnd layout: wrapping lines into rows for a width, the document
// geometry of the rows and the lookups on it.
//
// Every pass starts again from each line's full display text, so rows, row
// numbers and indents always follow the last width.  After a pass the rows
// are also kept in a table (m_rows) with their document positions, which
// turns RowAt, RowsHeight from the top and the skipping of rows above a
// painted range into arithmetic instead of walks over the lines.
#include "topicview/topic_wnd.h"

#include "chinese/text/text_drawer.h"
#include "chinese/text/text_runs.h"
#include "topicview/bmp_button.h"
#include "topicview/topic_markup.h"

#include <platform/framework/framework.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Mirrors the drawer's tab stops: x + 1 raised to the next multiple of 32.
int NextTabStop(int x) {
    const int moved = x + 1;
    const int over = ((moved % 32) + 32) % 32;
    return over == 0 ? moved : moved + 32 - over;
}

// A run's columns live in one byte: a unit that starts this far into a
// measured segment is beyond any run's range and measures as plain text.
constexpr int kBeyondAnyRun = 512;

// Lends the drawer a context to measure on for the duration of a layout:
// the window's own, or, for an object without window, the one its user
// attached (the screen's when there is none).
class CMeasureContext {
public:
    CMeasureContext(CTextDrawer* drawer, HWND window) : m_pDrawer(drawer), m_hWnd(window) {
        if (drawer == nullptr) return;
        m_hPrevious = drawer->GetDC();
        if (window == nullptr && m_hPrevious != nullptr) return;
        m_hDC = ::GetDC(window);
        if (m_hDC != nullptr) drawer->AttachDC(m_hDC);
    }
    ~CMeasureContext() {
        if (m_hDC == nullptr) return;
        m_pDrawer->DetachDC(m_hDC);
        if (m_hPrevious != nullptr) m_pDrawer->AttachDC(m_hPrevious);
        ::ReleaseDC(m_hWnd, m_hDC);
    }
    CMeasureContext(const CMeasureContext&) = delete;
    CMeasureContext& operator=(const CMeasureContext&) = delete;

private:
    CTextDrawer* m_pDrawer;
    HWND m_hWnd;
    HDC m_hPrevious = nullptr;
    HDC m_hDC = nullptr;
};

}  // namespace

CString CTopicWnd::DisplayText(const CTopicLine* line) const {
    if (line == nullptr) return CString();
    if (!line->HasChildWindow()) return line->m_strText;
    const int cut = line->m_strText.Find(';');
    return cut < 0 ? line->m_strText : line->m_strText.Left(cut);
}

CString CTopicWnd::FullText(const CTopicLine* line) const {
    CString text = DisplayText(line);
    if (line->m_pChildren == nullptr) return text;
    POSITION position = line->m_pChildren->GetHeadPosition();
    while (position != nullptr) text += static_cast<const CTopicLine*>(line->m_pChildren->GetNext(position))->m_strText;
    return text;
}

// How far a laid-out line reaches down the document from its top.
int CTopicWnd::LineExtent(const CTopicLine* line) {
    int extent = line->m_nHeight;
    if (line->m_pChildren == nullptr) return extent;
    const int beside = line->IsPictureWithCaption() ? line->SharedRows() : 1;
    int k = 2;
    POSITION position = line->m_pChildren->GetHeadPosition();
    while (position != nullptr) {
        const auto* row = static_cast<const CTopicLine*>(line->m_pChildren->GetNext(position));
        if (k++ > beside) extent += row->m_nHeight;
    }
    return extent;
}

int CTopicWnd::WrapLine(int width, int startRow, CTopicLine* line) {
    if (line == nullptr) return 0;
    CMeasureContext context(m_pDrawer, GetSafeHwnd());
    const int rows = WrapRows(width, startRow, line);
    RebuildRowTable();
    return rows;
}

int CTopicWnd::WrapRows(int width, int startRow, CTopicLine* line) {
    line->FreeContinuations();
    const std::string text = DisplayText(line).Str();
    line->m_strText = CString(text);
    line->m_nRow = startRow;
    // A separator is drawn as one rule whatever follows it; wrapping it
    // would turn that rest into rows of text.
    if (m_pDrawer == nullptr || IsSeparatorText(text)) return 1;

    const int level = line->Level();
    const TextRunAttr run = line->m_run;
    const int cell = TextCellWidth(level);
    const char* s = text.c_str();
    const int available = width - line->m_nIndent;
    const int whole = m_pDrawer->MeasureText(s, static_cast<int>(text.size()), level, run);
    if (whole == 0 || available >= whole || available <= 20) return 1;

    const bool picture = line->IsPictureWithCaption();
    const int shared = line->SharedRows();
    const int continuationHeight = kRowUnit + 10 * level;
    int indent = line->m_nIndent;
    int rows = 0;
    auto emit = [&](int from, int length) {
        CString piece(s + from, length);
        if (rows == 0) {
            line->m_strText = piece;
        } else {
            auto* row = new CTopicLine;
            row->m_nIndex = rows + 1;
            row->m_pParent = line;
            row->m_strText = piece;
            row->m_nHeight = continuationHeight;
            row->m_nRow = startRow + rows;
            row->m_nIndent = indent;
            if (line->m_pChildren == nullptr) line->m_pChildren = new CObList;
            line->m_pChildren->AddTail(row);
        }
        ++rows;
        if (picture && rows == shared) indent = 0;
    };

    // The segment is measured as the drawer would measure it on its own
    // (its Chinese state and any run columns counted from its start), but
    // extended unit by unit: a tab's width depends on where it starts, a
    // double-byte character takes two cells, and a word beyond any run's
    // columns takes its own extent.  Inside the first bytes of a segment a
    // run may cut or style words, so there the segment is measured whole.
    int segmentStart = 0;
    int segmentLength = 0;
    int segmentWidth = 0;
    WORD segmentState = 0;
    auto widthWith = [&](int pos, int n, WORD* state) {
        *state = segmentState;
        NextTextRun(s + pos, state);
        if (run != 0 && segmentLength < kBeyondAnyRun)
            return m_pDrawer->MeasureText(s + segmentStart, segmentLength + n, level, run);
        if (n == 1 && s[pos] == '\t') return NextTabStop(segmentWidth);
        if (*state == 1) return segmentWidth + n * cell;
        return segmentWidth + m_pDrawer->MeasureText(s + pos, n, level, 0);
    };
    auto restart = [&](int at) {
        segmentStart = at;
        segmentLength = 0;
        segmentWidth = 0;
        segmentState = 0;
    };

    int pos = 0;
    WORD state = 0;
    for (;;) {
        const int n = NextTextRun(s + pos, &state);
        if (n == 0) break;
        WORD unitState = 0;
        int withUnit = widthWith(pos, n, &unitState);
        if (segmentWidth <= available && withUnit >= available) {
            if (segmentLength > 0) {
                emit(segmentStart, segmentLength);
                restart(pos);
                withUnit = widthWith(pos, n, &unitState);
            }
            // The unit fills or overflows a row of its own.
            if (withUnit >= available) {
                emit(pos, n);
                pos += n;
                restart(pos);
                continue;
            }
        }
        segmentLength += n;
        segmentWidth = withUnit;
        segmentState = unitState;
        pos += n;
    }
    if (segmentLength > 0 || rows == 0) emit(segmentStart, segmentLength);
    return rows;
}

BOOL CTopicWnd::LayoutLines(int width) {
    if (width < kRowUnit || m_pDrawer == nullptr || m_pLines == nullptr) return FALSE;
    CMeasureContext context(m_pDrawer, GetSafeHwnd());
    int total = 0;
    POSITION position = m_pLines->GetHeadPosition();
    while (position != nullptr) {
        auto* line = static_cast<CTopicLine*>(m_pLines->GetNext(position));
        line->m_strText = FullText(line);
        total += WrapRows(width, total, line);
    }
    RebuildRowTable();
    return TRUE;
}

BOOL CTopicWnd::RowsOverflow(int width, int pageHeight) {
    if (width < kRowUnit || m_pDrawer == nullptr || m_pLines == nullptr) return FALSE;
    CMeasureContext context(m_pDrawer, GetSafeHwnd());
    // The height so far is the bottom of the last line wrapped, so the
    // checks every 20 rows need no walk over the rows.
    int total = 0;
    long height = 0;
    BOOL overflow = FALSE;
    POSITION position = m_pLines->GetHeadPosition();
    while (position != nullptr) {
        auto* line = static_cast<CTopicLine*>(m_pLines->GetNext(position));
        line->m_strText = FullText(line);
        const int before = total;
        total += WrapRows(width, total, line);
        height += LineExtent(line);
        if (total / kRowUnit != before / kRowUnit && height > pageHeight) {
            overflow = TRUE;
            break;
        }
    }
    if (!overflow) overflow = height > pageHeight ? TRUE : FALSE;
    RebuildRowTable();
    return overflow;
}

void CTopicWnd::RebuildRowTable() {
    m_rows.clear();
    if (m_pLines == nullptr) return;
    int pos = 0;
    POSITION position = m_pLines->GetHeadPosition();
    while (position != nullptr) {
        auto* line = static_cast<CTopicLine*>(m_pLines->GetNext(position));
        const int lineRows = 1 + line->ContinuationCount();
        const int first = static_cast<int>(m_rows.size());
        const int top = pos;
        const int bandHeight = line->m_nHeight;
        const int band = line->IsPictureWithCaption() ? std::min(line->SharedRows(), lineRows) : 0;
        RowGeometry geometry;
        geometry.line = line;
        geometry.firstOfLine = first;
        geometry.lineRows = lineRows;
        int cursor = top;
        POSITION next = line->m_pChildren != nullptr ? line->m_pChildren->GetHeadPosition() : nullptr;
        for (int k = 1; k <= lineRows; ++k) {
            CTopicLine* row = line;
            if (k > 1) {
                if (next == nullptr) break;
                row = static_cast<CTopicLine*>(line->m_pChildren->GetNext(next));
            }
            geometry.row = row;
            if (k <= band) {
                // Beside the picture: 20-pixel steps from the line's top; the
                // band's last row answers for the rest of the picture.
                geometry.beside = k;
                geometry.top = top + kRowUnit * (k - 1);
                geometry.height = row->m_nHeight;
                geometry.reach = k < band ? top + kRowUnit * k : top + bandHeight;
                if (k == band) cursor = top + bandHeight;
            } else {
                geometry.beside = 0;
                geometry.top = cursor;
                geometry.height = row->m_nHeight;
                geometry.reach = cursor + row->m_nHeight;
                cursor += row->m_nHeight;
            }
            m_rows.push_back(geometry);
        }
        pos = std::max(cursor, band > 0 ? top + bandHeight : cursor);
    }
}

int CTopicWnd::TotalRows() const {
    if (m_pLines == nullptr) return 0;
    int total = 0;
    POSITION position = m_pLines->GetHeadPosition();
    while (position != nullptr) {
        const auto* line = static_cast<const CTopicLine*>(m_pLines->GetNext(position));
        total += 1 + line->ContinuationCount();
    }
    return total;
}

// What row r adds to a range first ... last: a picture band counts the
// picture's height for its first row, unless the range ends among the rows
// beside the picture, where each of them counts one row unit (the range then
// ends where that row ends).  A range that reaches the last row of a line
// whose caption is shorter than the picture still ends below the picture.
int CTopicWnd::RowContribution(int row, int first, int last) const {
    const int size = static_cast<int>(m_rows.size());
    if (row < 0 || row >= size) return kRowUnit;
    const RowGeometry& g = m_rows[static_cast<size_t>(row)];
    if (g.beside == 0) return g.height;
    if (last < size) {
        const RowGeometry& end = m_rows[static_cast<size_t>(last)];
        if (end.line == g.line && end.beside > 0 && !(end.beside == g.lineRows && first <= g.firstOfLine))
            return kRowUnit;
    }
    return g.beside == 1 ? g.height : 0;
}

int CTopicWnd::RowsHeight(int first, int count) const {
    if (count <= 0) return 0;
    const int size = static_cast<int>(m_rows.size());
    const long last = static_cast<long>(first) + count - 1;
    if (first == 0 || (first < 0 && last < 0)) {
        // From the top, the range ends where its last row reaches.
        if (first == 0) {
            if (size == 0) return count * kRowUnit;
            if (last < size) return m_rows[static_cast<size_t>(last)].reach;
            return m_rows.back().reach + static_cast<int>(last - size + 1) * kRowUnit;
        }
        return count * kRowUnit;
    }
    long height = 0;
    for (long r = first; r <= last; ++r) {
        if (r < 0 || r >= size) {
            // Rows that do not exist count one unit each; skip them in bulk.
            const long end = r < 0 ? std::min(last, -1L) : last;
            height += (end - r + 1) * kRowUnit;
            r = end;
            continue;
        }
        height += RowContribution(static_cast<int>(r), first, static_cast<int>(last));
    }
    return static_cast<int>(std::min<long>(height, 0x7FFFFFFF));
}

int CTopicWnd::RowAt(int y, CTopicLine** line) const {
    if (line != nullptr) *line = nullptr;
    if (y <= 0 || m_rows.empty()) return -1;
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), y,
                               [](const RowGeometry& g, int value) { return g.reach < value; });
    if (it == m_rows.end()) --it;
    if (line != nullptr) *line = it->row;
    return static_cast<int>(it - m_rows.begin());
}

BOOL CTopicWnd::RowText(int row, LPSTR buffer, int size) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || buffer == nullptr || size <= 0) return FALSE;
    const CString text = DisplayText(m_rows[static_cast<size_t>(row)].row);
    int n = text.GetLength();
    if (n >= size) n = std::max(0, size - 2);
    std::memcpy(buffer, static_cast<LPCSTR>(text), static_cast<size_t>(n));
    buffer[n] = '\0';
    return TRUE;
}

int CTopicWnd::SnapColumn(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return 0;
    const CString text = DisplayText(m_rows[static_cast<size_t>(row)].row);
    const int length = text.GetLength();
    if (column <= 0) return 0;
    if (column >= length) return length;
    const char* s = text;
    int pos = 0;
    WORD state = 0;
    while (pos < column) {
        const int n = NextTextRun(s + pos, &state);
        if (n == 0) break;
        if (state == 1 && pos + n > column) return pos + n;
        pos += n;
    }
    return column;
}

int CTopicWnd::ColumnAt(int row, int x) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || m_pDrawer == nullptr) return 0;
    const CTopicLine* line = m_rows[static_cast<size_t>(row)].row;
    char text[512];
    if (!RowText(row, text, static_cast<int>(sizeof text))) return 0;
    const int distance = x + ScrollPosition(SB_HORZ) - line->m_nIndent;
    if (distance <= 0) return 0;
    CMeasureContext context(m_pDrawer, GetSafeHwnd());
    return m_pDrawer->FitText(text, distance, line->Level());
}

CTopicWnd::TextAtResult CTopicWnd::TextAt(CPoint point, int length) const {
    TextAtResult result;
    const int row = RowAt(point.y + ScrollPosition(SB_VERT), nullptr);
    if (row < 0) return result;
    char text[512];
    RowText(row, text, static_cast<int>(sizeof text));
    result.row = row;
    result.column = SnapColumn(row, ColumnAt(row, point.x));
    const int available = static_cast<int>(std::strlen(text));
    const int column = std::min(result.column, available);
    result.text = CString(text + column, std::clamp(length, 0, available - column));
    return result;
}

int CTopicWnd::MaxIndent() const {
    int indent = 0;
    if (m_pLines == nullptr) return 0;
    POSITION position = m_pLines->GetHeadPosition();
    while (position != nullptr)
        indent = std::max(indent, static_cast<const CTopicLine*>(m_pLines->GetNext(position))->m_nIndent);
    return indent;
}

void CTopicWnd::HideChildWindows() {
    if (m_pLines == nullptr) return;
    POSITION position = m_pLines->GetHeadPosition();
    while (position != nullptr) {
        auto* line = static_cast<CTopicLine*>(m_pLines->GetNext(position));
        if (line->m_pWindow != nullptr && line->m_pWindow->GetSafeHwnd() != nullptr)
            line->m_pWindow->ShowWindow(SW_HIDE);
    }
}

CSize CTopicWnd::ClientSize() const {
    if (GetSafeHwnd() == nullptr) return CSize(m_nLayoutWidth, m_nLayoutHeight);
    CRect client;
    GetClientRect(&client);
    return CSize(client.Width(), client.Height());
}

int CTopicWnd::ScrollPosition(int bar) const { return GetSafeHwnd() != nullptr ? GetScrollPos(bar) : 0; }

void CTopicWnd::RecalcLayout(int width, int height) {
    m_selection.m_bActive = FALSE;
    m_selection.m_strText.Empty();
    const CSize client = ClientSize();
    if (width == 0) width = client.cx;
    if (height == 0) height = client.cy;
    m_nLayoutWidth = width;
    m_nLayoutHeight = height;
    m_nRowUnit = kRowUnit;
    m_nRowsPerPage = std::max(0, height) / kRowUnit;

    const bool window = GetSafeHwnd() != nullptr;
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    int minPos = 0;
    int maxPos = 0;
    if (window) GetScrollRange(SB_VERT, &minPos, &maxPos);
    if (maxPos == 100) maxPos = 0;  // the range a new window starts with
    // A shown bar is already outside the client area.
    const bool barShown = maxPos != 0;
    const int bar = barShown ? 0 : barWidth;
    if (m_pDrawer == nullptr) return;

    CMeasureContext context(m_pDrawer, GetSafeHwnd());
    int layoutWidth = width - 5;
    if (RowsOverflow(width - bar - 5, height)) {
        if (!barShown) layoutWidth -= barWidth;
    } else if (barShown) {
        layoutWidth += barWidth;
    }
    LayoutLines(layoutWidth);
    if (!window) return;

    const int total = RowsHeight(0, TotalRows());
    if (total <= height) {
        SetScrollRange(SB_VERT, 0, 0, TRUE);
    } else {
        int most = total - (m_nRowsPerPage - 2) * kRowUnit;
        most -= most % kRowUnit;
        SetScrollRange(SB_VERT, 0, std::max(0, most), TRUE);
    }
    const int need = MaxIndent() + 10;
    SetScrollRange(SB_HORZ, 0, width < need ? need - width : 0, TRUE);
}

int CTopicWnd::MeasureRow(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || m_pDrawer == nullptr) return 0;
    const CTopicLine* line = m_rows[static_cast<size_t>(row)].row;
    const CString text = DisplayText(line);
    CMeasureContext context(m_pDrawer, GetSafeHwnd());
    return m_pDrawer->MeasureText(text, text.GetLength(), line->Level(), line->m_run);
}

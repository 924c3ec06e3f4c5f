/*
 * Divides a window into a grid of child panes separated by bars that the mouse can drag. m_rows
 * and m_cols hold the wanted and minimum sizes; RecalcLayout turns them into positions, sizes and
 * bar flags, which painting, hit testing and dragging then read. A finished drag changes one
 * wanted size and lays everything out again. CreateStatic must come first, since it sizes the
 * track vectors against which the other methods check their indexes.
 */
#include <platform/framework/splitter_wnd.h>

#include <platform/framework/dc.h>

#include "bar_drawing.h"
#include "splitter_layout.h"

#include <algorithm>

using platform::framework::FillSolid;
using platform::framework::SysColour;

namespace {

// Also the stride between rows in the pane ids, so a larger column count would make ids of
// neighbouring rows collide.
constexpr int kMaxTracks = 16;

}  // namespace

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CSplitterWnd::CSplitterWnd() = default;
CSplitterWnd::~CSplitterWnd() = default;

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
    if (pParentWnd == nullptr || nRows < 1 || nCols < 1 || nRows > kMaxTracks || nCols > kMaxTracks) return FALSE;
    // The tracks are set up before the window is created, so that a size message during creation
    // finds them.
    m_rows.assign(static_cast<size_t>(nRows), Track{});
    m_cols.assign(static_cast<size_t>(nCols), Track{});
    LPCSTR className = AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW), GetSysColorBrush(COLOR_BTNFACE));
    CRect client;
    pParentWnd->GetClientRect(&client);
    return CreateEx(0, className, nullptr, dwStyle | WS_CHILD, client, pParentWnd, nID);
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext) {
    if (row < 0 || col < 0 || row >= GetRowCount() || col >= GetColumnCount() || pViewClass == nullptr) return FALSE;
    // A cell takes one pane; a second request for it fails and leaves the first alone.
    if (GetPane(row, col) != nullptr) return FALSE;
    CObject* object = pViewClass->CreateObject();
    auto* pane = dynamic_cast<CWnd*>(object);
    // Reached when no object was made or when it is not a CWnd. Deleting a null pointer does
    // nothing.
    if (pane == nullptr) {
        delete object;
        return FALSE;
    }
    // The pane's size becomes the wanted size of its whole column and row, so among panes sharing
    // a track the last one created decides.
    m_cols[static_cast<size_t>(col)].ideal = sizeInit.cx;
    m_rows[static_cast<size_t>(row)].ideal = sizeInit.cy;
    const CRect rect(0, 0, std::max(sizeInit.cx, 0), std::max(sizeInit.cy, 0));
    // A view that fails to be made destroys (and deletes) itself.
    return pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, this,
                        static_cast<UINT>(IdFromRowCol(row, col)), pContext);
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
    if (m_hWnd == nullptr || row < 0 || col < 0 || row >= GetRowCount() || col >= GetColumnCount()) return nullptr;
    // Panes are found by child id and no pointer is stored, so an empty cell simply yields null.
    return GetDlgItem(IdFromRowCol(row, col));
}

int CSplitterWnd::IdFromRowCol(int row, int col) const {
    // Row 2, column 3 gives the first id plus 2 * 16 + 3 = 35; IsChildPane reverses it with 35 /
    // 16 = 2 and 35 % 16 = 3.
    return static_cast<int>(AFX_IDW_PANE_FIRST) + row * kMaxTracks + col;
}

BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const {
    if (pWnd == nullptr || pWnd->GetParent() != this) return FALSE;
    const int id = pWnd->GetDlgCtrlID() - static_cast<int>(AFX_IDW_PANE_FIRST);
    const int row = id / kMaxTracks;
    const int col = id % kMaxTracks;
    // The sign needs its own test: for -1 the division gives row 0 and column -1, which both pass
    // the upper bounds. The outputs are written only after all tests succeed.
    if (id < 0 || row >= GetRowCount() || col >= GetColumnCount()) return FALSE;
    if (pRow != nullptr) *pRow = row;
    if (pCol != nullptr) *pCol = col;
    return TRUE;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
    // Only stores the values; they take effect at the next RecalcLayout. An index out of range is
    // ignored.
    if (col < 0 || col >= GetColumnCount()) return;
    m_cols[static_cast<size_t>(col)].ideal = cxIdeal;
    m_cols[static_cast<size_t>(col)].minimum = cxMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const {
    cxCur = 0;
    cxMin = 0;
    if (col < 0 || col >= GetColumnCount()) return;
    // This is the size from the last layout, not the wanted one, so a hidden column reports 0.
    cxCur = m_cols[static_cast<size_t>(col)].current;
    cxMin = m_cols[static_cast<size_t>(col)].minimum;
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin) {
    // As with columns, the window does not change until RecalcLayout runs.
    if (row < 0 || row >= GetRowCount()) return;
    m_rows[static_cast<size_t>(row)].ideal = cyIdeal;
    m_rows[static_cast<size_t>(row)].minimum = cyMin;
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const {
    cyCur = 0;
    cyMin = 0;
    if (row < 0 || row >= GetRowCount()) return;
    // The laid-out height, which can differ from the cyIdeal given to SetRowInfo.
    cyCur = m_rows[static_cast<size_t>(row)].current;
    cyMin = m_rows[static_cast<size_t>(row)].minimum;
}

// Runs the plain arithmetic on copies and writes back only its results. The wanted size is left
// alone, so a track squeezed by a small window regains it when the window grows.
void CSplitterWnd::LayoutTracks(std::vector<Track>& tracks, int total) {
    std::vector<platform::framework::SplitterTrack> input;
    input.reserve(tracks.size());
    for (const Track& t : tracks) input.push_back({t.ideal, t.minimum});
    const auto spans = platform::framework::LayoutSplitterTracks(input, total, m_cxSplitter);
    for (size_t i = 0; i < tracks.size(); ++i) {
        tracks[i].pos = spans[i].pos;
        tracks[i].current = spans[i].size;
        tracks[i].barAfter = spans[i].barAfter;
    }
}

void CSplitterWnd::RecalcLayout() {
    if (m_hWnd == nullptr) return;
    CRect client;
    GetClientRect(&client);
    LayoutTracks(m_cols, client.Width());
    LayoutTracks(m_rows, client.Height());
    for (int row = 0; row < GetRowCount(); ++row) {
        for (int col = 0; col < GetColumnCount(); ++col) {
            CWnd* pane = GetPane(row, col);
            if (pane == nullptr) continue;
            const Track& r = m_rows[static_cast<size_t>(row)];
            const Track& c = m_cols[static_cast<size_t>(col)];
            // A hidden track leaves its panes zero-sized, not destroyed.
            const int width = r.current > 0 ? c.current : 0;
            // A pane shows only if both its tracks do; one hidden track makes width and height
            // both zero.
            const int height = c.current > 0 ? r.current : 0;
            pane->MoveWindow(c.pos, r.pos, width, height, TRUE);
        }
    }
    // The bars are painted by this window itself, so they have to be redrawn at their new places.
    Invalidate(TRUE);
}

CRect CSplitterWnd::GetColumnBarRect(int col) const {
    // An empty rectangle means no bar; OnPaint skips it, and PtInRect is false for it at every
    // point.
    if (col < 0 || col >= GetColumnCount() || !m_cols[static_cast<size_t>(col)].barAfter) return CRect();
    CRect client;
    GetClientRect(&client);
    const Track& c = m_cols[static_cast<size_t>(col)];
    // The bar starts where its column ends and runs the full client height, across any row bars.
    return CRect(c.pos + c.current, 0, c.pos + c.current + m_cxSplitter, client.Height());
}

CRect CSplitterWnd::GetRowBarRect(int row) const {
    if (row < 0 || row >= GetRowCount() || !m_rows[static_cast<size_t>(row)].barAfter) return CRect();
    CRect client;
    GetClientRect(&client);
    const Track& r = m_rows[static_cast<size_t>(row)];
    return CRect(0, r.pos + r.current, client.Width(), r.pos + r.current + m_cxSplitter);
}

// Columns are searched first, so a point where two bars cross belongs to the column bar. An index
// of -1 means no bar, whatever the flag says.
std::pair<bool, int> CSplitterWnd::BarAt(CPoint point) const {
    for (int col = 0; col < GetColumnCount(); ++col)
        if (GetColumnBarRect(col).PtInRect(point)) return {true, col};
    for (int row = 0; row < GetRowCount(); ++row)
        if (GetRowBarRect(row).PtInRect(point)) return {false, row};
    return {true, -1};
}

void CSplitterWnd::TrackColumnSize(int x, int col) {
    if (col < 0 || col >= GetColumnCount()) return;
    // x is the bar's new left edge, hence the column's new end: with the column at 105 and x at
    // 180 the wanted width is 75. The minimum is not applied here; a smaller width hides the
    // column at the next layout.
    m_cols[static_cast<size_t>(col)].ideal = std::max(x - m_cols[static_cast<size_t>(col)].pos, 0);
}

void CSplitterWnd::TrackRowSize(int y, int row) {
    if (row < 0 || row >= GetRowCount()) return;
    // A bar dragged above the start of its row gives height 0 rather than a negative one.
    m_rows[static_cast<size_t>(row)].ideal = std::max(y - m_rows[static_cast<size_t>(row)].pos, 0);
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CSplitterWnd::OnDrawSplitter(CDC* pDC, const CRect& rect, bool vertical) {
    HDC hdc = pDC->m_hDC;
    // The face fills the whole bar first, and the one-pixel lines go over it. For a vertical bar
    // from 100 to 107 the light line is at 100, the shadow at 105 and the dark line at 106.
    FillSolid(hdc, rect, SysColour(COLOR_BTNFACE));
    // Light on the leading side, shadow and a dark line on the trailing side.
    if (vertical) {
        FillSolid(hdc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, SysColour(COLOR_BTNHIGHLIGHT));
        FillSolid(hdc, RECT{rect.right - 2, rect.top, rect.right - 1, rect.bottom}, SysColour(COLOR_BTNSHADOW));
        FillSolid(hdc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, SysColour(COLOR_WINDOWFRAME));
    } else {
        FillSolid(hdc, RECT{rect.left, rect.top, rect.right, rect.top + 1}, SysColour(COLOR_BTNHIGHLIGHT));
        FillSolid(hdc, RECT{rect.left, rect.bottom - 2, rect.right, rect.bottom - 1}, SysColour(COLOR_BTNSHADOW));
        FillSolid(hdc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, SysColour(COLOR_WINDOWFRAME));
    }
}

void CSplitterWnd::OnPaint() {
    CPaintDC dc(this);
    for (int col = 0; col < GetColumnCount(); ++col) {
        const CRect bar = GetColumnBarRect(col);
        if (!bar.IsRectEmpty()) OnDrawSplitter(&dc, bar, true);
    }
    // Row bars come second and so cover the column bars where they cross.
    for (int row = 0; row < GetRowCount(); ++row) {
        const CRect bar = GetRowBarRect(row);
        if (!bar.IsRectEmpty()) OnDrawSplitter(&dc, bar, false);
    }
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // Only the splitter's own client area is tested; over a pane the base class decides.
    if (pWnd == this && nHitTest == static_cast<UINT>(HTCLIENT)) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        const auto [column, index] = BarAt(point);
        // Returning TRUE ends the handling, so the sizing cursor is not replaced.
        if (index >= 0) {
            ::SetCursor(LoadCursor(nullptr, column ? IDC_SIZEWE : IDC_SIZENS));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point) {
    const auto [column, index] = BarAt(point);
    if (index >= 0) TrackBar(column, index, point);
}

void CSplitterWnd::DrawTracker(const CRect& rect) {
    HDC hdc = ::GetDC(m_hWnd);
    // Inverting the same rectangle twice restores the pixels, so each drawing in TrackBar must be
    // matched by one that erases it.
    PatBlt(hdc, rect.left, rect.top, rect.Width(), rect.Height(), DSTINVERT);
    ::ReleaseDC(m_hWnd, hdc);
}

// Runs its own message loop until the drag ends. Only an inverted outline moves meanwhile; the
// tracks change after the left button is released, and any other ending leaves the layout as it
// was.
BOOL CSplitterWnd::TrackBar(bool columnBar, int index, CPoint start) {
    CRect client;
    GetClientRect(&client);
    CRect tracker = columnBar ? GetColumnBarRect(index) : GetRowBarRect(index);
    if (tracker.IsRectEmpty()) return FALSE;
    // Where in the bar it was grabbed, so that it does not jump to the pointer: grabbed at 103
    // with the bar at 100, the offset is 3, and a pointer at 153 puts the edge at 150.
    const int grab = columnBar ? start.x - tracker.left : start.y - tracker.top;
    const int limit = (columnBar ? client.Width() : client.Height()) - m_cxSplitter;

    SetCapture();
    ::SetCursor(LoadCursor(nullptr, columnBar ? IDC_SIZEWE : IDC_SIZENS));
    DrawTracker(tracker);
    bool accepted = false;
    for (;;) {
        MSG msg;
        if (!::GetMessage(&msg, nullptr, 0, 0)) {
            // Leave the quit for the application's own loop.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Capture can be lost while other messages are dispatched; the drag then ends without
        // being accepted.
        if (::GetCapture() != m_hWnd) break;
        if (msg.message == WM_MOUSEMOVE) {
            CPoint point(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
            // Mouse positions are relative to the window that received the message.
            if (msg.hwnd != m_hWnd) ::MapWindowPoints(msg.hwnd, m_hWnd, &point, 1);
            // The bar stays wholly inside the client area. The inner max keeps the upper bound
            // from falling below 0 when the window is narrower than a bar, as std::clamp requires.
            const int edge = std::clamp((columnBar ? point.x : point.y) - grab, 0, std::max(limit, 0));
            CRect moved = tracker;
            if (columnBar)
                moved.OffsetRect(edge - tracker.left, 0);
            else
                moved.OffsetRect(0, edge - tracker.top);
            if (!(moved == tracker)) {
                // The outline is erased at the old place before tracker changes, since afterwards
                // that place is no longer known.
                DrawTracker(tracker);
                tracker = moved;
                DrawTracker(tracker);
            }
        } else if (msg.message == WM_LBUTTONUP) {
            accepted = true;
            break;
        } else if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == WM_RBUTTONDOWN) {
            break;
        } else if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_CHAR) {
            // Other keys are swallowed while dragging.
        } else {
            ::DispatchMessage(&msg);
        }
    }
    // Every way out of the loop leaves one outline on the screen, which this erases.
    DrawTracker(tracker);
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (!accepted) return FALSE;
    if (columnBar)
        TrackColumnSize(tracker.left, index);
    else
        TrackRowSize(tracker.top, index);
    RecalcLayout();
    return TRUE;
}

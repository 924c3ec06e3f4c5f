#include "topicview/topic_wnd.h"

#include "chinese/text/text_drawer.h"

#include <platform/framework/framework.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CTopicWnd, CWnd)

BEGIN_MESSAGE_MAP(CTopicWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_SETFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

namespace {

// Left margin of the plain rows and the offset of the text inside a row.
constexpr int kTextLeft = 4;
constexpr int kTextTop = 2;

}  // namespace

CTopicWnd::CTopicWnd() {
    m_strWindowClass = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, nullptr, nullptr, nullptr);
}

CTopicWnd::~CTopicWnd() = default;

BOOL CTopicWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) {
    return CWnd::Create(m_strWindowClass, "", dwStyle, rect, pParent, nID);
}

CString CTopicWnd::StripMarkup(LPCSTR line, int length) {
    std::string out;
    out.reserve(static_cast<size_t>(length));
    int i = 0;
    while (i < length) {
        const char c = line[i];
        if (c == '&' && i + 1 < length && line[i + 1] == '(') {
            // A command runs to its closing parenthesis; an unclosed one
            // takes the rest of the line.
            int end = i + 2;
            while (end < length && line[end] != ')') ++end;
            i = end < length ? end + 1 : length;
            continue;
        }
        if (c != '\r' && c != '\n') out.push_back(c);
        ++i;
    }
    return CString(out.c_str());
}

BOOL CTopicWnd::SetTopicText(LPCSTR text) {
    m_rows.clear();
    if (text != nullptr) {
        const char* p = text;
        while (*p != '\0') {
            const char* end = p;
            while (*end != '\0' && *end != '\r' && *end != '\n') ++end;
            m_rows.push_back(StripMarkup(p, static_cast<int>(end - p)));
            // CR LF, a CR alone or an LF alone end a line; the end of the
            // text after a line end makes no further line.
            if (*end == '\r') {
                ++end;
                if (*end == '\n') ++end;
            } else if (*end == '\n') {
                ++end;
            }
            p = end;
        }
    }
    RecalcLayout(0, 0);
    if (GetSafeHwnd() != nullptr) {
        SetScrollPos(SB_VERT, 0, TRUE);
        Invalidate(TRUE);
    }
    return TRUE;
}

void CTopicWnd::RecalcLayout(int width, int height) {
    (void)width;
    if (height == 0 && GetSafeHwnd() != nullptr) {
        CRect client;
        GetClientRect(&client);
        height = client.Height();
    }
    m_nRowsPerPage = std::max(0, height / kRowUnit);
    if (GetSafeHwnd() == nullptr) return;
    const int maxPos = std::max(0, TotalRows() - m_nRowsPerPage);
    SetScrollRange(SB_VERT, 0, maxPos, TRUE);
    if (GetScrollPos(SB_VERT) > maxPos) SetScrollPos(SB_VERT, maxPos, TRUE);
}

BOOL CTopicWnd::RowText(int row, LPSTR buffer, int size) const {
    if (row < 0 || row >= TotalRows() || buffer == nullptr || size <= 0) return FALSE;
    const CString& text = m_rows[static_cast<size_t>(row)];
    int n = text.GetLength();
    if (n >= size) n = std::max(0, size - 2);
    std::memcpy(buffer, static_cast<LPCSTR>(text), static_cast<size_t>(n));
    buffer[n] = '\0';
    return TRUE;
}

void CTopicWnd::ScrollToRow(int row) {
    int minPos = 0;
    int maxPos = 0;
    GetScrollRange(SB_VERT, &minPos, &maxPos);
    row = std::clamp(row, minPos, maxPos);
    if (row == GetScrollPos(SB_VERT)) return;
    SetScrollPos(SB_VERT, row, TRUE);
    Invalidate(FALSE);
}

void CTopicWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* /*pScrollBar*/) {
    const int pos = GetScrollPos(SB_VERT);
    const int page = std::max(1, m_nRowsPerPage);
    switch (nSBCode) {
        case SB_LINEUP: ScrollToRow(pos - 1); break;
        case SB_LINEDOWN: ScrollToRow(pos + 1); break;
        case SB_PAGEUP: ScrollToRow(pos - page); break;
        case SB_PAGEDOWN: ScrollToRow(pos + page); break;
        case SB_TOP: ScrollToRow(0); break;
        case SB_BOTTOM: ScrollToRow(TotalRows()); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: ScrollToRow(static_cast<int>(nPos)); break;
        default: break;
    }
}

void CTopicWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout(cx, cy);
}

BOOL CTopicWnd::OnEraseBkgnd(CDC* /*pDC*/) {
    return TRUE;  // painting fills every pixel
}

void CTopicWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
    if (m_pDrawer == nullptr) return;
    const HDC previous = m_pDrawer->GetDC();
    m_pDrawer->AttachDC(dc.GetSafeHdc());
    const int first = GetScrollPos(SB_VERT);
    for (int row = first; row < TotalRows(); ++row) {
        const int y = (row - first) * kRowUnit;
        if (y >= client.bottom) break;
        const CString& text = m_rows[static_cast<size_t>(row)];
        if (text.GetLength() > 0)
            m_pDrawer->DrawText(kTextLeft, y + kTextTop, text, text.GetLength(), 0, SRCAND, 0);
    }
    m_pDrawer->DetachDC(dc.GetSafeHdc());
    if (previous != nullptr) m_pDrawer->AttachDC(previous);
}

void CTopicWnd::OnSetFocus(CWnd* pOldWnd) {
    CWnd::OnSetFocus(pOldWnd);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), static_cast<WORD>(kNotifySetFocus)),
                            reinterpret_cast<LPARAM>(m_hWnd));
}

void CTopicWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    SetFocus();
    CWnd::OnLButtonDown(nFlags, point);
}

UINT CTopicWnd::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

#include "app/miruf_view.h"

#include "app/miruf_frame.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CMirufView, CView)

BEGIN_MESSAGE_MAP(CMirufView, CView)
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

CMirufFrame* Frame(const CWnd* view) { return dynamic_cast<CMirufFrame*>(view->GetParentFrame()); }

}  // namespace

BOOL CMirufView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_VSCROLL;
    return CView::PreCreateWindow(cs);
}

int CMirufView::LineCount() const {
    const CMirufFrame* frame = Frame(this);
    return frame != nullptr ? static_cast<int>(frame->Page().lines.size()) : 0;
}

int CMirufView::VisibleLines() const {
    RECT client{};
    GetClientRect(&client);
    return std::max(1, (client.bottom - client.top - kMargin) / kLineHeight);
}

void CMirufView::ScrollTo(int line) {
    const int last = std::max(0, LineCount() - VisibleLines());
    const int top = std::clamp(line, 0, last);
    SetScrollRange(SB_VERT, 0, last, FALSE);
    SetScrollPos(SB_VERT, top, TRUE);
    if (top == m_nTopLine) return;
    m_nTopLine = top;
    Invalidate();
}

void CMirufView::PageChanged() {
    m_nTopLine = -1;
    ScrollTo(0);
}

void CMirufView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    const int top = m_nTopLine;
    m_nTopLine = -1;
    ScrollTo(top);
}

void CMirufView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    switch (nSBCode) {
        case SB_LINEUP: ScrollTo(m_nTopLine - 1); break;
        case SB_LINEDOWN: ScrollTo(m_nTopLine + 1); break;
        case SB_PAGEUP: ScrollTo(m_nTopLine - VisibleLines()); break;
        case SB_PAGEDOWN: ScrollTo(m_nTopLine + VisibleLines()); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: ScrollTo(static_cast<int>(nPos)); break;
        case SB_TOP: ScrollTo(0); break;
        case SB_BOTTOM: ScrollTo(LineCount()); break;
        default: break;
    }
}

void CMirufView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    switch (nChar) {
        case VK_UP: OnVScroll(SB_LINEUP, 0, nullptr); break;
        case VK_DOWN: OnVScroll(SB_LINEDOWN, 0, nullptr); break;
        case VK_PRIOR: OnVScroll(SB_PAGEUP, 0, nullptr); break;
        case VK_NEXT: OnVScroll(SB_PAGEDOWN, 0, nullptr); break;
        case VK_HOME: OnVScroll(SB_TOP, 0, nullptr); break;
        case VK_END: OnVScroll(SB_BOTTOM, 0, nullptr); break;
        default: CView::OnKeyDown(nChar, nRepCnt, nFlags); break;
    }
}

void CMirufView::OnDraw(CDC* pDC) {
    CMirufFrame* frame = Frame(this);
    if (frame == nullptr) return;
    RECT client{};
    GetClientRect(&client);
    pDC->FillSolidRect(&client, RGB(255, 255, 255));
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetBkColor(RGB(255, 255, 255));
    CTextDrawer& drawer = frame->Drawer();
    drawer.AttachDC(pDC->GetSafeHdc());
    const std::vector<miruf::PageLine>& lines = frame->Page().lines;
    for (int i = std::max(0, m_nTopLine); i < static_cast<int>(lines.size()); ++i) {
        const POINT at = LineOrigin(i);
        if (at.y >= client.bottom) break;
        const miruf::PageLine& line = lines[static_cast<size_t>(i)];
        if (line.rule) {
            pDC->FillSolidRect(kMargin, at.y + kLineHeight / 2, std::max(0, static_cast<int>(client.right) - 2 * kMargin), 1,
                               RGB(128, 128, 128));
        } else if (!line.text.empty()) {
            drawer.DrawText(at.x, at.y, line.text.c_str(), static_cast<int>(line.text.size()), kTextLevel16, SRCAND,
                            line.run);
            // Runs leave the colour they set; the next line starts in black.
            pDC->SetTextColor(RGB(0, 0, 0));
        }
    }
    drawer.DetachDC(pDC->GetSafeHdc());
}

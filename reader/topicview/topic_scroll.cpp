// CTopicWnd scrolling: vertical by rows and pages in document pixels,
// horizontal for pictures wider than the window, and the mouse wheel as
// line scrolls.
#include "topicview/topic_wnd.h"

#include <platform/framework/framework.h>

#include <algorithm>

namespace {

constexpr int kWheelNotch = 120;
constexpr int kLinesPerNotch = 3;

}  // namespace

void CTopicWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* /*pScrollBar*/) {
    const int page = m_nRowsPerPage * kRowUnit;
    const int old = GetScrollPos(SB_VERT);
    int minPos = 0;
    int maxPos = 0;
    GetScrollRange(SB_VERT, &minPos, &maxPos);
    int pos = old;
    switch (nSBCode) {
    case SB_LINEUP:
        if (pos > 0) pos -= kRowUnit;
        break;
    case SB_LINEDOWN:
        if (pos < maxPos) pos += kRowUnit;
        break;
    case SB_PAGEUP: pos = std::max(0, pos - page); break;
    case SB_PAGEDOWN: pos = pos + page < maxPos ? pos + page : maxPos; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = static_cast<int>(nPos); break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = maxPos; break;
    default: return;
    }
    if (pos == old) return;
    // Children would be dragged along by the scroll; they come back as
    // their rows are painted.
    HideChildWindows();
    SetScrollPos(SB_VERT, pos, TRUE);
    pos = GetScrollPos(SB_VERT);  // the bar keeps the position inside its range
    if (pos == old) {
        PlaceVisibleChildren();
        return;
    }
    if (nSBCode == SB_LINEUP || nSBCode == SB_LINEDOWN) {
        LineScroll(old, pos);
    } else {
        PaintRange(nullptr, 0, 0, pos, static_cast<long>(m_nRowsPerPage + 1) * kRowUnit);
    }
}

// Moves the pixels by the difference and paints only what the move
// uncovered plus one row next to it, clipped to that band so that marks
// drawn by inverting are not applied twice outside it.
void CTopicWnd::LineScroll(int oldPos, int newPos) {
    const int shift = oldPos - newPos;
    ScrollWindow(0, shift);
    const CSize client = ClientSize();
    int bandTop = 0;
    int bandHeight = std::min(client.cy, std::abs(shift) + kRowUnit);
    if (shift < 0) bandTop = std::max(0, client.cy - bandHeight);
    const CRect band(0, bandTop, client.cx, bandTop + bandHeight);
    {
        CClientDC dc(this);
        dc.IntersectClipRect(&band);
        PaintRange(&dc, 0, bandTop, static_cast<long>(newPos) + bandTop, bandHeight);
    }
    PlaceVisibleChildren();
    // The band ScrollWindow uncovered is drawn already; whatever else was
    // waiting to be repainted (moved along with the pixels) still waits.
    ValidateRect(&band);
}

void CTopicWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* /*pScrollBar*/) {
    CRect client;
    GetClientRect(&client);
    const int page = client.Width() * 9 / 10;
    const int step = page / 10;
    const int old = GetScrollPos(SB_HORZ);
    int minPos = 0;
    int maxPos = 0;
    GetScrollRange(SB_HORZ, &minPos, &maxPos);
    int pos = old;
    switch (nSBCode) {
    case SB_LINELEFT: pos -= step; break;
    case SB_LINERIGHT: pos += step; break;
    case SB_PAGELEFT: pos = std::max(0, pos - page); break;
    case SB_PAGERIGHT: pos = pos + page > maxPos ? maxPos : pos + page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = static_cast<int>(nPos); break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = maxPos; break;
    default: return;
    }
    pos = std::clamp(pos, minPos, std::max(minPos, maxPos));
    if (pos == old) return;
    SetScrollPos(SB_HORZ, pos, TRUE);
    Invalidate(TRUE);
}

BOOL CTopicWnd::OnMouseWheel(UINT /*nFlags*/, short zDelta, CPoint /*pt*/) {
    m_nWheelDelta += zDelta;
    while (m_nWheelDelta >= kWheelNotch || m_nWheelDelta <= -kWheelNotch) {
        const bool up = m_nWheelDelta > 0;
        m_nWheelDelta += up ? -kWheelNotch : kWheelNotch;
        for (int i = 0; i < kLinesPerNotch; ++i) OnVScroll(up ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
    }
    return TRUE;
}

// CTopicWnd painting: the background and wallpaper, each row's text with
// its run, the separator rule, the placement of picture and button windows,
// the grey marks of the search term and the inverted selection.
#include "topicview/topic_wnd.h"

#include "chinese/text/text_drawer.h"
#include "topicview/bmp_button.h"
#include "topicview/topic_host.h"
#include "topicview/topic_markup.h"

#include <platform/framework/framework.h>
#include <platform/kernel/strings.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

std::string Lowered(std::string text) {
    if (!text.empty()) AnsiLowerBuff(text.data(), static_cast<UINT>(text.size()));
    return text;
}

// The next occurrence of needle in haystack at or after from that begins on
// a character: a match that starts on the second byte of a double-byte
// character is no occurrence of the term.  npos when there is none.
size_t FindWholeCharacters(const std::string& haystack, const std::string& needle, size_t from) {
    size_t boundary = 0;  // a character start at or before the candidate
    for (size_t at = haystack.find(needle, from); at != std::string::npos; at = haystack.find(needle, at + 1)) {
        while (boundary < at) {
            const bool pair = static_cast<unsigned char>(haystack[boundary]) >= 0x80 && boundary + 1 < haystack.size() &&
                              static_cast<unsigned char>(haystack[boundary + 1]) >= 0x80;
            boundary += pair ? 2 : 1;
        }
        if (boundary == at) return at;
    }
    return std::string::npos;
}

void PatternBlt(HDC dc, int brush, int x, int y, int width, int height, DWORD rop) {
    if (width <= 0 || height <= 0) return;
    HGDIOBJ previous = SelectObject(dc, GetStockObject(brush));
    PatBlt(dc, x, y, width, height, rop);
    SelectObject(dc, previous);
}

}  // namespace

void CTopicWnd::OnPaint() {
    // Painting while the program shuts down: the main window is gone, and
    // so may be the drawer.
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr && !::IsWindow(main->GetSafeHwnd())) {
        CPaintDC dc(this);
        return;
    }
    if (m_pDrawer == nullptr) {
        m_pDrawer = TopicHost().TextDrawer();
        if (m_pDrawer != nullptr) {
            SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_pDrawer->GetSmallFont()), FALSE);
            // The topic may have come before the drawer: lay it out and
            // fetch its wallpaper now rather than at the next resize.
            LoadWallpaper();
            RecalcLayout(0, 0);
        }
    }
    CPaintDC dc(this);
    if (m_pDrawer == nullptr) return;
    if (m_pLines != nullptr && m_pLines->GetCount() > 0) {
        PaintRange(&dc, 0, 0, GetScrollPos(SB_VERT), static_cast<long>(m_nRowsPerPage + 1) * kRowUnit);
    } else {
        // Without lines nothing else would cover what the last topic left.
        const CSize client = ClientSize();
        dc.FillSolidRect(0, 0, client.cx, client.cy, GetSysColor(COLOR_WINDOW));
    }
}

void CTopicWnd::PaintRows(CDC* pDC, int x, int y, int firstRow, int count) {
    PaintRange(pDC, x, y, RowsHeight(0, firstRow), RowsHeight(firstRow, count));
}

void CTopicWnd::PaintRange(CDC* pDC, int x, int y, long top, long height) {
    std::optional<CClientDC> own;
    if (pDC == nullptr) {
        if (GetSafeHwnd() == nullptr) return;
        own.emplace(this);
        pDC = &*own;
    }
    const HDC dc = pDC->GetSafeHdc();
    if (dc == nullptr) return;
    const std::string term = TopicHost().SearchTerm();
    x -= ScrollPosition(SB_HORZ);

    const CSize client = ClientSize();
    const long bottom = std::min<long>(client.cy, static_cast<long>(y) + height);
    // Rows that begin above the range are drawn in full (a picture line's
    // first row, for its child window): on the window's own context the
    // drawing stays inside the range, so that inverted marks outside it
    // are not inverted again.  A caller's context keeps the caller's clip.
    if (own) own->IntersectClipRect(0, y, client.cx, static_cast<int>(std::max<long>(bottom, y)));
    if (bottom > y) {
        const int bandHeight = static_cast<int>(bottom - y);
        pDC->FillSolidRect(0, y, client.cx, bandHeight, GetSysColor(COLOR_WINDOW));
        if (m_hWallpaper != nullptr) {
            // The wallpaper starts at the topic's top and scrolls with it.
            HDC memory = CreateCompatibleDC(dc);
            if (memory != nullptr) {
                HBITMAP previous = SelectObject(memory, m_hWallpaper);
                BitBlt(dc, 0, y, client.cx, bandHeight, memory, 0, ScrollPosition(SB_VERT) + y, SRCAND);
                SelectObject(memory, previous);
                DeleteDC(memory);
            }
        }
    }
    if (m_pDrawer == nullptr) return;
    if (m_rows.empty() || m_rows.back().reach <= top) {
        MessageBeep(0);
        return;
    }

    const HDC previousDC = m_pDrawer->GetDC();
    m_pDrawer->AttachDC(dc);
    // Rows above the range are skipped by their positions; the walk starts
    // at the first row of the line that reaches below top, so that a
    // picture whose band reaches into the range is placed.
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), top,
                               [](const RowGeometry& g, long value) { return g.reach <= value; });
    const long end = top + height;
    const CTopicLine* bandLine = nullptr;
    for (size_t r = it == m_rows.end() ? m_rows.size() : static_cast<size_t>(it->firstOfLine); r < m_rows.size();
         ++r) {
        const RowGeometry& g = m_rows[r];
        if (g.top >= end && !(g.beside >= 2 && g.line == bandLine)) break;
        if (g.beside == 1) bandLine = g.line;
        if (g.top + g.height <= top) continue;
        DrawRow(pDC, static_cast<int>(r), x, static_cast<int>(y + g.top - top), g.row == g.line ? g.line->m_run : 0,
                term);
    }
    m_pDrawer->DetachDC(dc);
    if (previousDC != nullptr) m_pDrawer->AttachDC(previousDC);
}

void CTopicWnd::PlaceChild(const RowGeometry& geometry, int x, int y) {
    CTopicLine* line = geometry.line;
    if (geometry.row != line || line->m_pWindow == nullptr || line->m_pWindow->GetSafeHwnd() == nullptr) return;
    const int top = line->m_kind == CTopicLine::Kind::Button ? y : y + 10;
    line->m_pWindow->SetWindowPos(nullptr, x + 5, top, 0, 0,
                                  SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    line->m_pWindow->Invalidate(TRUE);
    line->m_pWindow->UpdateWindow();
}

void CTopicWnd::PlaceVisibleChildren() {
    const int vpos = ScrollPosition(SB_VERT);
    const int hpos = ScrollPosition(SB_HORZ);
    const int bottom = vpos + ClientSize().cy;
    for (const RowGeometry& g : m_rows) {
        if (g.top >= bottom) break;
        if (g.row == g.line && g.line->m_pWindow != nullptr && g.top + g.height > vpos)
            PlaceChild(g, -hpos, g.top - vpos);
    }
}

void CTopicWnd::DrawRow(CDC* pDC, int row, int x, int y, TextRunAttr run, const std::string& term) {
    const RowGeometry& g = m_rows[static_cast<size_t>(row)];
    const CTopicLine* line = g.row;
    const CString displayed = DisplayText(line);
    const std::string& text = displayed.Str();
    const HDC dc = pDC->GetSafeHdc();

    if (IsSeparatorText(text)) {
        pDC->MoveTo(0, y + 8);
        pDC->LineTo(ClientSize().cx, y + 8);
        return;
    }
    PlaceChild(g, x, y);

    const int level = line->Level();
    const int left = x + line->m_nIndent;
    const int length = static_cast<int>(text.size());
    m_pDrawer->DrawText(left, y, text.c_str(), length, level, SRCAND, run);
    // Marks cover the row's own text: the first row of a captioned picture
    // is as tall as the picture, but its text is one row like the caption
    // rows beside it.
    const int markHeight = g.beside > 0 ? kRowUnit : line->m_nHeight;

    if (!text.empty() && !term.empty()) {
        const std::string haystack = Lowered(text);
        const std::string needle = Lowered(term);
        size_t at = 0;
        while ((at = FindWholeCharacters(haystack, needle, at)) != std::string::npos) {
            const int before = m_pDrawer->MeasureText(text.c_str(), static_cast<int>(at), level, run);
            const int width = m_pDrawer->MeasureText(text.c_str() + at, static_cast<int>(needle.size()), level, run);
            // Destination AND pattern: the paper turns grey, ink stays.
            PatternBlt(dc, LTGRAY_BRUSH, left + before, y, width, markHeight, ROP_DPa);
            at += needle.size();
        }
    }

    int from = 0;
    int to = 0;
    if (m_selection.SelectedColumns(row, length, &from, &to)) {
        const int start = m_pDrawer->MeasureText(text.c_str(), from, level, run);
        const int stop = m_pDrawer->MeasureText(text.c_str(), to, level, run);
        PatternBlt(dc, WHITE_BRUSH, left + start, y, stop - start, markHeight, PATINVERT);
    }
}

// CTavrinView's printing: the text laid out by a topic window that never
// becomes a window, then drawn row by row with scaled 16-dot glyphs on an
// A4 page grid in tenths of a millimetre.
//
// Page p holds the rows (p - 1) * 49 up to p * 49 - 1 in layout order: each
// top-level line, then its continuation rows; a line whose rows cross a
// page end goes on with its remaining rows on the next page.  Each page
// remembers where it stopped (m_nNextRow, m_posLine, m_nLastRow) so that
// consecutive pages continue without walking the lines again; a page asked
// for out of turn walks from the first line.  A separator row prints as a
// rule across the text's width.
#include "shell/tavrin_view.h"

#include "chinese/text/text_drawer.h"
#include "chinese/text/text_drawing.h"
#include "shell/tavrin_doc.h"
#include "topicview/topic_host.h"
#include "topicview/topic_line.h"
#include "topicview/topic_markup.h"
#include "topicview/topic_wnd.h"

#include <platform/framework/framework.h>
#include <platform/framework/print.h>
#include <platform/kernel/memory.h>

#include <algorithm>
#include <cstring>

namespace {

// Lends the drawer a context of the screen's kind while the print layout
// measures (whatever context the drawer was last given), in simple mode:
// the page draws every single-byte character in a fixed half cell, so
// words are measured as printed, and a row of 42 cells stays inside the
// margins however narrow the screen font's letters are.  Chinese text
// measures the same in both modes.
class CPrintMeasure {
public:
    explicit CPrintMeasure(CTextDrawer* drawer) : m_pDrawer(drawer) {
        if (m_pDrawer == nullptr) return;
        m_bPreviousSimple = m_pDrawer->SetSimple(TRUE);
        m_hPrevious = m_pDrawer->GetDC();
        m_hDC = CreateCompatibleDC(nullptr);
        if (m_hDC != nullptr) m_pDrawer->AttachDC(m_hDC);
    }
    ~CPrintMeasure() {
        if (m_pDrawer == nullptr) return;
        m_pDrawer->SetSimple(m_bPreviousSimple);
        if (m_hDC == nullptr) return;
        m_pDrawer->DetachDC(m_hDC);
        if (m_hPrevious != nullptr) m_pDrawer->AttachDC(m_hPrevious);
        DeleteDC(m_hDC);
    }
    CPrintMeasure(const CPrintMeasure&) = delete;
    CPrintMeasure& operator=(const CPrintMeasure&) = delete;

private:
    CTextDrawer* m_pDrawer;
    BOOL m_bPreviousSimple = FALSE;
    HDC m_hPrevious = nullptr;
    HDC m_hDC = nullptr;
};

}  // namespace

TopicFetch FetchTopicForPrinting(CTavrinDoc& doc, const char* key, std::string* text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
    if (block == nullptr) return TopicFetch::NoMemory;
    TopicFetch result = TopicFetch::NotFound;
    const UINT length = key != nullptr ? doc.GetTopic(key, &block) : 0;
    if (length != 0) {
        if (const auto* bytes = static_cast<const char*>(GlobalLock(block))) {
            // The text ends at its NUL, and never past the record.
            const size_t size = std::min<size_t>(length, GlobalSize(block));
            text->assign(bytes, strnlen(bytes, size));
            text->append("\r\n");
            GlobalUnlock(block);
            result = TopicFetch::Found;
        }
    }
    GlobalFree(block);
    return result;
}

CTextDrawer* CTavrinView::PrintDrawer() { return TopicHost().TextDrawer(); }

void CTavrinView::ReleasePrintJob() {
    m_posLine = nullptr;
    m_pLayout.reset();
    m_pszText.reset();
}

void CTavrinView::PrintText(const char* text) {
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    m_pszText = std::make_unique<char[]>(length + 1);
    if (length != 0) std::memcpy(m_pszText.get(), text, length);
    m_pszText[length] = '\0';
    // The framework ends every job it prepared with OnEndPrinting, which
    // releases the copy.
    OnFilePrint();
}

BOOL CTavrinView::OnPreparePrinting(CPrintInfo* pInfo) {
    if (pInfo == nullptr) return FALSE;
    m_nMarginLeft = m_nMarginRight = m_nMarginTop = m_nMarginBottom = kMargin;
    m_nCharWidth = kCharWidth;
    m_nLineGap = kLineGap;
    m_nTotalRows = 0;
    m_nPages = 0;
    m_nNextRow = 0;
    m_posLine = nullptr;
    m_nLastRow = 0;

    CTextDrawer* drawer = PrintDrawer();
    CPrintMeasure measure(drawer);
    m_pLayout = std::make_unique<CTopicWnd>();
    m_pLayout->SetDrawer(drawer);
    m_pLayout->SetTopicText(m_pszText != nullptr ? m_pszText.get() : "");
    const CObList* lines = m_pLayout->Lines();
    if (lines == nullptr || lines->IsEmpty()) return DoPreparePrinting(pInfo);

    m_nPageWidth = kPageWidth;
    m_nPageHeight = kPageHeight;
    m_nCharsPerLine = static_cast<int16_t>((m_nPageWidth - m_nMarginLeft - m_nMarginRight) * 10 / (m_nCharWidth * 10));
    m_nLineHeight = static_cast<int16_t>(m_nCharWidth * (m_nLineGap + 10));
    m_nLinesPerPage = static_cast<int16_t>((m_nPageHeight - m_nMarginTop - m_nMarginBottom) * 10 / m_nLineHeight);
    m_nGlyphScale = static_cast<int16_t>(m_nCharWidth * 100 / 16);

    // One pixel more than the cells, so that a row of exactly 42 cells fits.
    m_pLayout->LayoutLines(m_nCharsPerLine * 16 + 1);
    m_nTotalRows = m_pLayout->TotalRows();
    m_nPages = m_nTotalRows / m_nLinesPerPage + 1;

    pInfo->SetMinPage(1);
    pInfo->SetMaxPage(static_cast<UINT>(m_nPages));
    pInfo->m_nCurPage = 1;
    pInfo->m_nNumPreviewPages = 1;
    pInfo->m_bDirect = TRUE;
    return DoPreparePrinting(pInfo);
}

void CTavrinView::OnBeginPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) {}

void CTavrinView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    CView::OnPrepareDC(pDC, pInfo);
    if (pDC == nullptr) return;
    pDC->SetMapMode(MM_LOMETRIC);
}

void CTavrinView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    if (pDC == nullptr || pInfo == nullptr || m_pLayout == nullptr || m_nLinesPerPage <= 0) return;
    const CObList* lines = m_pLayout->Lines();
    if (lines == nullptr || pInfo->m_nCurPage == 0) return;
    const long long firstRow = static_cast<long long>(pInfo->m_nCurPage - 1) * m_nLinesPerPage;
    if (firstRow >= m_nTotalRows) return;
    const int first = static_cast<int>(firstRow);
    const int last = std::min(first + m_nLinesPerPage - 1, m_nTotalRows - 1);

    // The line holding the page's first row and that row's place in it.
    POSITION position = nullptr;
    int inLine = 0;
    if (pInfo->m_nCurPage > 1 && m_posLine != nullptr && m_nNextRow == first) {
        position = m_posLine;
        inLine = m_nLastRow;
    } else {
        int row = 0;
        for (position = lines->GetHeadPosition(); position != nullptr;) {
            POSITION here = position;
            const auto* line = static_cast<const CTopicLine*>(lines->GetNext(position));
            const int rows = 1 + line->ContinuationCount();
            if (row + rows > first) {
                position = here;
                inLine = first - row;
                break;
            }
            row += rows;
        }
    }

    const int x = m_nMarginLeft * 10;
    const int glyphHeight = m_nGlyphScale * 16 / 10;
    // No byte is drawn narrower than this, so the bytes past the page's
    // right edge need not be drawn at all (a row may be one endless word).
    const int narrowest = std::max(1, m_nGlyphScale * 16 / 20);
    const int fitting = (m_nPageWidth * 10 - x) / narrowest + 2;
    int row = first;
    int k = 0;
    while (position != nullptr && row <= last) {
        POSITION here = position;
        const auto* line = static_cast<const CTopicLine*>(lines->GetNext(position));
        const int rows = 1 + line->ContinuationCount();
        for (; inLine < rows && row <= last; ++inLine, ++row, ++k) {
            const CTopicLine* part = inLine == 0 ? line : line->Continuation(inLine - 1);
            if (part == nullptr) continue;
            const CString text = m_pLayout->DisplayText(part);
            const int y = -(m_nMarginTop * 10 + k * m_nLineHeight);
            if (IsSeparatorText(text.Str())) {
                // A separator is a rule on the page as on the screen, not
                // its markup's letters: 0.2 mm thick, halfway down the row,
                // across the text's width.
                RECT rule{x, y - glyphHeight / 2, (m_nPageWidth - m_nMarginRight) * 10, y - glyphHeight / 2 - 2};
                FillRect(pDC->GetSafeHdc(), &rule, GetStockBrush(BLACK_BRUSH));
                continue;
            }
            // The row's top lies at y.  Upwards from there is the page's
            // top in these units, so the glyphs go bottom row first into a
            // box that reaches up to y; top row first they would stand on
            // their heads.
            DrawTextScaled(pDC->GetSafeHdc(), x, y - glyphHeight, text, std::min(text.GetLength(), fitting),
                           m_nGlyphScale, TRUE);
        }
        if (inLine < rows) {
            m_posLine = here;
            m_nLastRow = inLine;
            m_nNextRow = row;
            return;
        }
        inLine = 0;
    }
    m_posLine = position;
    m_nLastRow = 0;
    m_nNextRow = row;
}

void CTavrinView::OnEndPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) { ReleasePrintJob(); }

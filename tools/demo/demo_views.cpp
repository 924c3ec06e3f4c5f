/*
 * Implements the two panes of the main window, each a view that is filled by one child control.
 * CColourView holds the owner-drawn colour list and reports the chosen name to the frame, while
 * CNotesView holds the edit that shows the document's text and can print it. Both create their
 * control in OnCreate, stretch it in OnSize and pass the focus on to it. The views' own OnDraw
 * methods stay empty because the controls cover them.
 */
#include "demo_views.h"

#include "demo_document.h"
#include "demo_ids.h"


int CColourList::AddColour(LPCSTR name, COLORREF colour) {
    const int index = AddString(name);
    // The colour travels as the row's item data, which DrawItem later reads back as itemData. A
    // negative index means the row was not added.
    if (index >= 0) SetItemData(index, colour);
    return index;
}

void CColourList::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) { lpMeasureItemStruct->itemHeight = kRowHeight; }

void CColourList::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // An item number of -1 means that there is no row to draw, as in an empty list.
    if (lpDrawItemStruct->itemID == static_cast<UINT>(-1)) return;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect row(lpDrawItemStruct->rcItem);
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    // Filling the whole row first also wipes out the highlight from an earlier selection.
    dc->FillSolidRect(&row, selected ? RGB(0, 0, 128) : RGB(255, 255, 255));
    // The swatch: the row's colour in a black frame at the left.
    const CRect swatch(row.left + 3, row.top + 3, row.left + 3 + 2 * kRowHeight, row.bottom - 3);
    dc->FillSolidRect(&swatch, static_cast<COLORREF>(lpDrawItemStruct->itemData));
    dc->FrameRect(&swatch, CBrush::FromHandle(GetStockBrush(BLACK_BRUSH)));
    CString name;
    GetText(static_cast<int>(lpDrawItemStruct->itemID), name);
    // Without this the text would paint its own background box over the highlight.
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
    dc->TextOut(swatch.right + 6, row.top + 2, name);
    if (lpDrawItemStruct->itemState & ODS_FOCUS) dc->DrawFocusRect(&row);
}

IMPLEMENT_DYNCREATE(CColourView, CView)

BEGIN_MESSAGE_MAP(CColourView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_LBN_SELCHANGE(demo::kColourListId, OnListChanged)
END_MESSAGE_MAP()

void CColourView::OnDraw(CDC*) {}

int CColourView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CView::OnCreate(lpcs) == -1) return -1;
    // LBS_HASSTRINGS makes the owner-drawn list keep the names that GetText returns, and
    // LBS_NOTIFY sends the selection changes that reach OnListChanged. LBS_NOINTEGRALHEIGHT lets
    // the list fill the pane even when the last row is cut.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY |
                        LBS_NOINTEGRALHEIGHT;
    if (!m_wndList.Create(style, CRect(0, 0, lpcs->cx, lpcs->cy), this, demo::kColourListId)) return -1;
    static const struct {
        const char* name;
        COLORREF colour;
    } kColours[] = {{"Red", RGB(255, 0, 0)},      {"Green", RGB(0, 160, 0)},   {"Blue", RGB(0, 0, 255)},
                    {"Yellow", RGB(255, 255, 0)}, {"Teal", RGB(0, 128, 128)}, {"Purple", RGB(128, 0, 128)}};
    for (const auto& c : kColours) m_wndList.AddColour(c.name, c.colour);
    return 0;
}

void CColourView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    // A size message may arrive before the list has a window.
    if (m_wndList.m_hWnd != nullptr) m_wndList.MoveWindow(0, 0, cx, cy);
}

void CColourView::OnSetFocus(CWnd*) {
    if (m_wndList.m_hWnd != nullptr) m_wndList.SetFocus();
}

void CColourView::OnListChanged() {
    // The chosen colour's name goes to the message pane.
    const int index = m_wndList.GetCurSel();
    if (index < 0) return;
    CString name;
    m_wndList.GetText(index, name);
    if (CFrameWnd* frame = GetParentFrame()) frame->SetMessageText(CString("Colour: ") + name);
}

IMPLEMENT_DYNCREATE(CNotesView, CView)

BEGIN_MESSAGE_MAP(CNotesView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

void CNotesView::OnDraw(CDC*) {}

BOOL CNotesView::OnPreparePrinting(CPrintInfo* pInfo) {
    pInfo->SetMaxPage(1);
    return DoPreparePrinting(pInfo);
}

void CNotesView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    CView::OnPrepareDC(pDC, pInfo);
    // pInfo is null when drawing to the screen. For printing, one unit becomes 0.1 mm and y grows
    // upwards.
    if (pInfo != nullptr) pDC->SetMapMode(MM_LOMETRIC);
}

void CNotesView::OnPrint(CDC* pDC, CPrintInfo*) {
    CFont font;
    // The height of 45 units is 4.5 mm, which fits the 6 mm line step below.
    font.CreateFont(45, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
    CFont* old = pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    // The 40-line limit keeps the text on the single page: the last line starts at 200 + 60 * 39 =
    // 2540 units, or 254 mm down.
    for (int i = 0; i < m_wndEdit.GetLineCount() && i < 40; ++i) {
        char line[512] = {};
        const int length = m_wndEdit.GetLine(i, line, static_cast<int>(sizeof line) - 1);
        // GetLine gives a length and no promise of a terminator, so the length is passed on. The
        // negative y moves down the page.
        pDC->TextOut(200, -(200 + 60 * i), line, length);
    }
    // The local font must leave the device context before it is destroyed at the end of the
    // method.
    pDC->SelectObject(old);
}

int CNotesView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CView::OnCreate(lpcs) == -1) return -1;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN |
                        ES_NOHIDESEL;
    return m_wndEdit.Create(style, CRect(0, 0, lpcs->cx, lpcs->cy), this, demo::kNotesEditId) ? 0 : -1;
}

void CNotesView::OnUpdate(CView*, LPARAM, CObject*) {
    auto* doc = dynamic_cast<CDemoDoc*>(GetDocument());
    // Replaces the whole content of the edit, and the guard covers updates that come before it is
    // created.
    if (doc != nullptr && m_wndEdit.m_hWnd != nullptr) m_wndEdit.SetWindowText(doc->GetText());
}

void CNotesView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    if (m_wndEdit.m_hWnd != nullptr) m_wndEdit.MoveWindow(0, 0, cx, cy);
}

void CNotesView::OnSetFocus(CWnd*) {
    if (m_wndEdit.m_hWnd != nullptr) m_wndEdit.SetFocus();
}

#include "shell/content_list.h"

#include "chinese/fonts/font_files.h"
#include "chinese/text/text_drawer.h"
#include "shell/content_pictures.h"
#include "shell/content_tree.h"
#include "shell/split_view.h"

#include <platform/framework/framework.h>
#include <platform/gdi/dib.h>

#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CContentList, CListBox)

BEGIN_MESSAGE_MAP(CContentList, CListBox)
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

namespace {

// The text colours of unselected rows by level.
constexpr COLORREF kLevel1Colour = RGB(255, 0, 0);
constexpr COLORREF kLevel2Colour = RGB(0, 0, 255);
constexpr COLORREF kLevel3Colour = RGB(112, 44, 61);
constexpr COLORREF kDeeperColour = RGB(4, 26, 98);

constexpr int kIndentBase = 4;
constexpr int kIndentStep = 10;
constexpr int kMarkerToPicture = 16;   // from the marker's left edge to the picture's
constexpr int kTitleShift = 20;        // the row's left edge moves this far before the title
// The marker zone for clicks, measured leftwards from the title's left edge.
constexpr int kMarkerZoneFar = 36;
constexpr int kMarkerZoneNear = 26;

COLORREF LevelColour(int level) {
    switch (level) {
    case 1: return kLevel1Colour;
    case 2: return kLevel2Colour;
    case 3: return kLevel3Colour;
    default: return kDeeperColour;
    }
}

// The column of level k's tree line, from the row's left edge.
int TreeLineColumn(int level) { return (level - 2) * kIndentStep + 9; }

bool IsHeadingKey(const CString& key) { return key == "0"; }

// Keeps a list box from repainting and resizing its scroll bar for every
// row while rows are inserted or deleted in bulk; the rows are painted once
// when the guard ends.
class CRedrawPause {
public:
    explicit CRedrawPause(CListBox* list) : m_pList(list->GetSafeHwnd() != nullptr ? list : nullptr) {
        if (m_pList != nullptr) m_pList->SendMessage(WM_SETREDRAW, FALSE);
    }
    ~CRedrawPause() {
        if (m_pList != nullptr) m_pList->SendMessage(WM_SETREDRAW, TRUE);
    }
    CRedrawPause(const CRedrawPause&) = delete;
    CRedrawPause& operator=(const CRedrawPause&) = delete;

private:
    CListBox* m_pList;
};

}  // namespace

CContentList::CContentList() { OpenFontFiles(); }

CContentList::~CContentList() {
    // The rows point into the tree: the window goes first.
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    CloseFontFiles();
    DeleteContentNodes(m_pRoots);
    m_pRoots = nullptr;
}

BOOL CContentList::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    const DWORD style = dwStyle | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT;
    if (!CListBox::Create(style, rect, pParentWnd, nID)) return FALSE;
    {
        CClientDC dc(this);
        CFont* font = GetFont();
        CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
        TEXTMETRIC metrics{};
        dc.GetTextMetrics(&metrics);
        if (old != nullptr) dc.SelectObject(old);
        m_nRowHeight = static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading + 2);
    }
    LoadStatePictures();
    return TRUE;
}

void CContentList::LoadStatePictures() {
    m_bmpStates.DeleteObject();
    if (m_bmpStates.LoadBitmap(kStatePicturesResourceId)) return;
    // Without the resource (a list outside the program) the same pictures
    // are drawn here.
    const std::vector<BYTE> dib = MakeContentStatePicturesDib();
    HBITMAP bitmap = CreateDIBitmapFromPacked(nullptr, dib.data(), dib.size(), DIB_RGB_COLORS);
    if (bitmap != nullptr) m_bmpStates.Attach(AsGdiObject(bitmap));
}

// ---- The tree ---------------------------------------------------------------------

int CContentList::FillContent(LPCSTR* table, int count) {
    if (GetSafeHwnd() != nullptr) ResetContent();
    if (GetSafeHwnd() != nullptr && IsWindowVisible()) {
        if (CSplitView* splitter = GetSplitView()) splitter->m_nLastShownRow = -1;
    }
    m_nCurrentRow = -1;
    m_pCurrentNode = nullptr;
    m_strCurrentKey.Empty();
    DeleteContentNodes(m_pRoots);

    m_pRoots = new CObList;
    BuildContentTree(table, count, m_pRoots);

    if (GetSafeHwnd() != nullptr) {
        {
            CRedrawPause pause(this);
            for (POSITION pos = m_pRoots->GetHeadPosition(); pos != nullptr;)
                SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_pRoots->GetNext(pos)));
        }
        SetFocus();
    }
    return 1;
}

void CContentList::EmptyContent() {
    if (GetSafeHwnd() != nullptr) ResetContent();
    m_nCurrentRow = -1;
    m_pCurrentNode = nullptr;
    DeleteContentNodes(m_pRoots);
    m_pRoots = nullptr;
}

int CContentList::ToggleNode(CContentNode* pNode, int row) {
    if (pNode == nullptr || !pNode->HasChildren()) return 0;
    // Rows are only changed below the row that really shows the node, so a
    // stale row number cannot tear the list apart.
    if (GetSafeHwnd() == nullptr || NodeOfRow(row) != pNode) return 0;
    CRedrawPause pause(this);
    if (!pNode->IsOpen()) {
        int inserted = 0;
        for (POSITION pos = pNode->m_pChildren->GetHeadPosition(); pos != nullptr; ++inserted)
            SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(row + 1 + inserted),
                        reinterpret_cast<LPARAM>(pNode->m_pChildren->GetNext(pos)));
        pNode->m_bExpanded = 1;
        return inserted;
    }
    // Closing takes away the rows of the whole open subtree, which follow
    // the node's row without a gap; every open node among them is closed
    // too.  The rows go from the last one up, so the list never moves the
    // rows behind the ones being removed.
    const int rows = GetCount();
    int last = row;
    while (last + 1 < rows) {
        CContentNode* below = NodeOfRow(last + 1);
        if (below == nullptr || below == pNode || !below->IsInSubtree(pNode)) break;
        if (below->HasChildren()) below->m_bExpanded = 0;
        ++last;
    }
    for (int r = last; r > row; --r) DeleteString(static_cast<UINT>(r));
    pNode->m_bExpanded = 0;
    return row - last;
}

CContentNode* CContentList::NodeOfRow(int row) const {
    if (GetSafeHwnd() == nullptr || row < 0 || row >= GetCount()) return nullptr;
    return static_cast<CContentNode*>(GetItemDataPtr(row));
}

int CContentList::RowOfNode(const CContentNode* pNode) const {
    if (pNode == nullptr || GetSafeHwnd() == nullptr) return -1;
    for (int row = GetCount() - 1; row >= 0; --row)
        if (pNode->IsInSubtree(NodeOfRow(row))) return row;
    return -1;
}

int CContentList::RowOfKey(LPCSTR key) const {
    if (key == nullptr || key[0] == '\0' || std::strcmp(key, "0") == 0 || GetSafeHwnd() == nullptr) return -1;
    for (int row = GetCount() - 1; row >= 0; --row)
        if (FindNode(key, NodeOfRow(row)) != nullptr) return row;
    return -1;
}

CContentNode* CContentList::FindNode(LPCSTR key, CContentNode* pNode) {
    return pNode != nullptr ? pNode->FindNode(key) : nullptr;
}

CContentNode* CContentList::FindNodeInTree(LPCSTR key) const {
    if (m_pRoots == nullptr) return nullptr;
    for (POSITION pos = m_pRoots->GetHeadPosition(); pos != nullptr;)
        if (CContentNode* found = FindNode(key, static_cast<CContentNode*>(m_pRoots->GetNext(pos)))) return found;
    return nullptr;
}

namespace {

// The first node of list or below whose key and path title both match.
CContentNode* FindKeyAndPath(const CObList* list, const CString& key, const CString& pathTitle) {
    if (list == nullptr) return nullptr;
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
        auto* node = static_cast<CContentNode*>(list->GetNext(pos));
        if (node->Key() == key && node->PathTitle() == pathTitle) return node;
        if (CContentNode* found = FindKeyAndPath(node->m_pChildren, key, pathTitle)) return found;
    }
    return nullptr;
}

}  // namespace

CContentNode* CContentList::FindEntry(LPCSTR key, LPCSTR pathTitle) const {
    if (key == nullptr || key[0] == '\0') return nullptr;
    if (pathTitle != nullptr) {
        if (CContentNode* exact = FindKeyAndPath(m_pRoots, key, pathTitle)) return exact;
    }
    return FindNodeInTree(key);
}

int CContentList::OpenDownTo(CContentNode* pNode) {
    if (pNode == nullptr || GetSafeHwnd() == nullptr) return -1;
    // The branches above the node, top first.
    std::vector<CContentNode*> above;
    for (CContentNode* p = pNode->m_pParent; p != nullptr; p = p->m_pParent) above.insert(above.begin(), p);
    for (CContentNode* branch : above) {
        if (IsOpen(branch)) continue;
        const int row = RowOfNode(branch);
        if (row < 0 || NodeOfRow(row) != branch) return -1;
        ToggleRowKeepingCurrent(row);
    }
    const int row = RowOfNode(pNode);
    return row >= 0 && NodeOfRow(row) == pNode ? row : -1;
}

BOOL CContentList::IsInSubtree(const CContentNode* pNode, const CContentNode* pRoot) {
    return pNode != nullptr && pNode->IsInSubtree(pRoot);
}
int CContentList::ChildCount(const CContentNode* pNode) { return pNode != nullptr ? pNode->ChildCount() : 0; }
BOOL CContentList::IsOpen(const CContentNode* pNode) { return pNode == nullptr || pNode->IsOpen(); }
CString CContentList::Title(const CContentNode* pNode) { return pNode != nullptr ? pNode->Title() : CString(); }
CString CContentList::Key(const CContentNode* pNode) { return pNode != nullptr ? pNode->Key() : CString(); }
int CContentList::Level(const CContentNode* pNode) { return pNode != nullptr ? pNode->Level() : 0; }
CString CContentList::PathTitle(const CContentNode* pNode) { return pNode != nullptr ? pNode->PathTitle() : CString(); }

void CContentList::SetCurrentTopic(CContentNode* pNode, LPCSTR key) {
    const int old = m_nCurrentRow;
    m_pCurrentNode = pNode;
    m_strCurrentKey = key;
    m_nCurrentRow = key != nullptr && std::strcmp(key, "0") != 0 ? RowOfNode(pNode) : -1;
    RedrawRow(old);
    RedrawRow(m_nCurrentRow);
}

void CContentList::RedrawRow(int row) {
    if (GetSafeHwnd() == nullptr || row < 0 || row >= GetCount()) return;
    CRect rect;
    GetItemRect(row, &rect);
    InvalidateRect(&rect, FALSE);
}

// ---- Wiring -------------------------------------------------------------------------

CSplitView* CContentList::GetSplitView() const {
    CWnd* view = GetParent();
    return view != nullptr ? dynamic_cast<CSplitView*>(view->GetParent()) : nullptr;
}

void CContentList::SendChooseNotification() {
    // The splitter is the parent of the pane's view.
    CWnd* view = GetParent();
    CWnd* target = view != nullptr ? view->GetParent() : nullptr;
    if (target == nullptr) return;
    target->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), static_cast<WORD>(LBN_DBLCLK)),
                        reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

// The drawer belongs to the main frame, so it is there exactly while the
// main window is: a list without one draws nothing.
CTextDrawer* CContentList::TakeDrawer() {
    if (m_pDrawer == nullptr) {
        if (CSplitView* splitter = GetSplitView()) m_pDrawer = splitter->GetTextDrawer();
    }
    return m_pDrawer;
}

// ---- Owner drawing -------------------------------------------------------------------

void CContentList::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (lpMeasureItemStruct != nullptr) lpMeasureItemStruct->itemHeight = static_cast<UINT>(m_nRowHeight);
}

int CContentList::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }

void CContentList::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (lpDrawItemStruct == nullptr || TakeDrawer() == nullptr) return;
    const DRAWITEMSTRUCT& item = *lpDrawItemStruct;
    if (static_cast<int>(item.itemID) < 0) return;  // an empty list: no node to frame
    auto* node = reinterpret_cast<CContentNode*>(item.itemData);
    if (node == nullptr) return;
    if (item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) DrawRow(item, node);
    if (item.itemAction & ODA_FOCUS) DrawFocusFrame(item, node);
}

int CContentList::StatePictureOffset(const CContentNode* pNode, BOOL bCurrent) const {
    const bool heading = IsHeadingKey(pNode->Key());
    const bool children = pNode->HasChildren();
    const bool open = pNode->IsOpen();
    if (heading) {
        if (open) return kPicHeadingOpen;
        return bCurrent ? kPicHeadingClosedCurrent : kPicHeadingClosed;
    }
    if (!children) return bCurrent ? kPicTopicCurrent : kPicTopic;
    if (!open) return bCurrent ? kPicBranchClosedCurrent : kPicBranchClosed;
    return bCurrent ? kPicBranchOpenCurrent : kPicBranchOpen;
}

void CContentList::DrawRow(const DRAWITEMSTRUCT& item, CContentNode* pNode) {
    CDC* dc = CDC::FromHandle(item.hDC);
    if (dc == nullptr) return;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const int level = pNode->Level();
    const COLORREF back = GetSysColor(selected ? COLOR_ACTIVECAPTION : COLOR_WINDOW);
    const COLORREF text = selected ? GetSysColor(COLOR_WINDOW) : LevelColour(level);
    CBrush brush(back);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->SetBkColor(back);
    dc->SetTextColor(text);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextAlign(TA_LEFT | TA_TOP);

    CRect row = item.rcItem;
    const int height = row.Height();
    int x = kIndentBase + (level - 1) * kIndentStep;

    // The marker: a small circle, its width odd so that the plus sign sits
    // in its middle.
    const int d = (height - 10) / 2;
    CRect circle(row.left + x, row.top + d, row.left + x + height - 2 * d, row.top + height - d);
    if (circle.Width() % 2 == 0) {
        circle.right += 1;
        circle.bottom += 1;
    }
    dc->Ellipse(&circle);
    const int cx = (circle.left + circle.right) / 2;
    const int cy = (circle.top + circle.bottom) / 2;
    if (pNode->HasChildren()) {
        dc->MoveTo(cx - 3, cy);
        dc->LineTo(cx + 4, cy);
        if (!pNode->IsOpen()) {
            dc->MoveTo(cx, cy - 3);
            dc->LineTo(cx, cy + 4);
        }
    }

    // Tree lines.  LineTo leaves out its end point, so the vertical lines
    // aim one pixel past the row's edge to reach it.
    if (level >= 2) {
        const int column = row.left + TreeLineColumn(level);
        dc->MoveTo(circle.left - 2, cy);
        dc->LineTo(column, cy);
        dc->LineTo(column, row.top - 1);
        if (!pNode->IsLastSibling()) {
            dc->MoveTo(column, cy);
            dc->LineTo(column, row.bottom);
        }
        for (const CContentNode* a = pNode->m_pParent; a != nullptr; a = a->m_pParent) {
            const int ancestorLevel = a->Level();
            if (ancestorLevel < 2 || ancestorLevel > level - 1 || a->IsLastSibling()) continue;
            const int ancestorColumn = row.left + TreeLineColumn(ancestorLevel);
            dc->MoveTo(ancestorColumn, row.top);
            dc->LineTo(ancestorColumn, row.bottom);
        }
    }

    // The state picture.
    x += kMarkerToPicture;
    if (m_bmpStates.GetSafeHandle() != nullptr) {
        CDC memory;
        if (memory.CreateCompatibleDC(dc)) {
            CBitmap* oldBitmap = memory.SelectObject(&m_bmpStates);
            const int offset = StatePictureOffset(pNode, static_cast<int>(item.itemID) == m_nCurrentRow);
            dc->StretchBlt(row.left - 1 + x, row.top + 1, kStatePictureSize, height - 2, &memory, offset, 0,
                           kStatePictureSize, kStatePictureSize, SRCCOPY);
            memory.SelectObject(oldBitmap);
        }
    }

    // The title, on a box of the row's colour that is also its hit area.
    row.left += kTitleShift;
    const CString title = pNode->Title();
    m_pDrawer->AttachDC(item.hDC);
    const int width = m_pDrawer->MeasureText(title, title.GetLength(), 0, 0);
    pNode->m_rcText = CRect(row.left - 1 + x, row.top + 1, row.left - 1 + x + 2 + width, row.bottom - 1);
    dc->FillRect(&pNode->m_rcText, &brush);
    m_pDrawer->DrawText(row.left + x, row.top, title, title.GetLength(), 0, selected ? SRCCOPY : SRCAND, 0);
    m_pDrawer->DetachDC(item.hDC);

    dc->SelectObject(oldBrush);
}

void CContentList::DrawFocusFrame(const DRAWITEMSTRUCT& item, CContentNode* pNode) {
    if (pNode->m_rcText.IsRectEmpty()) return;  // the title was never drawn
    CDC* dc = CDC::FromHandle(item.hDC);
    if (dc == nullptr) return;
    const CRect frame(pNode->m_rcText.left, item.rcItem.top, pNode->m_rcText.right, item.rcItem.bottom);
    if (item.itemState & ODS_FOCUS) {
        dc->FrameRect(&frame, CBrush::FromHandle(FromGdiObject<HBRUSH>(GetStockObject(GRAY_BRUSH))));
    } else {
        CBrush erase(GetSysColor(COLOR_WINDOW));
        dc->FrameRect(&frame, &erase);
    }
}

// ---- Mouse and keys ----------------------------------------------------------------------

void CContentList::ToggleRowKeepingCurrent(int row) {
    const int changed = ToggleNode(NodeOfRow(row), row);
    if (changed != 0 && m_nCurrentRow > row) {
        m_nCurrentRow += changed;
        if (m_nCurrentRow < row) m_nCurrentRow = row;  // its row went away: the branch stands for it
    }
    SetCurSel(row);
}

void CContentList::OnLButtonDblClk(UINT nFlags, CPoint point) {
    const int selected = GetCurSel();
    CContentNode* node = NodeOfRow(selected);
    if (node != nullptr && node->m_rcText.PtInRect(point)) {
        SendChooseNotification();
        // The splitter may have refilled or reshaped the list meanwhile.
        if (NodeOfRow(selected) == node) {
            const CString key = node->Key();
            if (!IsHeadingKey(key)) {
                const int old = m_nCurrentRow;
                m_nCurrentRow = selected;
                m_pCurrentNode = node;
                m_strCurrentKey = key;
                RedrawRow(old);
                RedrawRow(selected);
            } else {
                ToggleRowKeepingCurrent(selected);
            }
        }
    }
    CListBox::OnLButtonDblClk(nFlags, point);
}

void CContentList::OnLButtonDown(UINT nFlags, CPoint point) {
    CListBox::OnLButtonDown(nFlags, point);
    const int selected = GetCurSel();
    CContentNode* node = NodeOfRow(selected);
    if (node == nullptr) return;
    const CRect& title = node->m_rcText;
    if (point.x >= title.left - kMarkerZoneFar && point.x <= title.left - kMarkerZoneNear && point.y >= title.top &&
        point.y <= title.bottom) {
        ToggleRowKeepingCurrent(selected);
        m_nCurrentRow = RowOfKey(m_strCurrentKey);
    }
}

void CContentList::OnEnterKey() { SendChooseNotification(); }

void CContentList::OnSpaceKey() {
    if (GetCount() <= 0) return;
    int row = GetCurSel();
    if (row < 0) row = 0;
    ToggleNode(NodeOfRow(row), row);
    m_nCurrentRow = RowOfKey(m_strCurrentKey);
    Invalidate(FALSE);
}

void CContentList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Inside the main window the frame's key routing acts on Enter and
    // Space for the active pane; a list standing on its own does it here.
    if (GetSplitView() == nullptr) {
        if (nChar == VK_RETURN) {
            OnEnterKey();
            return;
        }
        if (nChar == VK_SPACE) {
            OnSpaceKey();
            return;
        }
    }
    if (nChar == VK_LEFT || nChar == VK_RIGHT) {
        OnBranchKey(nChar);
        return;
    }
    CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

// Left and Right move through the tree as in desktop trees rather than by
// one row as in a plain list: Right opens a closed branch, or on an open
// one goes to its first child; Left closes an open branch, or from a closed
// branch or a leaf goes to the parent.  At the ends (a leaf for Right, the
// top level for Left) the selection stays.
void CContentList::OnBranchKey(UINT nChar) {
    const int row = GetCurSel();
    CContentNode* node = NodeOfRow(row);
    if (node == nullptr) return;
    const bool branch = node->HasChildren() != FALSE;
    const bool open = branch && IsOpen(node);
    if (nChar == VK_RIGHT) {
        if (!branch) return;
        if (open)
            SetCurSel(row + 1);
        else
            ToggleRowKeepingCurrent(row);
    } else if (open) {
        ToggleRowKeepingCurrent(row);
    } else if (node->m_pParent != nullptr) {
        const int parentRow = RowOfNode(node->m_pParent);
        if (parentRow >= 0) SetCurSel(parentRow);
    }
    Invalidate(FALSE);
}

void CContentList::OnSetFocus(CWnd* pOldWnd) {
    CListBox::OnSetFocus(pOldWnd);
    if (!IsWindowVisible()) return;
    if (CSplitView* splitter = GetSplitView()) splitter->NoteFocus(this);
}

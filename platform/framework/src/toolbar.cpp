/*
 * Implements a toolbar whose buttons and separators are kept in m_items and drawn from their style
 * bits. Rectangles are not stored: painting, hit testing and invalidation all get them from
 * ItemRects. A press starts in OnLButtonDown, follows the mouse while m_iButtonCapture is set, and
 * ends in EndPress, which sends WM_COMMAND to the owner if the button was released over itself.
 * Enabled and checked states arrive separately, through OnUpdateCmdUI and CToolCmdUI. The index
 * checks use m_nCount, so it must equal the size of m_items.
 */
#include <platform/framework/toolbar.h>

#include <platform/framework/dc.h>
#include <platform/framework/frame_wnd.h>

#include "bar_drawing.h"
#include "bar_layout.h"
#include "toolbar_images.h"

using platform::framework::Draw3dEdge;
using platform::framework::FillSolid;
using platform::framework::SysColour;

namespace {

// The command-UI item of one toolbar button.
class CToolCmdUI : public CCmdUI {
public:
    explicit CToolCmdUI(CToolBar& bar) : m_bar(bar) {}
    void Enable(BOOL bOn) override {
        // Records that a handler has set the state; OnUpdateCmdUI clears this before each button.
        m_bEnableChanged = TRUE;
        const UINT style = m_bar.GetButtonStyle(static_cast<int>(m_nIndex));
        m_bar.SetButtonStyle(static_cast<int>(m_nIndex), bOn ? style & ~TBBS_DISABLED : style | TBBS_DISABLED);
    }
    void SetCheck(int nCheck) override {
        // Both bits are cleared first so that a button is never checked and indeterminate at once;
        // 0 leaves both off.
        UINT style = m_bar.GetButtonStyle(static_cast<int>(m_nIndex)) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (nCheck == 1) style |= TBBS_CHECKED;
        if (nCheck == 2) style |= TBBS_INDETERMINATE;
        m_bar.SetButtonStyle(static_cast<int>(m_nIndex), style);
    }
    void SetText(LPCSTR) override {}  // buttons have no text

private:
    CToolBar& m_bar;
};

}  // namespace

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CToolBar::CToolBar() = default;
CToolBar::~CToolBar() = default;

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateBar(pParentWnd, dwStyle, nID); }

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
    // The button size drives the layout and the image size the drawing, so the whole bar has to be
    // repainted.
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    if (m_hWnd != nullptr) Invalidate();
}

BOOL CToolBar::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(static_cast<int>(nIDResource))); }

BOOL CToolBar::LoadBitmap(LPCSTR lpszResourceName) {
    // The old strip goes first, so after a failed load there are no images and DrawButton paints
    // bare button faces.
    m_bitmap.DeleteObject();
    if (!m_bitmap.LoadBitmap(lpszResourceName)) return FALSE;
    if (m_hWnd != nullptr) Invalidate();
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    m_items.clear();
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        Item item;
        // Without an array the bar gets nIDCount separators.
        item.nID = lpIDArray != nullptr ? lpIDArray[i] : ID_SEPARATOR;
        if (item.nID == ID_SEPARATOR) {
            item.nStyle = TBBS_SEPARATOR;
            // For a separator iImage is its width, not an image number, and ItemRects passes it on
            // to the layout.
            item.iImage = 6;
        } else {
            // Only buttons use up images: button, separator, button get images 0 and 1, with no
            // gap in the strip for the separator.
            item.iImage = image++;
        }
        m_items.push_back(item);
    }
    m_nCount = static_cast<int>(m_items.size());
    if (m_hWnd != nullptr) Invalidate();
    return TRUE;
}

// Callers index the result with item numbers, so it must hold one rectangle per item in the order
// of m_items.
std::vector<RECT> CToolBar::ItemRects() const {
    std::vector<platform::framework::ToolbarSlot> slots;
    slots.reserve(m_items.size());
    for (const Item& item : m_items) slots.push_back({(item.nStyle & TBBS_SEPARATOR) != 0, item.iImage});
    return platform::framework::LayoutToolbar(slots, m_sizeButton);
}

int CToolBar::BarHeight() const {
    return m_sizeButton.cy + platform::framework::kToolbarTop + platform::framework::kToolbarBottom;
}

// Returns the first match. Separators share one ID, so searching for ID_SEPARATOR finds the first
// of them.
int CToolBar::CommandToIndex(UINT nIDFind) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].nID == nIDFind) return static_cast<int>(i);
    return -1;
}

UINT CToolBar::GetItemID(int nIndex) const {
    if (nIndex < 0 || nIndex >= m_nCount) return ID_SEPARATOR;
    return m_items[static_cast<size_t>(nIndex)].nID;
}

// Lays out the whole bar on every call; an index out of range gives an empty rectangle.
void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    if (lpRect == nullptr) return;
    *lpRect = RECT{};
    if (nIndex < 0 || nIndex >= m_nCount) return;
    *lpRect = ItemRects()[static_cast<size_t>(nIndex)];
}

// The outputs are set in every case; an index out of range reads as a separator of width 0.
void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
    if (nIndex < 0 || nIndex >= m_nCount) {
        nID = ID_SEPARATOR;
        nStyle = TBBS_SEPARATOR;
        iImage = 0;
        return;
    }
    const Item& item = m_items[static_cast<size_t>(nIndex)];
    nID = item.nID;
    nStyle = item.nStyle;
    iImage = item.iImage;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
    if (nIndex < 0 || nIndex >= m_nCount) return;
    m_items[static_cast<size_t>(nIndex)] = Item{nID, nStyle, iImage};
    // A separator's new width moves everything after it.
    if (m_hWnd != nullptr) Invalidate();
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
    if (nIndex < 0 || nIndex >= m_nCount) return 0;
    return m_items[static_cast<size_t>(nIndex)].nStyle;
}

// An unchanged style returns early, so repeated command-UI updates do not make the buttons
// flicker. Only this item's area is repainted; SetButtonInfo repaints the whole bar for changes
// that move other items.
void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
    if (nIndex < 0 || nIndex >= m_nCount) return;
    Item& item = m_items[static_cast<size_t>(nIndex)];
    if (item.nStyle == nStyle) return;
    item.nStyle = nStyle;
    InvalidateButton(nIndex);
}

void CToolBar::InvalidateButton(int nIndex) {
    if (m_hWnd == nullptr) return;
    RECT rect{};
    GetItemRect(nIndex, &rect);
    // No background erase is needed because DrawButton fills the face itself.
    InvalidateRect(&rect, FALSE);
}

// Separators and gaps give -1. Disabled buttons are still hit, so OnLButtonDown has to check for
// them itself.
int CToolBar::HitTest(CPoint point) const {
    const std::vector<RECT> rects = ItemRects();
    for (size_t i = 0; i < rects.size(); ++i) {
        if (m_items[i].nStyle & TBBS_SEPARATOR) continue;
        if (CRect(rects[i]).PtInRect(point)) return static_cast<int>(i);
    }
    return -1;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    // One object serves all the buttons, so the index, ID and both flags must be set again before
    // each DoUpdate; otherwise one button's answer would carry over to the next.
    CToolCmdUI state(*this);
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(m_nCount);
    for (int i = 0; i < m_nCount; ++i) {
        const Item& item = m_items[static_cast<size_t>(i)];
        if (item.nStyle & TBBS_SEPARATOR) continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = item.nID;
        state.m_bEnableChanged = FALSE;
        state.m_bContinueRouting = FALSE;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

void CToolBar::OnPaint() {
    CPaintDC dc(this);
    for (int i = 0; i < m_nCount; ++i)
        if (!(m_items[static_cast<size_t>(i)].nStyle & TBBS_SEPARATOR)) DrawButton(&dc, i);
}

// nIndex must be valid, since m_items is read here without a check.
void CToolBar::DrawButton(CDC* pDC, int nIndex) {
    const Item& item = m_items[static_cast<size_t>(nIndex)];
    RECT r{};
    GetItemRect(nIndex, &r);
    HDC hdc = pDC->m_hDC;
    const COLORREF face = SysColour(COLOR_BTNFACE);
    const COLORREF shadow = SysColour(COLOR_BTNSHADOW);
    const COLORREF highlight = SysColour(COLOR_BTNHIGHLIGHT);
    const COLORREF frame = SysColour(COLOR_WINDOWFRAME);
    const bool pressed = (item.nStyle & TBBS_PRESSED) != 0;
    const bool checked = (item.nStyle & TBBS_CHECKED) != 0;
    // Pressed and checked buttons share the sunken edge and the shifted image; only the dotted
    // face tells them apart.
    const bool sunk = pressed || checked;

    FillSolid(hdc, r, face);
    // A black outline with the corners left out, so the button looks round.
    FillSolid(hdc, RECT{r.left + 1, r.top, r.right - 1, r.top + 1}, frame);
    FillSolid(hdc, RECT{r.left + 1, r.bottom - 1, r.right - 1, r.bottom}, frame);
    FillSolid(hdc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, frame);
    FillSolid(hdc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, frame);
    const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (sunk) {
        FillSolid(hdc, RECT{inner.left, inner.top, inner.right, inner.top + 1}, shadow);
        FillSolid(hdc, RECT{inner.left, inner.top, inner.left + 1, inner.bottom}, shadow);
        // The start of each row shifts by one with y. With inner.left = 1, row 2 starts at x = 3
        // and row 3 at x = 2, which makes a chequered pattern.
        if (checked && !pressed) {
            // The checked face: white dots on every other pixel.
            for (int y = inner.top + 1; y < inner.bottom; ++y)
                for (int x = inner.left + 1 + ((y + inner.left) & 1); x < inner.right; x += 2)
                    SetPixel(hdc, x, y, highlight);
        }
    } else {
        Draw3dEdge(hdc, inner, highlight, shadow);
        // Further shadow lines just inside the bottom and right edges make the raised button look
        // thicker there.
        FillSolid(hdc, RECT{inner.left + 1, inner.bottom - 2, inner.right - 1, inner.bottom - 1}, shadow);
        FillSolid(hdc, RECT{inner.right - 2, inner.top + 1, inner.right - 1, inner.bottom - 1}, shadow);
    }

    HBITMAP strip = m_bitmap;
    if (strip == nullptr) return;
    // A sunken button moves its image one pixel right and down. A 16-pixel image on a 24-pixel
    // button starts (24 - 16) / 2 = 4 pixels in, or 5 when sunk.
    const int offset = sunk ? 1 : 0;
    const int x = r.left + (r.right - r.left - m_sizeImage.cx) / 2 + offset;
    const int y = r.top + (r.bottom - r.top - m_sizeImage.cy) / 2 + offset;
    if (item.nStyle & (TBBS_DISABLED | TBBS_INDETERMINATE))
        platform::framework::DrawDisabledToolbarImage(hdc, x, y, strip, item.iImage, m_sizeImage);
    else
        platform::framework::DrawToolbarImage(hdc, x, y, strip, item.iImage, m_sizeImage);
}

void CToolBar::OnLButtonDown(UINT, CPoint point) {
    const int index = HitTest(point);
    if (index < 0 || (GetButtonStyle(index) & TBBS_DISABLED)) return;
    // Marks the press as under way; the other mouse handlers do nothing while this is negative.
    m_iButtonCapture = index;
    // With capture, moves and the release reach the bar even when the mouse is outside it.
    SetCapture();
    SetButtonStyle(index, GetButtonStyle(index) | TBBS_PRESSED);
    // Paints the pressed look at once instead of waiting for the next paint message.
    UpdateWindow();
    ShowPrompt(GetItemID(index));
}

void CToolBar::OnMouseMove(UINT, CPoint point) {
    if (m_iButtonCapture < 0) return;
    // The button stays pressed only while the mouse is over it.
    const bool over = HitTest(point) == m_iButtonCapture;
    const UINT style = GetButtonStyle(m_iButtonCapture);
    SetButtonStyle(m_iButtonCapture, over ? style | TBBS_PRESSED : style & ~TBBS_PRESSED);
}

void CToolBar::OnLButtonUp(UINT, CPoint point) {
    if (m_iButtonCapture < 0) return;
    // Releasing anywhere but over the pressed button cancels the press.
    EndPress(HitTest(point) == m_iButtonCapture);
}

// Losing capture to another window ends the press without a command. EndPress clears
// m_iButtonCapture and sets m_bEndingPress before releasing capture, so the notification its own
// release causes is ignored here.
void CToolBar::OnCaptureChanged(CWnd*) {
    if (m_iButtonCapture >= 0 && !m_bEndingPress) EndPress(false);
}

void CToolBar::EndPress(bool fire) {
    // Kept in a local because the member is cleared before capture is released, while the index is
    // still needed below.
    const int index = m_iButtonCapture;
    m_iButtonCapture = -1;
    m_bEndingPress = true;
    if (GetCapture() == this) ReleaseCapture();
    m_bEndingPress = false;
    UINT style = GetButtonStyle(index) & ~TBBS_PRESSED;
    // A check box button flips its checked bit only on a completed click; a cancelled press just
    // loses the pressed bit.
    if (fire && (style & TBBS_CHECKBOX)) style ^= TBBS_CHECKED;
    SetButtonStyle(index, style);
    UpdateWindow();
    ShowPrompt(AFX_IDS_IDLEMESSAGE);
    if (!fire) return;
    CWnd* owner = GetOwner();
    // Sent last, when the button is up and capture is free, because the handler may open a dialog
    // or even destroy the bar; no member is used after it.
    if (owner != nullptr) owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetItemID(index)), 0), 0);
}

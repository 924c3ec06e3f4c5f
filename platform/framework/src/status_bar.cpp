/*
 * Draws a row of text panes and keeps them current from command updates. m_panes holds each pane's
 * id, style, text and width; rectangles are not stored but worked out from these and the client
 * size when needed. A first pane with ID_SEPARATOR mirrors the window text: SetPaneText sets that
 * text, and OnSetText copies it into the pane. OnUpdateCmdUI walks the other panes with a
 * CStatusCmdUI, which turns handler calls into style and text changes.
 */
#include <platform/framework/status_bar.h>

#include <platform/framework/dc.h>
#include <platform/framework/frame_wnd.h>

#include "bar_drawing.h"
#include "bar_layout.h"

#include <cstring>

using platform::framework::Draw3dEdge;
using platform::framework::SysColour;

namespace {

// The command-UI item of one status pane.
class CStatusCmdUI : public CCmdUI {
public:
    // Holds the bar by reference and acts on the pane at m_nIndex, which OnUpdateCmdUI sets before
    // each update.
    explicit CStatusCmdUI(CStatusBar& bar) : m_bar(bar) {}
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        const int index = static_cast<int>(m_nIndex);
        const UINT style = m_bar.GetPaneStyle(index);
        // Only the disabled bit changes; OnPaint leaves out the text of such a pane but keeps its
        // border.
        m_bar.SetPaneStyle(index, bOn ? style & ~SBPS_DISABLED : style | SBPS_DISABLED);
    }
    void SetCheck(int nCheck) override {
        const int index = static_cast<int>(m_nIndex);
        const UINT style = m_bar.GetPaneStyle(index);
        // Any nonzero check state gives the raised look, so a third state is not told apart.
        m_bar.SetPaneStyle(index, nCheck != 0 ? style | SBPS_POPOUT : style & ~SBPS_POPOUT);
    }
    void SetText(LPCSTR lpszText) override { m_bar.SetPaneText(static_cast<int>(m_nIndex), lpszText); }

private:
    CStatusBar& m_bar;
};

// Text measurement and metrics without a window: a screen context with
// the bar's font.
class CFontProbe {
public:
    // The font stays selected for the object's life, so metrics read through Dc() are those of the
    // bar's font.
    explicit CFontProbe(HFONT font) : m_hdc(::GetDC(nullptr)) { m_old = SelectObject(m_hdc, font); }
    ~CFontProbe() {
        // The old font goes back in before the context is released.
        SelectObject(m_hdc, m_old);
        ::ReleaseDC(nullptr, m_hdc);
    }
    // A copy would release the same context twice.
    CFontProbe(const CFontProbe&) = delete;
    CFontProbe& operator=(const CFontProbe&) = delete;
    HDC Dc() const { return m_hdc; }

private:
    HDC m_hdc;
    HFONT m_old = nullptr;
};

// Space between a pane's side and its text; OnPaint takes it off both left and right.
constexpr int kPaneInset = platform::framework::kPaneFrame + platform::framework::kPanePad;

}  // namespace

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

CStatusBar::CStatusBar() : m_hFont(GetStockFont(SYSTEM_FONT)) {}
CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateBar(pParentWnd, dwStyle, nID); }

int CStatusBar::TextWidth(LPCSTR text) const {
    if (text == nullptr || text[0] == '\0') return 0;
    CFontProbe probe(m_hFont);
    SIZE size{};
    GetTextExtentPoint(probe.Dc(), text, static_cast<int>(std::strlen(text)), &size);
    return size.cx;
}

int CStatusBar::BarHeight() const {
    CFontProbe probe(m_hFont);
    TEXTMETRIC metrics{};
    GetTextMetrics(probe.Dc(), &metrics);
    // Frame and margin count twice, for top and bottom, with 2 more pixels around the text height.
    return metrics.tmHeight + 2 * platform::framework::kPaneFrame + 2 + 2 * platform::framework::kStatusMargin;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    // Replaces all panes; a null array or a count of 0 leaves the bar empty and still returns
    // TRUE.
    m_panes.clear();
    BOOL allFound = TRUE;
    for (int i = 0; i < nIDCount && lpIDArray != nullptr; ++i) {
        Pane pane;
        pane.nID = lpIDArray[i];
        if (pane.nID == ID_SEPARATOR) {
            pane.nStyle = SBPS_STRETCH;
        } else {
            char text[256] = {};
            // A string that cannot be loaded does not stop the loop: its pane stays, with empty
            // text and width 0, and the result becomes FALSE.
            if (LoadString(nullptr, pane.nID, text, static_cast<int>(sizeof text)) <= 0) allFound = FALSE;
            pane.strText = text;
            // The width is fixed by this first text; SetPaneText does not measure again.
            pane.cxText = TextWidth(text);
        }
        m_panes.push_back(pane);
    }
    // Must match m_panes, because the index checks use this count before reaching into the vector.
    m_nCount = static_cast<int>(m_panes.size());
    if (m_hWnd != nullptr) {
        // The message pane starts with the bar's own text.
        if (!m_panes.empty() && m_panes[0].nID == ID_SEPARATOR) GetWindowText(m_panes[0].strText);
        Invalidate();
    }
    return allFound;
}

// The first match wins, so with several separators only the first is found.
int CStatusBar::CommandToIndex(UINT nIDFind) const {
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].nID == nIDFind) return static_cast<int>(i);
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
    // An index out of range gives the same answer as a real separator.
    if (nIndex < 0 || nIndex >= m_nCount) return ID_SEPARATOR;
    return m_panes[static_cast<size_t>(nIndex)].nID;
}

std::vector<RECT> CStatusBar::PaneRects() const {
    std::vector<platform::framework::StatusPaneSlot> slots;
    slots.reserve(m_panes.size());
    for (const Pane& pane : m_panes) slots.push_back({pane.cxText, (pane.nStyle & SBPS_STRETCH) != 0});
    CRect client;
    // Without a window the client size stays 0 by 0.
    if (m_hWnd != nullptr) GetClientRect(&client);
    return platform::framework::LayoutStatusPanes(slots, client.Width(), client.Height());
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    if (lpRect == nullptr) return;
    *lpRect = RECT{};
    if (nIndex < 0 || nIndex >= m_nCount) return;
    *lpRect = PaneRects()[static_cast<size_t>(nIndex)];
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    nID = ID_SEPARATOR;
    nStyle = 0;
    cxWidth = 0;
    if (nIndex < 0 || nIndex >= m_nCount) return;
    const Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    nID = pane.nID;
    nStyle = pane.nStyle;
    cxWidth = pane.cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    if (nIndex < 0 || nIndex >= m_nCount) return;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    pane.nID = nID;
    pane.nStyle = nStyle;
    // A negative width is stored as 0.
    pane.cxText = cxWidth < 0 ? 0 : cxWidth;
    // Widths move the panes after this one too.
    if (m_hWnd != nullptr) Invalidate();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
    if (nIndex < 0 || nIndex >= m_nCount) return 0;
    return m_panes[static_cast<size_t>(nIndex)].nStyle;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
    if (nIndex < 0 || nIndex >= m_nCount) return;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    // Updates often repeat the same state; leaving here spares a repaint.
    if (pane.nStyle == nStyle) return;
    // XOR leaves the bits that differ. A change of the stretch bit can move other panes, so the
    // whole bar is redrawn instead of this pane.
    const bool widthMatters = ((pane.nStyle ^ nStyle) & SBPS_STRETCH) != 0;
    pane.nStyle = nStyle;
    if (widthMatters && m_hWnd != nullptr)
        Invalidate();
    else
        InvalidatePane(nIndex);
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate) {
    if (nIndex < 0 || nIndex >= m_nCount) return FALSE;
    const CString text(lpszNewText);
    // On this path bUpdate has no effect, and the pane's stored text changes in OnSetText.
    if (nIndex == 0 && m_panes[0].nID == ID_SEPARATOR && m_hWnd != nullptr) {
        // The message pane is the window text; OnSetText repaints it.
        SetWindowText(text);
        return TRUE;
    }
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    if (pane.strText == text) return TRUE;
    pane.strText = text;
    // With bUpdate FALSE the text is stored and shows at the next repaint.
    if (bUpdate) InvalidatePane(nIndex);
    return TRUE;
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const { rString = GetPaneText(nIndex); }

CString CStatusBar::GetPaneText(int nIndex) const {
    if (nIndex < 0 || nIndex >= m_nCount) return CString();
    return m_panes[static_cast<size_t>(nIndex)].strText;
}

void CStatusBar::InvalidatePane(int nIndex) {
    if (m_hWnd == nullptr) return;
    RECT rect{};
    GetItemRect(nIndex, &rect);
    InvalidateRect(&rect, TRUE);
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
    // The default handling comes first, so the window has its new text before the pane copies it.
    const LRESULT result = Default();
    if (!m_panes.empty() && m_panes[0].nID == ID_SEPARATOR) {
        m_panes[0].strText = CString(reinterpret_cast<LPCSTR>(lParam));
        InvalidatePane(0);
    }
    return result;
}

void CStatusBar::OnSize(UINT, int, int) {
    Default();
    // A new width can move the stretching panes and those after them, so everything is redrawn.
    Invalidate();
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
    CStatusCmdUI state(*this);
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(m_nCount);
    for (int i = 0; i < m_nCount; ++i) {
        const UINT id = m_panes[static_cast<size_t>(i)].nID;
        // Separators carry no command to ask about.
        if (id == ID_SEPARATOR) continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = id;
        // One object serves all panes, so these flags are reset each time to keep one pane's
        // result from reaching the next.
        state.m_bEnableChanged = FALSE;
        state.m_bContinueRouting = FALSE;
        // Panes without a handler keep their look.
        state.DoUpdate(pTarget, FALSE);
    }
}

void CStatusBar::OnPaint() {
    CPaintDC dc(this);
    HDC hdc = dc.m_hDC;
    const std::vector<RECT> rects = PaneRects();
    HFONT oldFont = SelectObject(hdc, m_hFont);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, SysColour(COLOR_BTNTEXT));
    for (size_t i = 0; i < rects.size(); ++i) {
        const Pane& pane = m_panes[i];
        const RECT& r = rects[i];
        if (!(pane.nStyle & SBPS_NOBORDERS)) {
            // The same two colours in swapped order make the pane look raised or sunken.
            if (pane.nStyle & SBPS_POPOUT)
                Draw3dEdge(hdc, r, SysColour(COLOR_BTNHIGHLIGHT), SysColour(COLOR_BTNSHADOW));
            else
                Draw3dEdge(hdc, r, SysColour(COLOR_BTNSHADOW), SysColour(COLOR_BTNHIGHLIGHT));
        }
        // The border is already drawn, so a disabled or empty pane still shows its frame.
        if ((pane.nStyle & SBPS_DISABLED) || pane.strText.IsEmpty()) continue;
        RECT text{r.left + kPaneInset, r.top + platform::framework::kPaneFrame, r.right - kPaneInset,
                  r.bottom - platform::framework::kPaneFrame};
        // A pane narrower than its two insets has no room for text.
        if (text.right <= text.left) continue;
        ::DrawText(hdc, pane.strText, pane.strText.GetLength(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // Puts the earlier font back before dc ends the painting.
    SelectObject(hdc, oldFont);
}

#include "shell/pane_title_bar.h"

#include "chinese/text/text_drawer.h"
#include "shell/split_view.h"
#include "shell/tavrin_doc.h"
#include "shell/tavrin_view.h"

#include <platform/framework/framework.h>

#include <cstring>

IMPLEMENT_DYNAMIC(CPaneTitleBar, CWnd)

BEGIN_MESSAGE_MAP(CPaneTitleBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr int kPixelsPerByte = 8;
constexpr int kTextTop = 2;

bool IsHigh(char c) { return (static_cast<unsigned char>(c) & 0x80u) != 0; }

bool IsDoubleByteAt(const char* text, int i, int length) {
    return i + 1 < length && IsHigh(text[i]) && IsHigh(text[i + 1]);
}

// The length in bytes of the unit that starts at i.
int UnitLength(const char* text, int i, int length) {
    if (IsDoubleByteAt(text, i, length)) return 2;
    int n = 0;
    while (i + n < length) {
        if (IsDoubleByteAt(text, i + n, length)) break;
        const char c = text[i + n];
        ++n;
        if (c == ' ' || c == ',' || c == '.') break;
    }
    return n;
}

}  // namespace

CPaneTitleBar::~CPaneTitleBar() = default;

BOOL CPaneTitleBar::Create(LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) {
    return CWnd::Create(nullptr, lpszWindowName, dwStyle, rect, pParent, nID);
}

bool CPaneTitleBar::IsBookBar() const {
    if (GetSafeHwnd() == nullptr) return false;
    CString text;
    GetWindowText(text);
    return std::strcmp(text, kBookBarName) == 0;
}

CSplitView* CPaneTitleBar::FindSplitter() const {
    CWnd* view = GetParent();
    return view != nullptr ? dynamic_cast<CSplitView*>(view->GetParent()) : nullptr;
}

bool CPaneTitleBar::IsPaneActive() const {
    const CSplitView* splitter = FindSplitter();
    if (splitter == nullptr) return false;
    const bool topicActive = splitter->m_bTopicActive != 0;
    return IsBookBar() ? !topicActive : topicActive;
}

std::vector<CString> CPaneTitleBar::WrapTitle(LPCSTR title, int width) {
    std::vector<CString> lines;
    if (title == nullptr) return lines;
    const int length = static_cast<int>(strnlen(title, kMaxTitleBytes));
    int i = 0;
    while (i < length) {
        const int lineStart = i;
        int lineWidth = 0;
        while (i < length) {
            const int unit = UnitLength(title, i, length);
            const int unitWidth = unit * kPixelsPerByte;
            if (lineWidth + unitWidth >= width) break;
            lineWidth += unitWidth;
            i += unit;
        }
        // The first unit did not fit: the rest of the title is not shown.
        if (i == lineStart) break;
        lines.emplace_back(title + lineStart, i - lineStart);
    }
    return lines;
}

BOOL CPaneTitleBar::OnEraseBkgnd(CDC* /*pDC*/) {
    return TRUE;  // painting fills the whole bar
}

void CPaneTitleBar::OnPaint() {
    CPaintDC dc(this);
    // Nothing is painted before the main window (the frame above the
    // splitter) and its text drawer exist.  The frame counts from its own
    // creation, not from the moment the application records it as its main
    // window: the bars first paint while the frame is still being made.
    if (GetParentFrame() == nullptr) return;
    if (m_pDrawer == nullptr) {
        if (const CSplitView* splitter = FindSplitter()) m_pDrawer = splitter->GetTextDrawer();
    }
    if (m_pDrawer == nullptr) return;

    CRect client;
    GetClientRect(&client);
    const bool bookBar = IsBookBar();

    std::vector<CString> lines;
    CString bookName;
    if (client.Width() >= kHeight) {
        if (bookBar) {
            CWnd* parent = GetParent();
            auto* view = parent != nullptr ? dynamic_cast<CTavrinView*>(parent) : nullptr;
            CTavrinDoc* doc = view != nullptr ? view->GetTavrinDoc() : nullptr;
            if (doc != nullptr && !doc->ReadBookName(bookName)) bookName.Empty();
        } else {
            CString title;
            GetWindowText(title);
            lines = WrapTitle(title, client.Width());
            // The bar takes the height of its lines; whoever placed the
            // window below reads the height after this paint.
            const int height = HeightForLines(static_cast<int>(lines.size()));
            if (height != client.Height()) {
                SetWindowPos(nullptr, 0, 0, client.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                client.bottom = client.top + height;
                Invalidate(FALSE);
            }
        }
    }

    dc.FillSolidRect(&client, IsPaneActive() ? kActiveColour : kInactiveColour);
    dc.FillSolidRect(client.left, client.bottom - 1, client.Width(), 1, GetSysColor(COLOR_WINDOWFRAME));
    if (client.Width() < kHeight) return;

    dc.SetTextColor(kTextColour);
    dc.SetBkMode(TRANSPARENT);
    const HDC previous = m_pDrawer->GetDC();
    m_pDrawer->AttachDC(dc.GetSafeHdc());
    if (bookBar) {
        if (bookName.GetLength() > 0)
            m_pDrawer->DrawText(client.left, client.top + kTextTop, bookName, bookName.GetLength(), 0, SRCAND, 0);
    } else {
        int y = client.top + kTextTop;
        for (const CString& line : lines) {
            m_pDrawer->DrawText(client.left, y, line, line.GetLength(), 0, SRCAND, 0);
            y += kLineHeight;
        }
    }
    m_pDrawer->DetachDC(dc.GetSafeHdc());
    if (previous != nullptr) m_pDrawer->AttachDC(previous);
}

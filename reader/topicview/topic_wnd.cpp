// CTopicWnd: construction, loading a topic into lines with their pictures
// and buttons, and the small message handlers.  Layout lives in
// topic_layout.cpp, painting in topic_paint.cpp, scrolling in
// topic_scroll.cpp and the selection in topic_selection.cpp.
#include "topicview/topic_wnd.h"

#include "chinese/fonts/font_files.h"
#include "chinese/text/text_drawer.h"
#include "topicview/bmp_button.h"
#include "topicview/topic_host.h"
#include "topicview/topic_markup.h"
#include "topicview/topic_media.h"

#include <platform/framework/framework.h>

#include <algorithm>
#include <string_view>

IMPLEMENT_DYNAMIC(CTopicWnd, CWnd)

BEGIN_MESSAGE_MAP(CTopicWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_SETFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_MOUSEWHEEL()
    ON_WM_CREATE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// Picture sizes come from files: anything beyond a 16-bit field is cut
// so that the document positions summed from them stay far from overflow.
constexpr int kLargestPicture = 32767;

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

CTopicWnd::CTopicWnd() {
    m_strWindowClass = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, nullptr, nullptr, nullptr);
    // Only whether the 24-dot font exists matters here (the "X" flag of
    // the markup).  The font files decide that once and keep the answer, so
    // a new topic window searches for the file no more than drawing does.
    CheckHanzi24Available();
}

CTopicWnd::~CTopicWnd() {
    if (GetSafeHwnd() != nullptr && m_bHoverTimer) KillTimer(kHoverTimer);
    FreeLines();
    if (m_hWallpaper != nullptr) DeleteObject(m_hWallpaper);
    m_hWallpaper = nullptr;
}

BOOL CTopicWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) {
    return CWnd::Create(m_strWindowClass, "", dwStyle, rect, pParent, nID);
}

void CTopicWnd::FreeLines() {
    m_rows.clear();
    if (m_pLines == nullptr) return;
    POSITION position = m_pLines->GetHeadPosition();
    while (position != nullptr) delete static_cast<CTopicLine*>(m_pLines->GetNext(position));
    delete m_pLines;
    m_pLines = nullptr;
}

bool CTopicWnd::AddPictureLine(const std::string& name, const std::string& extra, int* counter, int index) {
    const PictureLocation location = LocatePicture(name, true);
    const int w = std::clamp(location.width, 0, kLargestPicture);
    int h = std::clamp(location.height, 0, kLargestPicture);
    if (!location.Found() || w == 0) return false;

    auto* line = new CTopicLine;
    line->m_kind = CTopicLine::Kind::Picture;
    line->m_nIndex = index;
    line->m_hPicture = location.Load();
    const UINT id = kFirstChildId + static_cast<UINT>(*counter);
    ++*counter;
    if (GetSafeHwnd() != nullptr) {
        auto* button = new CBmpButton;
        if (button->Create("", WS_CHILD | BS_OWNERDRAW, CRect(0, 0, w, h), this, id)) {
            button->SetPicture(line->m_hPicture);
            line->m_pWindow = button;
        } else {
            delete button;
        }
    }
    // A caption flows beside the picture in whole rows, so the picture's
    // height goes to the nearest multiple of the row unit.
    if (!extra.empty()) {
        const int remainder = h % kRowUnit;
        h = remainder <= 10 ? h - remainder : h + kRowUnit - remainder;
    }
    line->m_nHeight = h + kRowUnit;
    line->m_nIndent = w + 10;
    if (!extra.empty() && extra[0] == '~') {
        line->m_strExtra = CString(extra);
    } else {
        line->m_strText = CString(extra);
    }
    const DWORD shared = line->m_strText.IsEmpty() ? 0u : static_cast<DWORD>(line->m_nHeight / kRowUnit);
    line->m_run = (1u << 16) | (shared & 0xFFFFu);
    m_pLines->AddTail(line);
    return true;
}

void CTopicWnd::AddButtonLine(const std::string& caption, const std::string& command, int* counter, int index) {
    auto* line = new CTopicLine;
    line->m_kind = CTopicLine::Kind::Button;
    line->m_nIndex = index;
    const UINT id = kFirstChildId + static_cast<UINT>(*counter);
    ++*counter;
    if (GetSafeHwnd() != nullptr) {
        auto* button = new CBmpButton;
        if (button->Create("", WS_CHILD | BS_OWNERDRAW, CRect(0, 0, 40, kRowUnit), this, id)) {
            if (Contains(command, ".wav")) button->LoadBitmaps("BTN1_0", "BTN1_1");
            else if (Contains(command, ".avi")) button->LoadBitmaps("BTN2_0", "BTN2_1");
            else button->LoadBitmaps("BTN3_0", "BTN3_1");
            line->m_pWindow = button;
        } else {
            delete button;
        }
    }
    line->m_strText = CString(caption);
    line->m_strExtra = CString(command);
    line->m_nHeight = kRowUnit;
    line->m_nIndent = 50;
    line->m_run = 0;
    m_pLines->AddTail(line);
}

void CTopicWnd::LoadWallpaper() {
    if (m_hWallpaper != nullptr) DeleteObject(m_hWallpaper);
    m_hWallpaper = nullptr;
    if (m_pDrawer == nullptr || m_strWallpaperName.IsEmpty()) return;
    const PictureLocation location = LocatePicture(m_strWallpaperName.Str(), false);
    if (location.Found()) m_hWallpaper = location.Load();
}

BOOL CTopicWnd::SetTopicText(LPCSTR text) {
    FreeLines();
    m_selection.m_bActive = FALSE;
    m_selection.m_strText.Empty();
    m_pLines = new CObList;
    m_strWallpaperName.Empty();
    int counter = 0;
    int index = 0;

    const std::string_view topic = text != nullptr ? std::string_view(text) : std::string_view();
    std::string_view lineText;
    size_t pos = 0;
    while ((pos = NextTopicLine(topic, pos, &lineText)) != std::string_view::npos) {
        TopicLineParse parsed = ParseTopicLine(lineText);
        switch (parsed.kind) {
        case TopicLineKind::Wallpaper:
            m_strWallpaperName = CString(parsed.text);
            break;
        case TopicLineKind::Hidden:
            // Everything up to and including the next line holding "\)"
            // is hidden; without one, the rest of the topic is.
            while ((pos = NextTopicLine(topic, pos, &lineText)) != std::string_view::npos) {
                if (EndsHiddenBlock(lineText)) break;
            }
            break;
        case TopicLineKind::Picture:
            if (AddPictureLine(parsed.text, parsed.extra, &counter, index)) ++index;
            break;
        case TopicLineKind::Button:
            AddButtonLine(parsed.text, parsed.extra, &counter, index++);
            break;
        case TopicLineKind::Text:
        default: {
            auto* line = new CTopicLine;
            line->m_nIndex = index++;
            line->m_strText = CString(parsed.text);
            line->m_strExtra = CString(parsed.extra);
            const int asked = std::clamp(static_cast<int>(parsed.height), 0, kLargestPicture);
            line->m_nHeight = asked != 0 ? asked : (line->m_strText.IsEmpty() ? 10 : kRowUnit);
            line->m_run = parsed.run;
            m_pLines->AddTail(line);
            break;
        }
        }
        if (pos == std::string_view::npos) break;
    }

    LoadWallpaper();
    RecalcLayout(0, 0);
    if (m_rows.empty()) RebuildRowTable();
    if (GetSafeHwnd() != nullptr) SetScrollPos(SB_VERT, 0, TRUE);
    return TRUE;
}

void CTopicWnd::OnSize(UINT nType, int cx, int cy) {
    // The owner lays the topic out again after resizing (RecalcLayout);
    // doing it here as well would recurse through the scroll bars, whose
    // appearance changes the client size.
    CWnd::OnSize(nType, cx, cy);
}

BOOL CTopicWnd::OnEraseBkgnd(CDC* /*pDC*/) {
    return TRUE;  // painting fills the background itself
}

void CTopicWnd::OnSetFocus(CWnd* pOldWnd) {
    CWnd::OnSetFocus(pOldWnd);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND,
                            MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), static_cast<WORD>(kNotifySetFocus)),
                            reinterpret_cast<LPARAM>(m_hWnd));
    if (!m_bHoverTimer) m_bHoverTimer = SetTimer(kHoverTimer, kHoverInterval, nullptr) != 0;
}

int CTopicWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
    return 0;
}

UINT CTopicWnd::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void CTopicWnd::OnClick(UINT /*nFlags*/, CPoint point) { FollowLinkAt(point); }

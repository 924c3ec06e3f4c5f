/*
 * Supplies helpers that notify a control's parent, ask for colours, read window text, and paint
 * edges, arrows and labels. Frames and arrows are built from filled strips, so FillSolid does
 * their painting. DrawLabel takes the longest path: it strips prefix marks, expands tabs, breaks
 * the text into byte ranges, then measures or draws them. Text is measured with whatever font the
 * device context holds, so the font must be selected first. The pending combo list owner is the
 * only state kept between calls.
 */
#include "control_support.h"

#include "dbcs_text.h"

#include <algorithm>
#include <vector>

namespace controls {

// The low word of wParam carries the control id and the high word the code. SendMessage waits for
// the parent's handler, which may change or even destroy the control before this returns.
void NotifyParent(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (parent == nullptr) return;
    const WORD id = static_cast<WORD>(GetDlgCtrlID(hwnd));
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(hwnd));
}

HFONT DefaultControlFont() {
    HFONT font = GetStockFont(SYSTEM_FONT);
    return font != nullptr ? font : GetStockFont(ANSI_VAR_FONT);
}

namespace {
HWND g_comboListOwner = nullptr;
}  // namespace

void SetComboListOwner(HWND combo) { g_comboListOwner = combo; }

// Reading clears the slot, so one SetComboListOwner serves one take; a second take without a new
// set returns null.
HWND TakeComboListOwner() {
    HWND owner = g_comboListOwner;
    g_comboListOwner = nullptr;
    return owner;
}

// The default colours go into the DC before the message is sent, so the parent's handler can
// override them. A non-null asked receives the message in place of the real parent. The caller
// must not delete the returned brush: it belongs to the parent or to the system.
HBRUSH QueryControlColors(HWND hwnd, HDC hdc, UINT message, HWND asked) {
    const bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    const int background = window ? COLOR_WINDOW : COLOR_BTNFACE;
    SetTextColor(hdc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    SetBkColor(hdc, GetSysColor(background));
    HWND parent = asked != nullptr ? asked : GetParent(hwnd);
    HBRUSH brush = nullptr;
    if (parent != nullptr)
        brush = reinterpret_cast<HBRUSH>(
            SendMessage(parent, message, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd)));
    return brush != nullptr ? brush : GetSysColorBrush(background);
}

std::string WindowText(HWND hwnd) {
    const LRESULT length = SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return {};
    // The extra byte holds the terminator that WM_GETTEXT writes; its return value does not count
    // it.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT copied = SendMessage(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    // Trims to what was really copied, as the text may have become shorter between the two
    // messages.
    text.resize(static_cast<size_t>(std::clamp<LRESULT>(copied, 0, length)));
    return text;
}

// Falls back to 16 so that callers get a positive line step even when the metrics can't be read.
int LineHeight(HDC hdc) {
    TEXTMETRIC tm;
    if (!GetTextMetrics(hdc, &tm) || tm.tmHeight <= 0) return 16;
    return tm.tmHeight;
}

int TextWidth(HDC hdc, std::string_view text) {
    if (text.empty()) return 0;
    SIZE size;
    if (!GetTextExtentPoint(hdc, text.data(), static_cast<int>(text.size()), &size)) return 0;
    return static_cast<int>(size.cx);
}

void FillSolid(HDC hdc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

// Right and bottom are exclusive. The top and left strips stop one pixel short, so the top-right
// and bottom-left corners take the bottomRight colour.
void Draw3dFrame(HDC hdc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    FillSolid(hdc, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    FillSolid(hdc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    FillSolid(hdc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    FillSolid(hdc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

void DrawSunkenEdge(HDC hdc, const RECT& r) {
    Draw3dFrame(hdc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    Draw3dFrame(hdc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, RGB(0, 0, 0), GetSysColor(COLOR_BTNFACE));
}

// Pushed draws a single flat ring in the shadow colour; otherwise two nested rings give the raised
// look.
void DrawButtonEdge(HDC hdc, const RECT& r, bool pushed) {
    if (pushed) {
        Draw3dFrame(hdc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
        return;
    }
    Draw3dFrame(hdc, r, GetSysColor(COLOR_BTNHIGHLIGHT), RGB(0, 0, 0));
    Draw3dFrame(hdc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, GetSysColor(COLOR_BTNFACE),
                GetSysColor(COLOR_BTNSHADOW));
}

void DrawArrow(HDC hdc, const RECT& r, int direction, COLORREF colour) {
    // A small filled triangle: row (or column) i from the tip is 2i+1 long.
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    // A quarter of the shorter side, but at least 2. A 16 by 16 rectangle gives 4 strips, 1, 3, 5
    // and 7 pixels long. Direction 0 points up, 1 down, 2 left and other values right.
    const int size = std::max(2, static_cast<int>(std::min(r.right - r.left, r.bottom - r.top)) / 4);
    for (int i = 0; i < size; ++i) {
        switch (direction) {
        case 0: FillSolid(hdc, RECT{cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i + 1}, colour); break;
        case 1: FillSolid(hdc, RECT{cx - i, cy + size / 2 - i, cx + i + 1, cy + size / 2 - i + 1}, colour); break;
        case 2: FillSolid(hdc, RECT{cx - size / 2 + i, cy - i, cx - size / 2 + i + 1, cy + i + 1}, colour); break;
        default: FillSolid(hdc, RECT{cx + size / 2 - i, cy - i, cx + size / 2 - i + 1, cy + i + 1}, colour); break;
        }
    }
}

// Reports the first marked character as an offset into the returned text, or npos if there is
// none. "Save &As" gives "Save As" with underline 5, while "A&&B" gives "A&B" with no underline.
std::string StripPrefix(std::string_view text, size_t* underline) {
    std::string out;
    out.reserve(text.size());
    if (underline != nullptr) *underline = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && underline != nullptr && *underline == std::string::npos) *underline = out.size();
        } else if (text[i] == '&') {
            continue;  // a trailing lone mark shows nothing
        }
        out.push_back(text[i]);
    }
    return out;
}

namespace {

struct LabelLine {
    size_t start;   // in the stripped text
    size_t length;
};

std::string ExpandTabs(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\t')
            out.append("        ");
        else
            out.push_back(c);
    }
    return out;
}

// Breaks text into lines at CR/LF and, with wrap, at spaces so that each
// line fits width; a word wider than the line is cut at a character.
std::vector<LabelLine> BreakLines(HDC hdc, const std::string& text, int width, bool wrap) {
    std::vector<LabelLine> lines;
    size_t start = 0;
    // The test includes equality so that empty text still yields one empty line, and text ending
    // in a line break yields a last empty one.
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        size_t lineStart = start;
        // With 10-pixel characters and width 50, "one two three" is cut at the spaces at 3 and 7,
        // giving ranges (0,3), (4,3) and (8,5).
        while (wrap && lineStart < end && TextWidth(hdc, std::string_view(text).substr(lineStart, end - lineStart)) > width) {
            // Longest run of whole words that fits.
            size_t fit = lineStart;
            size_t lastSpace = std::string::npos;
            for (size_t i = lineStart; i < end;) {
                const size_t next = std::min(end, dbcs::NextBoundary(text, i));
                if (TextWidth(hdc, std::string_view(text).substr(lineStart, next - lineStart)) > width) break;
                if (text[i] == ' ') lastSpace = i;
                fit = next;
                i = next;
            }
            size_t cut = lastSpace != std::string::npos && lastSpace > lineStart ? lastSpace : fit;
            // Not even the first character fits, so move on by one byte; otherwise lineStart would
            // stay put and the loop would never end.
            if (cut == lineStart) cut = lineStart + 1;
            lines.push_back(LabelLine{lineStart, cut - lineStart});
            lineStart = cut;
            while (lineStart < end && text[lineStart] == ' ') ++lineStart;
        }
        lines.push_back(LabelLine{lineStart, end - lineStart});
        if (end >= text.size()) break;
        // A CR LF pair counts as one break, while a lone CR or LF is a break by itself.
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

}  // namespace

// Returns the total height in both modes. With kLabelMeasure nothing is drawn and rect's right and
// bottom are overwritten; when wrapping, its incoming width is still the limit, so the caller must
// set it first.
int DrawLabel(HDC hdc, std::string_view source, RECT* rect, UINT flags) {
    size_t underline = std::string::npos;
    std::string text = (flags & kLabelNoPrefix) ? std::string(source) : StripPrefix(source, &underline);
    if (flags & kLabelExpandTabs) text = ExpandTabs(text);
    const int width = rect->right - rect->left;
    const int lineHeight = LineHeight(hdc);
    const std::vector<LabelLine> lines = BreakLines(hdc, text, width, (flags & kLabelWrap) != 0);
    const int height = lineHeight * static_cast<int>(lines.size());
    if (flags & kLabelMeasure) {
        int widest = 0;
        for (const LabelLine& line : lines)
            widest = std::max(widest, TextWidth(hdc, std::string_view(text).substr(line.start, line.length)));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    int y = rect->top;
    // A 16-pixel label in a 40-pixel rectangle starts 12 below the top; one taller than the
    // rectangle starts above it.
    if (flags & kLabelVCenter) y = rect->top + (rect->bottom - rect->top - height) / 2;
    // Keeps the background already painted behind the glyphs; the old mode is restored after the
    // loop.
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    for (const LabelLine& line : lines) {
        const std::string_view piece = std::string_view(text).substr(line.start, line.length);
        const int pieceWidth = TextWidth(hdc, piece);
        int x = rect->left;
        if (flags & kLabelCenter)
            x = rect->left + (width - pieceWidth) / 2;
        else if (flags & kLabelRight)
            x = rect->right - pieceWidth;
        if (!piece.empty()) TextOut(hdc, x, y, piece.data(), static_cast<int>(piece.size()));
        // The underline offset counts from the start of the whole text, so only the line whose
        // range contains it draws the mark.
        if (underline != std::string::npos && underline >= line.start && underline < line.start + line.length) {
            const size_t offset = underline - line.start;
            // Covers both bytes of a double-byte character, and at least one byte in any case.
            const size_t charLength = std::max<size_t>(1, dbcs::CharLength(piece, offset));
            const int ux = x + TextWidth(hdc, piece.substr(0, offset));
            const int uw = TextWidth(hdc, piece.substr(offset, charLength));
            TEXTMETRIC tm;
            GetTextMetrics(hdc, &tm);
            const int uy = y + (tm.tmAscent > 0 ? tm.tmAscent + 1 : lineHeight - 2);
            FillSolid(hdc, RECT{ux, uy, ux + uw, uy + 1}, GetTextColor(hdc));
        }
        y += lineHeight;
    }
    SetBkMode(hdc, oldMode);
    return height;
}

// The font stays the caller's and must outlive this object, since it remains selected until the
// destructor runs.
CControlDC::CControlDC(HWND hwnd, HFONT font) : m_hwnd(hwnd), m_hdc(GetDC(hwnd)) {
    if (m_hdc != nullptr && font != nullptr) m_oldFont = SelectObject(m_hdc, font);
}

// The old font goes back before the DC is released; if GetDC failed there is nothing to undo.
CControlDC::~CControlDC() {
    if (m_hdc == nullptr) return;
    if (m_oldFont != nullptr) SelectObject(m_hdc, m_oldFont);
    ReleaseDC(m_hwnd, m_hdc);
}

}  // namespace controls

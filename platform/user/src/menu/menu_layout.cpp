/*
 * Measures menu items, stores a rectangle in each of them, and paints or hit-tests from those
 * rectangles. A layout call therefore has to come before drawing or MenuItemAtPoint, and again
 * whenever the items or the bar's width change. Bar rectangles count from (0, 0) and are shifted
 * by an origin when drawn, while popup rectangles are used as they are. The measuring DC and the
 * drawing code select the same stock font, so that measured widths fit the drawn text.
 */
#include "menu/menu_layout.h"

#include <platform/user/user.h>

#include <algorithm>

namespace {

constexpr int kBarPadding = 8;       // each side of a bar item's label
constexpr int kCheckColumn = 18;     // left of popup labels: the check mark
constexpr int kArrowColumn = 16;     // right of popup labels: the submenu arrow
constexpr int kAcceleratorGap = 20;  // between a label and its accelerator text
constexpr int kSeparatorHeight = 8;
constexpr int kFrame = 1;

// One memory DC with the menu font, kept for measuring until the program ends.
class CMeasureDc {
public:
    CMeasureDc() : m_dc(CreateCompatibleDC(nullptr)) { SelectObject(m_dc, GetStockFont(SYSTEM_FONT)); }
    ~CMeasureDc() { DeleteDC(m_dc); }
    CMeasureDc(const CMeasureDc&) = delete;
    CMeasureDc& operator=(const CMeasureDc&) = delete;
    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
};

HDC MeasureDc() {
    static CMeasureDc dc;
    return dc.Get();
}

int TextHeight() {
    TEXTMETRIC metrics;
    GetTextMetrics(MeasureDc(), &metrics);
    // The floor of 8 gives popup rows a height of at least 8 + 6 = 14 pixels.
    return std::max(metrics.tmHeight, 8);
}

// Width of a label as drawn: "&" prefixes take no room.
int LabelWidth(const std::string& label) {
    if (label.empty()) return 0;
    RECT rect{0, 0, 0, 0};
    // DT_CALCRECT draws nothing and only grows the rectangle to fit the text.
    DrawText(MeasureDc(), label.c_str(), static_cast<int>(label.size()), &rect, DT_SINGLELINE | DT_CALCRECT);
    return static_cast<int>(rect.right - rect.left);
}

// Cuts the text at its first tab: "Open\tCtrl+O" gives "Open" and "Ctrl+O". Without a tab the
// whole text is the label; the accelerator needs its own test, because npos + 1 wraps to 0 and
// would copy the whole text.
void SplitLabel(const std::string& text, std::string* label, std::string* accelerator) {
    const size_t tab = text.find('\t');
    *label = text.substr(0, tab);
    *accelerator = tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

int BarRowHeight() { return std::max(GetSystemMetrics(SM_CYMENU), TextHeight() + 6); }

int PopupRowHeight() { return TextHeight() + 6; }

void TextColours(HDC hdc, const MenuItem& item) {
    const bool selected = (item.flags & MF_HILITE) != 0;
    COLORREF text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    // Comes after the highlight choice so that a grayed item stays gray even when selected.
    if ((item.flags & MF_GRAYED) != 0) text = GetSysColor(COLOR_GRAYTEXT);
    SetTextColor(hdc, text);
    SetBkMode(hdc, TRANSPARENT);
}

void DrawLine(HDC hdc, int x1, int y1, int x2, int y2) {
    MoveToEx(hdc, x1, y1, nullptr);
    LineTo(hdc, x2, y2);
}

void DrawCheckMark(HDC hdc, const RECT& row, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    auto old = SelectObject(hdc, pen);
    const int x = static_cast<int>(row.left) + 4;
    const int y = static_cast<int>(row.top + row.bottom) / 2;
    // The same two strokes are drawn twice, one pixel apart, to make the mark two pixels thick.
    for (int thick = 0; thick < 2; ++thick) {
        DrawLine(hdc, x, y + thick, x + 3, y + 3 + thick);
        DrawLine(hdc, x + 3, y + 3 + thick, x + 10, y - 4 + thick);
    }
    // The old pen goes back first, since GDI objects should not be deleted while selected into a
    // DC.
    SelectObject(hdc, old);
    DeleteObject(pen);
}

void DrawSubmenuArrow(HDC hdc, const RECT& row, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    auto old = SelectObject(hdc, pen);
    const int x = static_cast<int>(row.right) - kArrowColumn + 5;
    const int y = static_cast<int>(row.top + row.bottom) / 2;
    // Four vertical lines, 7, 5, 3 and 1 pixels high because LineTo leaves out its end point, form
    // a triangle pointing right.
    for (int i = 0; i < 4; ++i) DrawLine(hdc, x + i, y - 3 + i, x + i, y + 4 - i);
    SelectObject(hdc, old);
    DeleteObject(pen);
}

}  // namespace

// Places items from left to right and starts a new row when the next one does not fit. In a bar
// 100 wide, items of 40, 40 and 30 put the third on a second row, since it would end at 110; the
// answer is then two row heights.
int LayoutMenuBar(HMENU__* menu, int width) {
    const int rowHeight = BarRowHeight();
    int x = 0;
    int row = 0;
    // The item count stands for "no help item on the current row".
    size_t helpFrom = menu->items.size();
    for (size_t i = 0; i < menu->items.size(); ++i) {
        MenuItem& item = menu->items[i];
        std::string label, accelerator;
        SplitLabel(item.text, &label, &accelerator);
        const int itemWidth = LabelWidth(label) + 2 * kBarPadding;
        const bool forcedBreak = (item.flags & (MF_MENUBARBREAK | MF_MENUBREAK)) != 0;
        // The x > 0 test keeps an item wider than the whole bar on the row it starts, instead of
        // leaving an empty row above it.
        if (x > 0 && (x + itemWidth > width || forcedBreak)) {
            x = 0;
            ++row;
            if (helpFrom < i) helpFrom = menu->items.size();  // the help item moves with its row
        }
        if ((item.flags & MF_HELP) != 0 && helpFrom == menu->items.size()) helpFrom = i;
        item.rect = RECT{x, row * rowHeight, x + itemWidth, (row + 1) * rowHeight};
        x += itemWidth;
    }
    // Items from the help item on go to the right edge of their row.
    if (helpFrom < menu->items.size()) {
        // A wrap resets helpFrom, so only items on the last row are shifted. With a width of 300
        // and the last item ending at 180, they move 120 to the right; an overlong row is not
        // moved.
        const LONG shift = std::max<LONG>(0, width - menu->items.back().rect.right);
        for (size_t i = helpFrom; i < menu->items.size(); ++i) {
            menu->items[i].rect.left += shift;
            menu->items[i].rect.right += shift;
        }
    }
    return (row + 1) * rowHeight;
}

void DrawMenuBarItems(HDC hdc, HMENU__* menu, POINT origin, const RECT& bar) {
    // Filling the whole bar first also wipes out the highlight of an item that is no longer
    // selected.
    FillRect(hdc, &bar, GetSysColorBrush(COLOR_MENU));
    auto oldFont = SelectObject(hdc, GetStockFont(SYSTEM_FONT));
    for (const MenuItem& item : menu->items) {
        if (item.IsSeparator()) continue;
        RECT rect = item.rect;
        rect.left += origin.x;
        rect.right += origin.x;
        rect.top += origin.y;
        rect.bottom += origin.y;
        if ((item.flags & MF_HILITE) != 0) FillRect(hdc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
        TextColours(hdc, item);
        std::string label, accelerator;
        SplitLabel(item.text, &label, &accelerator);
        DrawText(hdc, label.c_str(), static_cast<int>(label.size()), &rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    SelectObject(hdc, oldFont);
}

// The widest label and the widest accelerator set the columns for all rows. Widths of 60 and 40
// give 18 + 60 + 20 + 40 + 16 = 154; with no accelerator text the gap goes too, leaving 94.
SIZE LayoutPopupMenu(HMENU__* menu) {
    int labelWidth = 0;
    int acceleratorWidth = 0;
    for (const MenuItem& item : menu->items) {
        std::string label, accelerator;
        SplitLabel(item.text, &label, &accelerator);
        labelWidth = std::max(labelWidth, LabelWidth(label));
        acceleratorWidth = std::max(acceleratorWidth, LabelWidth(accelerator));
    }
    const int innerWidth =
        kCheckColumn + labelWidth + (acceleratorWidth > 0 ? kAcceleratorGap + acceleratorWidth : 0) + kArrowColumn;
    const int rowHeight = PopupRowHeight();
    int y = kFrame;
    for (MenuItem& item : menu->items) {
        const int height = item.IsSeparator() ? kSeparatorHeight : rowHeight;
        item.rect = RECT{kFrame, y, kFrame + innerWidth, y + height};
        y += height;
    }
    // An empty menu still gets a window 6 pixels high rather than just its two frame lines.
    return SIZE{innerWidth + 2 * kFrame, std::max(y + kFrame, 2 * kFrame + 4)};
}

void DrawPopupMenu(HDC hdc, HMENU__* menu, const RECT& window) {
    FillRect(hdc, &window, GetSysColorBrush(COLOR_MENU));
    FrameRect(hdc, &window, GetStockBrush(BLACK_BRUSH));
    auto oldFont = SelectObject(hdc, GetStockFont(SYSTEM_FONT));
    for (const MenuItem& item : menu->items) {
        const RECT& row = item.rect;
        if (item.IsSeparator()) {
            const int y = static_cast<int>(row.top + row.bottom) / 2;
            RECT line{row.left + 1, y, row.right - 1, y + 1};
            FillRect(hdc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
            continue;
        }
        if ((item.flags & MF_HILITE) != 0) FillRect(hdc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
        TextColours(hdc, item);
        // Read back so that the check mark and arrow match the grayed, highlighted or plain text.
        const COLORREF colour = GetTextColor(hdc);
        if ((item.flags & MF_CHECKED) != 0) DrawCheckMark(hdc, row, colour);
        std::string label, accelerator;
        SplitLabel(item.text, &label, &accelerator);
        // Label and accelerator share this rectangle, one aligned left and the other right; the
        // measured gap keeps them apart.
        RECT text{row.left + kCheckColumn, row.top, row.right - kArrowColumn, row.bottom};
        DrawText(hdc, label.c_str(), static_cast<int>(label.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (!accelerator.empty()) {
            DrawText(hdc, accelerator.c_str(), static_cast<int>(accelerator.size()), &text,
                     DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        }
        if (item.IsPopup()) DrawSubmenuArrow(hdc, row, colour);
    }
    SelectObject(hdc, oldFont);
}

int MenuItemAtPoint(const HMENU__* menu, POINT pt) {
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const RECT& r = menu->items[i].rect;
        // Right and bottom edges are exclusive, so a point on the border of two neighbours belongs
        // to just one.
        if (pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom) return static_cast<int>(i);
    }
    return -1;
}

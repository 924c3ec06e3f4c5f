// LISTBOX: a scrolling list of strings or owner-drawn items.
//
// Items live in a vector; the state keeps the first visible item (top),
// the caret (the item with the focus frame) and, for single selection, the
// selected item.  Changes made by the user (keys, mouse) notify
// LBN_SELCHANGE; changes by messages do not.  Owner-drawn lists get
// WM_DRAWITEM per item: the whole item when painting, ODA_SELECT when only
// its selection changed and ODA_FOCUS when only the focus frame moved.
#include "control_procs.h"
#include "control_support.h"

#include <platform/kernel/strings.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace controls;

namespace {

// Runs only while a drag holds the pointer above or below the client area. TrackMouse starts it,
// and the end of tracking or a loss of capture kills it.
constexpr UINT kDragScrollTimer = 1;

// Insert fills either text or data, depending on HasStrings. LB_SETITEMDATA can later give a
// string item a data value as well, and a zero there counts as no data when the item is drawn or
// deleted.
struct ListItem {
    std::string text;
    LONG_PTR data = 0;
    bool selected = false;
    // Written by Measure and LB_SETITEMHEIGHT within 1 to 255. It is still 0 while a new item is
    // being measured, which HeightOf turns into 1.
    int height = 0;  // variable owner-draw only
};

// One per window, allocated in WM_NCCREATE and deleted in WM_NCDESTROY. The indexes top, caret and
// selection refer to positions in items, so code that inserts or erases items must move them
// along.
struct ListBoxState {
    std::vector<ListItem> items;
    int top = 0;
    // Stays 0 in an empty list, so check it with Valid before using it as an index.
    int caret = 0;
    // Mirrors the one set ListItem::selected flag, or is -1 when there is none. Multiple selection
    // lists leave it at -1 and rely on the flags alone.
    int selection = -1;  // single selection
    int itemHeight = 16;
    HFONT font = nullptr;
    bool focused = false;
    // True from a button press until the release, the loss of focus or the loss of capture. Mouse
    // moves and timer ticks are ignored without it.
    bool mouseTracking = false;
    // While false, the invalidating, item drawing and scroll bar helpers return at once.
    // WM_SETREDRAW with a nonzero wParam then catches up with one scroll bar update and one full
    // repaint.
    bool redraw = true;
    std::vector<int> tabStops;  // pixels
    bool hasVScroll = false;    // asked for at creation (the style bit goes while the bar is hidden)
    HWND owner = nullptr;       // the combo box of a drop-down list, else null (the parent)
};

// The window that is asked about drawing, measuring, comparing, colours and keys. It can be null,
// so the callers here that send a message test it first.
HWND Target(HWND hwnd, const ListBoxState* s) { return s->owner != nullptr ? s->owner : GetParent(hwnd); }

bool IsOwnerDraw(HWND hwnd) { return (Style(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
bool IsVariable(HWND hwnd) { return (Style(hwnd) & LBS_OWNERDRAWVARIABLE) != 0; }
// A list that draws its own rows holds strings whatever LBS_HASSTRINGS says. The bit matters only
// for owner-drawn lists.
bool HasStrings(HWND hwnd) { return !IsOwnerDraw(hwnd) || (Style(hwnd) & LBS_HASSTRINGS); }
bool IsMultiple(HWND hwnd) { return (Style(hwnd) & LBS_MULTIPLESEL) != 0; }
int Count(const ListBoxState* s) { return static_cast<int>(s->items.size()); }
// Takes an intptr_t so that message parameters are checked at full width: -1 arrives as a negative
// number and a huge value is not cut down to a valid index before the test.
bool Valid(const ListBoxState* s, intptr_t index) { return index >= 0 && index < Count(s); }
HFONT FontOf(const ListBoxState* s) { return s->font != nullptr ? s->font : DefaultControlFont(); }

// Never answers less than 1, so loops that add up heights advance and divisions by a height are
// possible. An invalid index gets the shared height, which gives an empty list a row for its focus
// frame.
int HeightOf(HWND hwnd, const ListBoxState* s, int index) {
    if (IsVariable(hwnd) && Valid(s, index)) return std::max(1, s->items[static_cast<size_t>(index)].height);
    return std::max(1, s->itemHeight);
}

int ClientHeight(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    return client.bottom - client.top;
}

// Positions are relative to the first visible item, so the result may lie outside the window. With
// top 3 and rows of 16, item 5 starts at y = 32 and item 1 at y = -32. Index 0 of an empty list
// yields the place of the first row.
RECT ItemRect(HWND hwnd, const ListBoxState* s, int index) {
    RECT client;
    GetClientRect(hwnd, &client);
    int y = 0;
    if (index >= s->top)
        for (int i = s->top; i < index; ++i) y += HeightOf(hwnd, s, i);
    else
        for (int i = index; i < s->top; ++i) y -= HeightOf(hwnd, s, i);
    return RECT{client.left, y, client.right, y + HeightOf(hwnd, s, index)};
}

// The number of items that fit wholly from top (at least one).
int PageSize(HWND hwnd, const ListBoxState* s) {
    const int height = ClientHeight(hwnd);
    int used = 0;
    int n = 0;
    for (int i = s->top; i < Count(s); ++i) {
        used += HeightOf(hwnd, s, i);
        if (used > height) break;
        ++n;
    }
    // Nothing was counted because the list is empty or its first row is taller than the window.
    // With fixed rows the page then follows from the sizes alone: a height of 100 and rows of 16
    // give 6.
    if (n == 0 && !IsVariable(hwnd)) n = std::max(1, height / std::max(1, s->itemHeight));
    return std::max(1, n);
}

// The greatest top that still fills the window.
int MaxTop(HWND hwnd, const ListBoxState* s) {
    // Walks back from the last item for as long as whole rows fit. Ten rows of 16 in a height of
    // 64 leave room for four, so the answer is 6.
    const int height = ClientHeight(hwnd);
    int used = 0;
    int top = Count(s);
    while (top > 0 && used + HeightOf(hwnd, s, top - 1) <= height) {
        used += HeightOf(hwnd, s, top - 1);
        --top;
    }
    // If even the last row does not fit, the walk stops at Count, which is no item. The cap keeps
    // that last row reachable, and an empty list gets 0.
    return std::min(top, std::max(0, Count(s) - 1));
}

// Answers the nearest item even for a point that is not on one, and reports that through outside.
// Dragging relies on the nearest item, while clicks and LB_ITEMFROMPOINT look at the flag. Only an
// empty list gives -1.
int ItemFromPoint(HWND hwnd, const ListBoxState* s, POINT p, bool* outside) {
    *outside = true;
    if (Count(s) == 0) return -1;
    RECT client;
    GetClientRect(hwnd, &client);
    // Above the window the nearest item is the one just before top, so dragging upwards brings in
    // one more row at a time.
    if (p.y < 0) return s->top > 0 ? s->top - 1 : 0;
    int y = 0;
    for (int i = s->top; i < Count(s); ++i) {
        const int h = HeightOf(hwnd, s, i);
        // The row is found by y alone. The x position affects only outside, so a drag that strays
        // sideways still hits its row.
        if (p.y < y + h) {
            *outside = p.y >= client.bottom || p.x < client.left || p.x >= client.right;
            return i;
        }
        y += h;
    }
    // The point is below the last row. The last item is answered and outside keeps its initial
    // true.
    return Count(s) - 1;
}

void UpdateScrollBar(HWND hwnd, const ListBoxState* s) {
    if (!s->hasVScroll || !s->redraw) return;
    const int maxTop = MaxTop(hwnd, s);
    // An empty range (0 to 0) would make the system hide the bar. The made-up range 0 to 1 keeps
    // it in place, and it is then disabled.
    if (maxTop == 0 && (Style(hwnd) & LBS_DISABLENOSCROLL)) {
        SetScrollRange(hwnd, SB_VERT, 0, 1, FALSE);
        SetScrollPos(hwnd, SB_VERT, 0, TRUE);
        EnableScrollBar(hwnd, SB_VERT, ESB_DISABLE_BOTH);
        return;
    }
    // An earlier update may have disabled the bar when everything fitted, so it is enabled again
    // before it gets a real range.
    if (Style(hwnd) & LBS_DISABLENOSCROLL) EnableScrollBar(hwnd, SB_VERT, ESB_ENABLE_BOTH);
    SetScrollRange(hwnd, SB_VERT, 0, maxTop, FALSE);
    SetScrollPos(hwnd, SB_VERT, s->top, TRUE);
}

void InvalidateAll(HWND hwnd, const ListBoxState* s) {
    // No erasing is requested, because Paint fills the whole client area itself.
    if (s->redraw) InvalidateRect(hwnd, nullptr, FALSE);
}

// Scrolling goes through here. The clamp lets callers pass positions beyond either end, and an
// unchanged top causes no repaint.
void SetTop(HWND hwnd, ListBoxState* s, int top) {
    top = std::clamp(top, 0, MaxTop(hwnd, s));
    if (top == s->top) return;
    s->top = top;
    UpdateScrollBar(hwnd, s);
    InvalidateAll(hwnd, s);
}

// Scrolls as little as possible. With top 0, rows of 16 and a height of 64, item 5 needs 96
// pixels, so rows 0 and 1 are dropped from the sum and top becomes 2. A row taller than the window
// ends up as top itself.
void EnsureVisible(HWND hwnd, ListBoxState* s, int index) {
    if (!Valid(s, index)) return;
    int top = s->top;
    if (index < top) {
        top = index;
    } else {
        const int height = ClientHeight(hwnd);
        int used = 0;
        for (int i = top; i <= index; ++i) used += HeightOf(hwnd, s, i);
        while (used > height && top < index) used -= HeightOf(hwnd, s, top++);
    }
    SetTop(hwnd, s, top);
}

// Draws the text piece by piece between tabs. Tab stops count from x, the start of the text, and
// not from the window's edge.
void ExpandTabsAndDraw(HDC hdc, const ListBoxState* s, const std::string& text, int x, int y) {
    int cursor = x;
    size_t start = 0;
    for (;;) {
        const size_t tab = text.find('\t', start);
        const size_t end = tab == std::string::npos ? text.size() : tab;
        if (end > start) {
            TextOut(hdc, cursor, y, text.data() + start, static_cast<int>(end - start));
            cursor += TextWidth(hdc, std::string_view(text).substr(start, end - start));
        }
        if (tab == std::string::npos) break;
        // The next tab stop right of the cursor: the listed ones, then the
        // last interval repeated (every 32 dialog units when none is set).
        const int relative = cursor - x;
        int stop = -1;
        // The comparison is strict: text that ends exactly on a stop moves on to the next one, so
        // a tab always advances.
        for (int t : s->tabStops)
            if (t > relative) {
                stop = t;
                break;
            }
        if (stop < 0) {
            const int baseUnit = static_cast<int>(LOWORD(static_cast<DWORD>(GetDialogBaseUnits())));
            const int step = s->tabStops.size() == 1 ? std::max(1, s->tabStops[0]) : std::max(1, 8 * baseUnit);
            const int base = s->tabStops.size() > 1 ? s->tabStops.back() : 0;
            // Rounds up to the next multiple of step beyond base. With a single stop of 40 and the
            // cursor at 95, 95 / 40 + 1 = 3 gives 120. With no stops and a base unit of 8, step is
            // 64 and a cursor at 100 goes to 128.
            stop = base + ((std::max(0, relative - base) / step) + 1) * step;
        }
        cursor = x + stop;
        start = tab + 1;
    }
}

// Shared by Paint and RedrawItem, which select the font and query the colours first. Index -1
// stands for the focus place of an empty list and uses the rectangle of row 0.
void DrawItem(HWND hwnd, HDC hdc, ListBoxState* s, int index, UINT action, HBRUSH background) {
    RECT rect = ItemRect(hwnd, s, std::max(index, 0));
    const bool hasFocusFrame = s->focused && s->caret == index;
    if (IsOwnerDraw(hwnd)) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_LISTBOX;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        dis.itemID = static_cast<UINT>(index);
        dis.itemAction = action;
        dis.itemState = (Valid(s, index) && s->items[static_cast<size_t>(index)].selected ? ODS_SELECTED : 0) |
                        (hasFocusFrame ? ODS_FOCUS : 0) | (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
        dis.hwndItem = hwnd;
        dis.hDC = hdc;
        dis.rcItem = rect;
        if (Valid(s, index)) {
            const ListItem& item = s->items[static_cast<size_t>(index)];
            // A string item without data of its own passes its text pointer instead. The pointer
            // refers to the item's own string, so it holds only as long as that string is
            // unchanged.
            dis.itemData = HasStrings(hwnd) && item.data == 0 ? reinterpret_cast<LONG_PTR>(item.text.c_str()) : item.data;
        }
        HWND parent = Target(hwnd, s);
        if (parent != nullptr) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    if (!Valid(s, index)) {
        // The caret of an empty list is 0 and not -1, so hasFocusFrame is false here and the index
        // has to be tested as well.
        if (hasFocusFrame || (s->focused && index == -1)) DrawFocusRect(hdc, &rect);
        return;
    }
    const ListItem& item = s->items[static_cast<size_t>(index)];
    // The device context is shared by all rows of a paint. The colour is put back at the end so
    // that highlighted or grey text does not carry over to the next row.
    const COLORREF normalText = GetTextColor(hdc);
    if (item.selected) {
        FillSolid(hdc, rect, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        FillRect(hdc, &rect, background);
        if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    }
    // Without this the text would paint its own background colour over the highlight.
    SetBkMode(hdc, TRANSPARENT);
    ExpandTabsAndDraw(hdc, s, item.text, rect.left + 2, rect.top);
    SetTextColor(hdc, normalText);
    // DrawFocusRect inverts pixels, so drawing it twice would remove it. It comes last, on a row
    // that has just been filled afresh.
    if (hasFocusFrame) DrawFocusRect(hdc, &rect);
}

// Draws one item at once, outside of painting.
void RedrawItem(HWND hwnd, ListBoxState* s, int index, UINT action) {
    if (!s->redraw || !IsWindowVisible(hwnd)) return;
    // Item -1 stands for the focus place of an empty list only.
    if (index >= Count(s) || (index < 0 && (action != ODA_FOCUS || Count(s) > 0))) return;
    // Rows drawn by the list itself are simply repainted through WM_PAINT, where action plays no
    // part.
    if (!IsOwnerDraw(hwnd)) {
        if (!Valid(s, index) && index != -1) return;
        const RECT rect = ItemRect(hwnd, s, index < 0 ? 0 : index);
        InvalidateRect(hwnd, &rect, FALSE);
        UpdateWindow(hwnd);
        return;
    }
    // Owner-drawn rows are drawn directly, so that the owner receives this action. Going through
    // Paint would turn it into ODA_DRAWENTIRE.
    HDC hdc = GetDC(hwnd);
    if (hdc == nullptr) return;
    HFONT oldFont = SelectObject(hdc, FontOf(s));
    HBRUSH brush = QueryControlColors(hwnd, hdc, WM_CTLCOLORLISTBOX, Target(hwnd, s));
    const RECT rect = ItemRect(hwnd, s, index < 0 ? 0 : index);
    // Rows scrolled out of view send no WM_DRAWITEM.
    if (rect.bottom > 0 && rect.top < ClientHeight(hwnd)) DrawItem(hwnd, hdc, s, index, action, brush);
    SelectObject(hdc, oldFont);
    ReleaseDC(hwnd, hdc);
}

void Paint(HWND hwnd, HDC hdc, ListBoxState* s) {
    RECT client;
    GetClientRect(hwnd, &client);
    HFONT oldFont = SelectObject(hdc, FontOf(s));
    HBRUSH brush = QueryControlColors(hwnd, hdc, WM_CTLCOLORLISTBOX, Target(hwnd, s));
    FillRect(hdc, &client, brush);
    int y = 0;
    // Starts at the first visible row and stops once a row would begin below the window, so the
    // last row drawn may be cut off.
    for (int i = s->top; i < Count(s) && y < client.bottom; ++i) {
        DrawItem(hwnd, hdc, s, i, ODA_DRAWENTIRE, brush);
        y += HeightOf(hwnd, s, i);
    }
    if (Count(s) == 0 && s->focused) DrawItem(hwnd, hdc, s, -1, ODA_FOCUS, brush);
    SelectObject(hdc, oldFont);
}

void Notify(HWND hwnd, WORD code) {
    // Only the notifications sent through here depend on LBS_NOTIFY. The focus notifications call
    // NotifyParent directly.
    if (!(Style(hwnd) & LBS_NOTIFY)) return;
    const ListBoxState* s = GetState<ListBoxState>(hwnd);
    if (s != nullptr && s->owner != nullptr) return;  // the combo box speaks for its list
    NotifyParent(hwnd, code);
}

void SetCaret(HWND hwnd, ListBoxState* s, int index) {
    if (!Valid(s, index) || index == s->caret) {
        // The caret is already there, but its row may have been scrolled away, so it is still
        // brought into view.
        if (Valid(s, index)) EnsureVisible(hwnd, s, index);
        return;
    }
    const int old = s->caret;
    // The caret moves before the old row is redrawn. DrawItem compares against s->caret and so
    // draws the old row without its frame.
    s->caret = index;
    if (s->focused) RedrawItem(hwnd, s, old, ODA_FOCUS);
    EnsureVisible(hwnd, s, index);
    UpdateWindow(hwnd);
    if (s->focused) RedrawItem(hwnd, s, index, ODA_FOCUS);
}

// Single selection: selects index (or none for -1); answers whether it
// changed.
bool SelectSingle(HWND hwnd, ListBoxState* s, int index) {
    // An invalid index means no selection, so the rest deals only with -1 or a real item.
    if (!Valid(s, index)) index = -1;
    if (index == s->selection) {
        if (index >= 0) SetCaret(hwnd, s, index);
        return false;
    }
    const int old = s->selection;
    if (Valid(s, old)) s->items[static_cast<size_t>(old)].selected = false;
    // The index and the two selected flags change together, before any redraw, because DrawItem
    // reads the flag.
    s->selection = index;
    if (index >= 0) s->items[static_cast<size_t>(index)].selected = true;
    // With no previous selection old is -1, which RedrawItem ignores for ODA_SELECT. The same
    // holds for index at the end when the selection is cleared.
    RedrawItem(hwnd, s, old, ODA_SELECT);
    // A new selection takes the caret along. Clearing the selection leaves the caret where it was.
    if (index >= 0) {
        const int oldCaret = s->caret;
        s->caret = index;
        if (s->focused && oldCaret != index) RedrawItem(hwnd, s, oldCaret, ODA_FOCUS);
        EnsureVisible(hwnd, s, index);
        UpdateWindow(hwnd);
    }
    RedrawItem(hwnd, s, index, ODA_SELECT);
    return true;
}

void SetItemSelected(HWND hwnd, ListBoxState* s, int index, bool selected) {
    // The index is not checked here, so callers must pass a valid one. Neither s->selection nor
    // the parent is told, and a flag that already has the value causes no redraw.
    ListItem& item = s->items[static_cast<size_t>(index)];
    if (item.selected == selected) return;
    item.selected = selected;
    RedrawItem(hwnd, s, index, ODA_SELECT);
}

// A user's choice of item: moves the caret and, in single selection, the
// selection, with LBN_SELCHANGE.
void UserSelect(HWND hwnd, ListBoxState* s, int index) {
    // The clamp below needs an upper bound of at least 0, which an empty list cannot give.
    if (Count(s) == 0) return;
    // Lets callers pass a position one step or a whole page beyond either end. Paging down from
    // item 8 of 10 simply lands on item 9.
    index = std::clamp(index, 0, Count(s) - 1);
    // In multiple selection only the caret moves. Items are toggled by a click or the space bar.
    if (IsMultiple(hwnd)) {
        SetCaret(hwnd, s, index);
        return;
    }
    if (SelectSingle(hwnd, s, index)) Notify(hwnd, LBN_SELCHANGE);
}

// With a valid index this sets the height of that item, and with -1 the height shared by all rows.
// The owner answers by changing itemHeight in the structure.
void Measure(HWND hwnd, ListBoxState* s, int index) {
    MEASUREITEMSTRUCT mis;
    mis.CtlType = ODT_LISTBOX;
    mis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    mis.itemID = static_cast<UINT>(std::max(index, 0));
    RECT client;
    GetClientRect(hwnd, &client);
    mis.itemWidth = static_cast<UINT>(std::max(0, static_cast<int>(client.right)));
    // Preset with the current height, so an owner that does not answer leaves a usable value.
    mis.itemHeight = static_cast<UINT>(s->itemHeight);
    if (Valid(s, index)) {
        const ListItem& item = s->items[static_cast<size_t>(index)];
        mis.itemData = HasStrings(hwnd) && item.data == 0 ? reinterpret_cast<LONG_PTR>(item.text.c_str()) : item.data;
    }
    HWND parent = Target(hwnd, s);
    if (parent != nullptr) SendMessage(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    const int height = std::clamp(static_cast<int>(mis.itemHeight), 1, 255);
    if (Valid(s, index))
        s->items[static_cast<size_t>(index)].height = height;
    else
        s->itemHeight = height;
}

// Where a new item goes in a sorted list: after the items that do not
// sort after it.
int SortedPosition(HWND hwnd, const ListBoxState* s, const ListItem& item) {
    // A binary search, which needs the list to be in order already. Inserting "c" into a, c, c, e
    // looks at item 2 (equal, go right), then item 3 (smaller, go left), and answers 3, behind its
    // equals. Strings are compared without regard to case.
    int low = 0;
    int high = Count(s);
    while (low < high) {
        const int mid = (low + high) / 2;
        const ListItem& other = s->items[static_cast<size_t>(mid)];
        int order = 0;
        if (HasStrings(hwnd)) {
            order = lstrcmpi(item.text.c_str(), other.text.c_str());
        } else {
            COMPAREITEMSTRUCT cis;
            cis.CtlType = ODT_LISTBOX;
            cis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
            cis.hwndItem = hwnd;
            // The new item is not in the list yet and has no index, so the owner has to judge it
            // by itemData1.
            cis.itemID1 = static_cast<UINT>(-1);
            cis.itemData1 = item.data;
            cis.itemID2 = static_cast<UINT>(mid);
            cis.itemData2 = other.data;
            HWND parent = Target(hwnd, s);
            order = parent != nullptr ? static_cast<int>(SendMessage(parent, WM_COMPAREITEM, cis.CtlID,
                                                                     reinterpret_cast<LPARAM>(&cis)))
                                      : 0;
        }
        if (order < 0)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

LRESULT Insert(HWND hwnd, ListBoxState* s, int index, LPARAM lParam, bool sorted) {
    ListItem item;
    if (HasStrings(hwnd))
        item.text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
    else
        item.data = lParam;
    if (sorted) index = SortedPosition(hwnd, s, item);
    // A position outside the list means append.
    if (index < 0 || index > Count(s)) index = Count(s);
    s->items.insert(s->items.begin() + index, std::move(item));
    // Keeps the selection on the same item: with item 2 selected, an insertion at 2 moves the
    // selection to 3.
    if (s->selection >= index) ++s->selection;
    // Count already includes the new item. In a list that was empty the caret stays at 0, on the
    // new item, instead of moving past the end.
    if (s->caret >= index && Count(s) > 1) ++s->caret;
    // Must follow the insertion, because the height is stored in the item, and precede the scroll
    // bar update, which adds up the heights.
    if (IsVariable(hwnd)) Measure(hwnd, s, index);
    UpdateScrollBar(hwnd, s);
    InvalidateAll(hwnd, s);
    return index;
}

void SendDeleteItem(HWND hwnd, const ListBoxState* s, int index) {
    const ListItem& item = s->items[static_cast<size_t>(index)];
    // Plain string items without data have nothing for the owner to release. Owner-drawn items are
    // reported in any case.
    if (!IsOwnerDraw(hwnd) && item.data == 0) return;
    DELETEITEMSTRUCT dis;
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemID = static_cast<UINT>(index);
    dis.hwndItem = hwnd;
    dis.itemData = item.data;
    HWND parent = Target(hwnd, s);
    if (parent != nullptr) SendMessage(parent, WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

LRESULT Delete(HWND hwnd, ListBoxState* s, intptr_t index) {
    if (!Valid(s, index)) return LB_ERR;
    const int i = static_cast<int>(index);
    // Sent before the erase, while the index and the data still belong to the item.
    SendDeleteItem(hwnd, s, i);
    s->items.erase(s->items.begin() + i);
    if (s->selection == i) s->selection = -1;
    else if (s->selection > i) --s->selection;
    // A caret behind the removed item follows its own item. A caret on the removed item moves to
    // the next one, or back by one if the last was removed: of three items with the caret on 2,
    // deleting 2 leaves it on 1.
    if (s->caret > i || s->caret >= Count(s)) s->caret = std::max(0, s->caret - 1);
    // Set directly and not through SetTop, because the scroll range has changed even when top has
    // not.
    s->top = std::clamp(s->top, 0, MaxTop(hwnd, s));
    UpdateScrollBar(hwnd, s);
    InvalidateAll(hwnd, s);
    return Count(s);
}

void Reset(HWND hwnd, ListBoxState* s) {
    // The items stay in place until the owner has been told about each of them.
    for (int i = 0; i < Count(s); ++i) SendDeleteItem(hwnd, s, i);
    s->items.clear();
    s->selection = -1;
    s->caret = 0;
    s->top = 0;
    UpdateScrollBar(hwnd, s);
    InvalidateAll(hwnd, s);
}

int Find(HWND hwnd, const ListBoxState* s, intptr_t start, LPARAM lParam, bool exact) {
    const int n = Count(s);
    if (n == 0) return -1;
    // The search begins after start and wraps round, so start itself is tried last. Five items and
    // start 3 give the order 4, 0, 1, 2, 3. A start outside the list, such as -1, begins at item
    // 0.
    const int first = (start < 0 || start >= n) ? 0 : static_cast<int>(start) + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        const ListItem& item = s->items[static_cast<size_t>(i)];
        // Without strings the search value is compared with the item data, and exact makes no
        // difference.
        if (!HasStrings(hwnd)) {
            if (item.data == lParam) return i;
            continue;
        }
        const char* wanted = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
        if (exact) {
            if (lstrcmpi(item.text.c_str(), wanted) == 0) return i;
        } else {
            const size_t length = std::strlen(wanted);
            if (item.text.size() >= length) {
                // A prefix search cuts the item to the wanted length and compares without regard
                // to case. An empty search string therefore matches the first item tried.
                std::string head = item.text.substr(0, length);
                if (lstrcmpi(head.c_str(), wanted) == 0) return i;
            }
        }
    }
    return -1;
}

void OnKeyDown(HWND hwnd, ListBoxState* s, UINT vk) {
    int target = s->caret;
    if (Style(hwnd) & LBS_WANTKEYBOARDINPUT) {
        HWND parent = Target(hwnd, s);
        const LRESULT answer =
            parent != nullptr ? SendMessage(parent, WM_VKEYTOITEM, MAKEWPARAM(static_cast<WORD>(vk), static_cast<WORD>(s->caret)),
                                            reinterpret_cast<LPARAM>(hwnd))
                              : -1;
        // An answer of -2 means the owner has dealt with the key. Zero or more names an item from
        // which the key's usual action starts, so an answer of 5 to the down key leads to item 6.
        // Other negative answers keep the caret as the start.
        if (answer == -2) return;
        if (answer >= 0) target = static_cast<int>(answer);
    }
    if (Count(s) == 0) return;
    const int page = PageSize(hwnd, s);
    // With nothing selected yet, the first arrow selects the caret's item.
    const bool arrow = vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT;
    if (arrow && !IsMultiple(hwnd) && s->selection < 0) {
        UserSelect(hwnd, s, std::clamp(target, 0, Count(s) - 1));
        return;
    }
    switch (vk) {
    case VK_UP:
    case VK_LEFT: target -= 1; break;
    case VK_DOWN:
    case VK_RIGHT: target += 1; break;
    // Paging keeps one row of the old page in view: a page of 6 moves by 5. A page of one row
    // still moves by 1.
    case VK_PRIOR: target -= std::max(1, page - 1); break;
    case VK_NEXT: target += std::max(1, page - 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = Count(s) - 1; break;
    // Space toggles the caret's item in multiple selection only. It returns directly because the
    // caret does not move.
    case VK_SPACE:
        if (IsMultiple(hwnd) && Valid(s, s->caret)) {
            SetItemSelected(hwnd, s, s->caret, !s->items[static_cast<size_t>(s->caret)].selected);
            Notify(hwnd, LBN_SELCHANGE);
        }
        return;
    default:
        // Other keys act only if the owner answered with a different item.
        if (target == s->caret) return;
        break;
    }
    UserSelect(hwnd, s, target);
}

void OnChar(HWND hwnd, ListBoxState* s, WPARAM wParam) {
    const char c = static_cast<char>(wParam & 0xFF);
    if (Style(hwnd) & LBS_WANTKEYBOARDINPUT) {
        HWND parent = Target(hwnd, s);
        const LRESULT answer =
            parent != nullptr ? SendMessage(parent, WM_CHARTOITEM,
                                            MAKEWPARAM(static_cast<WORD>(static_cast<unsigned char>(c)), static_cast<WORD>(s->caret)),
                                            reinterpret_cast<LPARAM>(hwnd))
                              : -1;
        if (answer == -2) return;
        if (answer >= 0) {
            UserSelect(hwnd, s, static_cast<int>(answer));
            return;
        }
    }
    // Letters jump; half of a double-byte character does not.
    if (!HasStrings(hwnd) || static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x80) return;
    const char key[2] = {c, '\0'};
    // Searching on from the caret makes repeated presses of a letter step through the items that
    // begin with it, wrapping at the end.
    const int found = Find(hwnd, s, s->caret, reinterpret_cast<LPARAM>(key), false);
    if (found >= 0) UserSelect(hwnd, s, found);
}

void TrackMouse(HWND hwnd, ListBoxState* s, POINT p) {
    bool outside = false;
    const int index = ItemFromPoint(hwnd, s, p, &outside);
    if (index < 0) return;
    // Dragging over a multiple selection list changes nothing.
    if (IsMultiple(hwnd)) return;
    UserSelect(hwnd, s, index);
    const int height = ClientHeight(hwnd);
    // No mouse moves arrive while the pointer rests outside, so the timer carries on the scrolling
    // until it comes back.
    if (p.y < 0 || p.y >= height)
        SetTimer(hwnd, kDragScrollTimer, 80, nullptr);
    else
        KillTimer(hwnd, kDragScrollTimer);
}

// The notification comes last: the parent may destroy the list on it.
void OnButtonDown(HWND hwnd, ListBoxState* s, POINT p) {
    // A popup list does not take the focus when it is clicked.
    if (GetFocus() != hwnd && !(Style(hwnd) & WS_POPUP)) SetFocus(hwnd);
    s->mouseTracking = true;
    // The capture brings in moves and the release from outside the window. It is taken even when
    // the click hits no item, so a drag may begin on the empty part and select once it reaches a
    // row.
    SetCapture(hwnd);
    bool outside = false;
    const int index = ItemFromPoint(hwnd, s, p, &outside);
    if (index < 0 || outside) return;
    if (IsMultiple(hwnd)) {
        SetCaret(hwnd, s, index);
        SetItemSelected(hwnd, s, index, !s->items[static_cast<size_t>(index)].selected);
        Notify(hwnd, LBN_SELCHANGE);
    } else {
        UserSelect(hwnd, s, index);
    }
}

void EndTracking(HWND hwnd, ListBoxState* s) {
    if (!s->mouseTracking) return;
    // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED back
    // to this window.
    s->mouseTracking = false;
    KillTimer(hwnd, kDragScrollTimer);
    if (GetCapture() == hwnd) ReleaseCapture();
}

LRESULT OnScroll(HWND hwnd, ListBoxState* s, WPARAM wParam) {
    const int page = PageSize(hwnd, s);
    int top = s->top;
    switch (LOWORD(static_cast<DWORD>(wParam))) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top += 1; break;
    case SB_PAGEUP: top -= std::max(1, page - 1); break;
    case SB_PAGEDOWN: top += std::max(1, page - 1); break;
    case SB_TOP: top = 0; break;
    // Deliberately too large. SetTop reduces it to the last useful position.
    case SB_BOTTOM: top = Count(s); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: top = static_cast<int16_t>(HIWORD(static_cast<DWORD>(wParam))); break;
    default: return 0;
    }
    SetTop(hwnd, s, top);
    return 0;
}

void ApplyIntegralHeight(HWND hwnd, const ListBoxState* s) {
    if ((Style(hwnd) & LBS_NOINTEGRALHEIGHT) || IsVariable(hwnd)) return;
    const int height = ClientHeight(hwnd);
    // The part of a row left over at the bottom: a client height of 100 with rows of 16 leaves 4,
    // so the window shrinks to show exactly six rows.
    const int extra = height % std::max(1, s->itemHeight);
    // A window lower than one row keeps its size, since cutting it would leave nothing to see.
    if (extra == 0 || height - extra < s->itemHeight) return;
    RECT window;
    GetWindowRect(hwnd, &window);
    SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - extra,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void LoadItemHeight(HWND hwnd, ListBoxState* s) {
    CControlDC dc(hwnd, FontOf(s));
    // Without a device context the previous height stays in force.
    if (dc.Get() != nullptr) s->itemHeight = LineHeight(dc);
}

LRESULT ItemData(const ListBoxState* s, intptr_t index) {
    if (!Valid(s, index)) return LB_ERR;
    return s->items[static_cast<size_t>(index)].data;
}

}  // namespace

LRESULT ListBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* s = GetState<ListBoxState>(hwnd);
    // Messages can arrive before WM_NCCREATE has attached the state and after WM_NCDESTROY has
    // removed it. They get the default handling.
    if (s == nullptr) {
        if (message == WM_NCCREATE) {
            auto* state = new ListBoxState;
            state->owner = TakeComboListOwner();
            SetState(hwnd, state);
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    // Signed, so that a wParam of -1, which several messages use for "none" or "the end", fails
    // Valid instead of looking like a huge index.
    const auto index = static_cast<intptr_t>(wParam);
    switch (message) {
    case WM_NCDESTROY:
        // Detached before it is deleted, so that a message arriving during the default handling
        // finds no state instead of a freed one.
        SetState(hwnd, nullptr);
        delete s;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CREATE:
        s->hasVScroll = (Style(hwnd) & WS_VSCROLL) != 0;
        // The rows never scroll sideways: a horizontal bar asked for stays
        // hidden (or disabled) rather than offering a range it cannot use.
        if (Style(hwnd) & WS_HSCROLL) {
            if (Style(hwnd) & LBS_DISABLENOSCROLL)
                EnableScrollBar(hwnd, SB_HORZ, ESB_DISABLE_BOTH);
            else
                SetScrollRange(hwnd, SB_HORZ, 0, 0, FALSE);
        }
        // The order matters: the font gives the default row height, the owner may replace it, the
        // window is cut to whole rows of that height, and the scroll bar then uses the final size.
        LoadItemHeight(hwnd, s);
        s->redraw = !(Style(hwnd) & LBS_NOREDRAW);
        // Variable heights are asked for item by item in Insert instead.
        if (Style(hwnd) & LBS_OWNERDRAWFIXED) Measure(hwnd, s, -1);
        ApplyIntegralHeight(hwnd, s);
        UpdateScrollBar(hwnd, s);
        return 0;
    case WM_DESTROY:
        // The owner hears about its items here, while the window still exists. With the list
        // cleared, nothing is reported twice.
        for (int i = 0; i < Count(s); ++i) SendDeleteItem(hwnd, s, i);
        s->items.clear();
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SIZE:
        // A taller window shows more rows and so lowers the greatest top.
        s->top = std::clamp(s->top, 0, MaxTop(hwnd, s));
        UpdateScrollBar(hwnd, s);
        InvalidateAll(hwnd, s);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        // Owner-drawn lists keep the height their owner gave them, whatever the font.
        if (!IsOwnerDraw(hwnd)) LoadItemHeight(hwnd, s);
        UpdateScrollBar(hwnd, s);
        if (LOWORD(static_cast<DWORD>(lParam))) InvalidateAll(hwnd, s);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETREDRAW:
        s->redraw = wParam != 0;
        if (s->redraw) {
            UpdateScrollBar(hwnd, s);
            InvalidateAll(hwnd, s);
        }
        return 0;
    case WM_ENABLE:
        InvalidateAll(hwnd, s);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, since Paint fills it. This avoids flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        // BeginPaint and EndPaint run even with redrawing off. Otherwise the area would stay
        // invalid and WM_PAINT would keep coming.
        if (hdc != nullptr && s->redraw) Paint(hwnd, hdc, s);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETFOCUS:
        s->focused = true;
        RedrawItem(hwnd, s, Count(s) == 0 ? -1 : s->caret, ODA_FOCUS);
        if (s->owner == nullptr) NotifyParent(hwnd, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        EndTracking(hwnd, s);
        RedrawItem(hwnd, s, Count(s) == 0 ? -1 : s->caret, ODA_FOCUS);
        if (s->owner == nullptr) NotifyParent(hwnd, LBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(hwnd, s, static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        OnChar(hwnd, s, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        OnButtonDown(hwnd, s, PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONDBLCLK: {
        bool outside = false;
        // The hit test comes before the button handling, which can scroll the rows under the
        // pointer.
        const bool onItem = ItemFromPoint(hwnd, s, PointFromLParam(lParam), &outside) >= 0 && !outside;
        OnButtonDown(hwnd, s, PointFromLParam(lParam));
        // The selection notification may have destroyed the window, so it is checked before the
        // second one is sent.
        if (onItem && IsWindow(hwnd)) Notify(hwnd, LBN_DBLCLK);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->mouseTracking) TrackMouse(hwnd, s, PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONUP:
        EndTracking(hwnd, s);
        return 0;
    case WM_CAPTURECHANGED:
        // Taking the capture again while already holding it is not a loss, so tracking goes on.
        if (reinterpret_cast<HWND>(lParam) != hwnd) {
            s->mouseTracking = false;
            KillTimer(hwnd, kDragScrollTimer);
        }
        return 0;
    case WM_TIMER:
        if (wParam == kDragScrollTimer && s->mouseTracking) {
            // A timer message carries no pointer position that fits, so the current one is read.
            // Each tick moves the caret by one item, and UserSelect stops it at the ends.
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(hwnd, &p);
            const int height = ClientHeight(hwnd);
            if (p.y < 0) UserSelect(hwnd, s, s->caret - 1);
            else if (p.y >= height) UserSelect(hwnd, s, s->caret + 1);
            else KillTimer(hwnd, kDragScrollTimer);
        }
        return 0;
    case WM_MOUSEWHEEL: {
        // One notch is 120 units and scrolls three rows: a delta of -240 gives -2 notches and
        // raises top by 6. Deltas below one notch round to zero.
        const int notches = static_cast<int16_t>(HIWORD(static_cast<DWORD>(wParam))) / 120;
        SetTop(hwnd, s, s->top - 3 * notches);
        UpdateWindow(hwnd);
        return 0;
    }
    case WM_VSCROLL:
        OnScroll(hwnd, s, wParam);
        UpdateWindow(hwnd);
        return 0;
    case LB_ADDSTRING:
        return Insert(hwnd, s, Count(s), lParam, (Style(hwnd) & LBS_SORT) != 0);
    case LB_INSERTSTRING:
        // A negative index appends. Large ones are cut to Count + 1 before narrowing to int, which
        // Insert also treats as the end. LBS_SORT is ignored here, so the caller's position
        // stands.
        return Insert(hwnd, s, index < 0 ? Count(s) : static_cast<int>(std::min<intptr_t>(index, Count(s) + 1)), lParam,
                      false);
    case LB_DELETESTRING:
        return Delete(hwnd, s, index);
    case LB_RESETCONTENT:
        Reset(hwnd, s);
        return 0;
    case LB_SETSEL:
        if (!IsMultiple(hwnd)) return LB_ERR;
        // An lParam of -1 applies the change to all items.
        if (lParam == -1) {
            for (int i = 0; i < Count(s); ++i) SetItemSelected(hwnd, s, i, wParam != 0);
            return 0;
        }
        if (!Valid(s, lParam)) return LB_ERR;
        SetItemSelected(hwnd, s, static_cast<int>(lParam), wParam != 0);
        return 0;
    case LB_SETCURSEL:
        if (IsMultiple(hwnd)) return LB_ERR;
        SelectSingle(hwnd, s, Valid(s, index) ? static_cast<int>(index) : -1);
        // Clearing the selection with -1 also answers LB_ERR, although it has been carried out.
        return Valid(s, index) ? index : LB_ERR;
    case LB_GETSEL:
        if (!Valid(s, index)) return LB_ERR;
        return s->items[static_cast<size_t>(index)].selected ? 1 : 0;
    case LB_GETCURSEL:
        // Multiple selection has no single selected item, so the caret's index is the answer.
        if (IsMultiple(hwnd)) return Count(s) == 0 ? LB_ERR : s->caret;
        return s->selection >= 0 ? s->selection : LB_ERR;
    case LB_GETTEXT: {
        if (!Valid(s, index)) return LB_ERR;
        const ListItem& item = s->items[static_cast<size_t>(index)];
        if (lParam == 0) return LB_ERR;
        if (!HasStrings(hwnd)) {
            std::memcpy(reinterpret_cast<void*>(lParam), &item.data, sizeof(item.data));
            return static_cast<LRESULT>(sizeof(item.data));
        }
        // Copies the terminating zero too, so the caller's buffer needs one byte more than
        // LB_GETTEXTLEN reports.
        std::memcpy(reinterpret_cast<char*>(lParam), item.text.c_str(), item.text.size() + 1);
        return static_cast<LRESULT>(item.text.size());
    }
    case LB_GETTEXTLEN:
        if (!Valid(s, index)) return LB_ERR;
        return HasStrings(hwnd) ? static_cast<LRESULT>(s->items[static_cast<size_t>(index)].text.size())
                                : static_cast<LRESULT>(sizeof(LONG_PTR));
    case LB_GETCOUNT:
        return Count(s);
    case LB_SELECTSTRING: {
        const int found = Find(hwnd, s, index, lParam, false);
        if (found < 0) return LB_ERR;
        // In multiple selection the item is only found, not selected.
        if (!IsMultiple(hwnd)) SelectSingle(hwnd, s, found);
        return found;
    }
    case LB_FINDSTRING:
        return Find(hwnd, s, index, lParam, false);
    case LB_FINDSTRINGEXACT:
        return Find(hwnd, s, index, lParam, true);
    case LB_GETTOPINDEX:
        return s->top;
    case LB_SETTOPINDEX:
        // Index 0 is accepted for an empty list, where it is the only sensible top.
        if (!Valid(s, index) && !(index == 0 && Count(s) == 0)) return LB_ERR;
        SetTop(hwnd, s, static_cast<int>(index));
        return 0;
    case LB_GETSELCOUNT: {
        if (!IsMultiple(hwnd)) return LB_ERR;
        return std::count_if(s->items.begin(), s->items.end(), [](const ListItem& item) { return item.selected; });
    }
    case LB_GETSELITEMS: {
        if (!IsMultiple(hwnd) || lParam == 0) return LB_ERR;
        int* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        // wParam is the number of entries the caller's array can hold, and items beyond that are
        // left out.
        for (int i = 0; i < Count(s) && n < static_cast<int>(wParam); ++i)
            if (s->items[static_cast<size_t>(i)].selected) out[n++] = i;
        return n;
    }
    case LB_SETTABSTOPS: {
        s->tabStops.clear();
        const int unitX = std::max(1, static_cast<int>(LOWORD(static_cast<DWORD>(GetDialogBaseUnits()))));
        const int* stops = reinterpret_cast<const int*>(lParam);
        // Converts dialog units to pixels, four units to one base unit: a stop of 32 with a base
        // unit of 8 becomes 64 pixels.
        for (WPARAM i = 0; stops != nullptr && i < wParam; ++i) s->tabStops.push_back(stops[i] * unitX / 4);
        InvalidateAll(hwnd, s);
        return TRUE;
    }
    case LB_GETITEMRECT:
        if (lParam == 0 || !(Valid(s, index) || (index == 0 && Count(s) == 0))) return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(hwnd, s, static_cast<int>(index));
        return 1;
    case LB_GETITEMDATA:
        return ItemData(s, index);
    case LB_SETITEMDATA:
        if (!Valid(s, index)) return LB_ERR;
        s->items[static_cast<size_t>(index)].data = lParam;
        return 0;
    case LB_SETCARETINDEX:
        if (!Valid(s, index)) return LB_ERR;
        // In single selection the caret and the selection move together, so setting the caret also
        // selects the item.
        if (IsMultiple(hwnd))
            SetCaret(hwnd, s, static_cast<int>(index));
        else
            SelectSingle(hwnd, s, static_cast<int>(index));
        return 0;
    case LB_GETCARETINDEX:
        return s->caret;
    case LB_SETITEMHEIGHT: {
        const int height = std::clamp(static_cast<int>(LOWORD(static_cast<DWORD>(lParam))), 1, 255);
        if (IsVariable(hwnd)) {
            if (!Valid(s, index)) return LB_ERR;
            s->items[static_cast<size_t>(index)].height = height;
        } else {
            // With fixed heights wParam is not looked at, and the new height applies to all rows.
            s->itemHeight = height;
        }
        UpdateScrollBar(hwnd, s);
        InvalidateAll(hwnd, s);
        return 0;
    }
    case LB_GETITEMHEIGHT:
        if (IsVariable(hwnd)) return Valid(s, index) ? HeightOf(hwnd, s, static_cast<int>(index)) : LB_ERR;
        return s->itemHeight;
    case LB_ITEMFROMPOINT: {
        bool outside = false;
        const int found = ItemFromPoint(hwnd, s, PointFromLParam(lParam), &outside);
        // An empty list answers item 0 with the outside flag set in the high word.
        if (found < 0) return MAKELONG(0, 1);
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(found), outside ? 1 : 0));
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

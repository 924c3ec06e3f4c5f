// COMBOBOX: the drop-down list.  The closed box shows the selected item
// and an arrow button; its list is a LISTBOX of ours shown as a popup
// window (owned by the combo box, so the list's requests to its "parent"
// arrive here and are passed on to the combo box's parent as the combo
// box's own).
//
// States: closed, or dropped.  Dropping (click, F4, Alt+Down) shows the
// list below the box and captures the mouse; while dropped the mouse and
// the keys move the list's selection, and the list closes by choosing
// (click on an item, Enter, F4, Alt+Up: CBN_SELCHANGE when the selection
// differs from the one before dropping, CBN_CLOSEUP, CBN_SELENDOK) or by
// cancelling (Escape, a click outside, losing the focus or the capture:
// the old selection comes back, CBN_CLOSEUP, CBN_SELENDCANCEL).
#include "control_procs.h"
#include "control_support.h"

#include <algorithm>
#include <vector>

using namespace controls;

namespace {

constexpr int kEditId = 1001;

// Made at WM_NCCREATE and deleted at WM_NCDESTROY. The selection itself is not kept here: the list
// holds it, and CurrentSelection asks for it each time.
struct ComboState {
    HWND list = nullptr;
    HWND edit = nullptr;  // CBS_DROPDOWN only
    // True while SyncEdit writes to the edit field, so that the resulting EN_CHANGE and EN_UPDATE
    // are not reported as typing.
    bool settingEdit = false;
    HFONT font = nullptr;
    bool dropped = false;
    bool focused = false;
    // True while CloseUp releases the capture itself, so that WM_CAPTURECHANGED does not count as
    // a cancel.
    bool closing = false;
    // True while FitFace sizes the box, so that WM_SIZE does not take the closed height for a new
    // height of the list.
    bool resizing = false;
    // Set by the press that opens the list and cleared on release. It lets one drag from the box
    // into the list choose an item.
    bool pressedOnFace = false;
    // A release over an item chooses it just when this is set, by a press in the list or by a drag
    // into it.
    bool trackingInList = false;
    bool buttonPushed = false;
    // The selection that a cancel brings back and that an accept is compared with; -1 means there
    // was none.
    int selectionBeforeDrop = -1;
    // The height of the content alone; FaceHeight adds the borders.
    int faceItemHeight = 16;
    // The greatest height of the list window, its border included.
    int dropHeight = 100;
};

// The low two bits are a number, not flags: CBS_DROPDOWNLIST (3) contains the bit of CBS_DROPDOWN
// (2), so a plain bit test would give drop-down lists an edit field.
bool HasEdit(HWND hwnd) { return (Style(hwnd) & 0x3) == CBS_DROPDOWN; }
bool IsOwnerDraw(HWND hwnd) { return (Style(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
bool HasStrings(HWND hwnd) { return !IsOwnerDraw(hwnd) || (Style(hwnd) & CBS_HASSTRINGS); }
HFONT FontOf(const ComboState* s) { return s->font != nullptr ? s->font : DefaultControlFont(); }
// The 6 is 3 pixels above and 3 below: 2 for the sunken edge and 1 around the content. An item
// height of 16 gives a box 22 high, and TextRect with its inset of 1 leads back to 16.
int FaceHeight(const ComboState* s) { return s->faceItemHeight + 6; }

// Once WM_DESTROY has dropped the list, this answers CB_ERR (-1), which callers read as no
// selection or no item.
LRESULT ToList(const ComboState* s, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return s->list != nullptr ? SendMessage(s->list, message, wParam, lParam) : CB_ERR;
}

int CurrentSelection(const ComboState* s) { return static_cast<int>(ToList(s, LB_GETCURSEL)); }

std::string ItemText(const ComboState* s, int index) {
    const LRESULT length = ToList(s, LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (length < 0) return {};
    // The extra room is for a list without strings, where LB_GETTEXT writes the item's
    // pointer-sized data value instead of text.
    std::vector<char> buffer(static_cast<size_t>(length) + sizeof(LONG_PTR) + 1, '\0');
    const LRESULT copied = ToList(s, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    if (copied < 0) return {};
    return std::string(buffer.data(), static_cast<size_t>(std::min(copied, length)));
}

// The edit field of a drop-down combo box shows the selected item, all
// selected, as its text; that change is not the user's editing.
void SyncEdit(ComboState* s) {
    if (s->edit == nullptr) return;
    const int selection = CurrentSelection(s);
    // With nothing selected the edit field keeps what the user typed.
    if (selection < 0) return;
    s->settingEdit = true;
    SetWindowText(s->edit, ItemText(s, selection).c_str());
    SendMessage(s->edit, EM_SETSEL, 0, -1);
    s->settingEdit = false;
}

RECT ButtonRect(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    int width = GetSystemMetrics(SM_CXVSCROLL);
    if (width <= 0) width = 16;
    // In a client area of 100 by 22 with a 16-pixel scroll bar width the button is 82,2,98,20. The
    // maximum keeps a very narrow box from pushing the button over its left border.
    return RECT{std::max(client.left + 2, client.right - 2 - width), client.top + 2, client.right - 2, client.bottom - 2};
}

// The area left of the arrow button: 2,2,82,20 in the same example. Painting and PlaceEdit both
// start from it, so the edit field lies exactly where the text would be.
RECT TextRect(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    const RECT button = ButtonRect(hwnd);
    return RECT{client.left + 2, client.top + 2, button.left, client.bottom - 2};
}

void PaintFace(HWND hwnd, HDC hdc, ComboState* s) {
    RECT client;
    GetClientRect(hwnd, &client);
    HFONT oldFont = SelectObject(hdc, FontOf(s));
    HBRUSH brush = QueryControlColors(hwnd, hdc, WM_CTLCOLORLISTBOX);
    // Read after QueryControlColors, because the parent may set the text colour in the DC while
    // answering.
    const COLORREF textColour = IsWindowEnabled(hwnd) ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    FillRect(hdc, &client, brush);
    DrawSunkenEdge(hdc, client);
    const RECT button = ButtonRect(hwnd);
    FillSolid(hdc, button, GetSysColor(COLOR_BTNFACE));
    DrawButtonEdge(hdc, button, s->buttonPushed);
    RECT arrow = button;
    if (s->buttonPushed) {
        arrow.left += 1;
        arrow.top += 1;
        arrow.right += 1;
        arrow.bottom += 1;
    }
    DrawArrow(hdc, arrow, 1, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    const RECT text = TextRect(hwnd);
    const int selection = CurrentSelection(s);
    // While the list is open it shows the selection itself, so the box gives up its highlight.
    const bool highlighted = s->focused && !s->dropped;
    if (s->edit != nullptr) {
        // The edit field covers the text area and draws itself.
    } else if (IsOwnerDraw(hwnd)) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        // Without a selection this becomes the unsigned form of -1, the usual sign for no item.
        dis.itemID = static_cast<UINT>(selection);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = ODS_COMBOBOXEDIT | (highlighted ? ODS_SELECTED | ODS_FOCUS : 0) |
                        (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
        dis.hwndItem = hwnd;
        dis.hDC = hdc;
        dis.rcItem = text;
        // Declared outside the branch because itemData may point into it: the string has to live
        // until the parent has answered WM_DRAWITEM below.
        std::string itemText;
        if (selection >= 0) {
            dis.itemData = ToList(s, LB_GETITEMDATA, static_cast<WPARAM>(selection));
            // The parent gets the item's own data value if there is one; an item with strings and
            // a zero value is handed its text instead.
            if (HasStrings(hwnd) && dis.itemData == 0) {
                itemText = ItemText(s, selection);
                dis.itemData = reinterpret_cast<LONG_PTR>(itemText.c_str());
            }
        }
        HWND parent = GetParent(hwnd);
        if (parent != nullptr) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    } else {
        RECT inner{text.left + 1, text.top + 1, text.right - 1, text.bottom - 1};
        if (highlighted) {
            FillSolid(hdc, inner, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(hdc, textColour);
        }
        if (selection >= 0) {
            RECT label{inner.left + 2, inner.top, inner.right - 1, inner.bottom};
            DrawLabel(hdc, ItemText(s, selection), &label, kLabelNoPrefix | kLabelVCenter);
        }
        if (highlighted) DrawFocusRect(hdc, &inner);
    }
    SelectObject(hdc, oldFont);
}

void RedrawFace(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

// Works out the list's window rectangle in screen coordinates. It reads the current item count, so
// it must run after the parent has had its chance to fill the list.
RECT DropRect(HWND hwnd, const ComboState* s) {
    RECT window;
    GetWindowRect(hwnd, &window);
    const int count = static_cast<int>(ToList(s, LB_GETCOUNT));
    const int itemHeight = std::max(1, static_cast<int>(ToList(s, LB_GETITEMHEIGHT, 0)));
    // The list shrinks to its items, one row at least, within the height
    // the combo box was made with.
    const int border = 2 * std::max(1, GetSystemMetrics(SM_CYBORDER));
    // With rows of 16, a border of 2 and dropHeight 100, three items give 50, twenty items give
    // 100 and an empty list gives 18.
    int height = std::min(s->dropHeight, std::max(1, count) * itemHeight + border);
    // Keeps one full row even when dropHeight is smaller than that.
    height = std::max(height, itemHeight + border);
    int top = window.bottom;
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // The list goes above the box just when it would run off the bottom and fits above. With the
    // box at 568 to 590, a screen 600 high and a list of 50, top becomes 518. If neither side has
    // room it stays below.
    if (screenHeight > 0 && top + height > screenHeight && window.top - height >= 0) top = window.top - height;
    return RECT{window.left, top, window.right, top + height};
}

void Drop(HWND hwnd, ComboState* s) {
    if (s->dropped || s->list == nullptr) return;
    // Told first, since parents often fill the list in answer to it; the selection and the size
    // below are read afterwards and take the new items into account.
    NotifyParent(hwnd, CBN_DROPDOWN);
    s->selectionBeforeDrop = CurrentSelection(s);
    const RECT r = DropRect(hwnd, s);
    // The list must not be activated: the focus stays with the box, which handles the keys and
    // passes on the mouse.
    SetWindowPos(s->list, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Selecting the same item again, now that the window has its final size, lets the list scroll
    // it into view.
    if (s->selectionBeforeDrop >= 0) ToList(s, LB_SETCURSEL, static_cast<WPARAM>(s->selectionBeforeDrop));
    UpdateWindow(s->list);
    s->dropped = true;
    s->trackingInList = false;
    SetCapture(hwnd);
    // Drawn again because dropped is now true, which takes the highlight off the box.
    RedrawFace(hwnd);
}

// Does nothing when the list is already closed, so callers such as the focus and enable handlers
// need not test first.
void CloseUp(HWND hwnd, ComboState* s, bool accept) {
    if (!s->dropped) return;
    // Cleared before anything that sends messages: a nested CloseUp, for instance from the lost
    // capture, then returns at once and the parent is not told twice.
    s->dropped = false;
    s->pressedOnFace = false;
    s->trackingInList = false;
    s->buttonPushed = false;
    s->closing = true;
    if (GetCapture() == hwnd) ReleaseCapture();
    s->closing = false;
    ShowWindow(s->list, SW_HIDE);
    // A saved -1 clears the selection again, which is right when nothing was selected before the
    // list opened.
    if (!accept) ToList(s, LB_SETCURSEL, static_cast<WPARAM>(s->selectionBeforeDrop));
    // Cancelling a list that opened without a selection leaves the typed text alone; in the other
    // cases the edit field follows the list again.
    if (accept || s->selectionBeforeDrop >= 0) SyncEdit(s);
    RedrawFace(hwnd);
    // The parent is told last, when the list is hidden and the state is settled, so its handler
    // can ask for the selection or open the list again.
    if (accept) {
        // Moving about and coming back is no change: from item 2 to 5 and back to 2 sends no
        // CBN_SELCHANGE.
        if (CurrentSelection(s) != s->selectionBeforeDrop) NotifyParent(hwnd, CBN_SELCHANGE);
        NotifyParent(hwnd, CBN_CLOSEUP);
        NotifyParent(hwnd, CBN_SELENDOK);
    } else {
        NotifyParent(hwnd, CBN_CLOSEUP);
        NotifyParent(hwnd, CBN_SELENDCANCEL);
    }
}

// A key's move of the closed box's selection; answers the new index.
int MovedSelection(const ComboState* s, UINT vk, int current) {
    const int count = static_cast<int>(ToList(s, LB_GETCOUNT));
    if (count <= 0) return -1;
    const int itemHeight = std::max(1, static_cast<int>(ToList(s, LB_GETITEMHEIGHT, 0)));
    // One row less than fits, so a row stays in view as a landmark: 100 / 16 - 1 = 5.
    const int page = std::max(1, s->dropHeight / itemHeight - 1);
    int target = current;
    switch (vk) {
    case VK_UP:
    // Without a selection, up goes to the first item; down gets there as well, since -1 + 1 is 0.
    case VK_LEFT: target = current < 0 ? 0 : current - 1; break;
    case VK_DOWN:
    case VK_RIGHT: target = current + 1; break;
    case VK_PRIOR: target = current - page; break;
    case VK_NEXT: target = current + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    // Other keys leave the index as it was, and SelectByUser then sees no change and does nothing.
    default: return current;
    }
    // Moves past either end stop there: page down from item 8 of 10 aims at 13 and lands on 9.
    return std::clamp(target, 0, count - 1);
}

// Used for keys, typed letters and the wheel. An index below 0 (nothing found, or an empty list)
// and the present selection are both ignored, so the parent hears of real changes alone.
void SelectByUser(HWND hwnd, ComboState* s, int index) {
    if (index < 0 || index == CurrentSelection(s)) return;
    ToList(s, LB_SETCURSEL, static_cast<WPARAM>(index));
    SyncEdit(s);
    if (s->dropped) return;  // told when the list closes
    RedrawFace(hwnd);
    NotifyParent(hwnd, CBN_SELCHANGE);
}

void OnKeyDown(HWND hwnd, ComboState* s, UINT vk) {
    if (vk == VK_F4) {
        if (s->dropped)
            CloseUp(hwnd, s, true);
        else
            Drop(hwnd, s);
        return;
    }
    // Enter and Escape mean something to an open list alone. With a closed one they reach
    // MovedSelection, which has no move for them.
    if (s->dropped && vk == VK_RETURN) {
        CloseUp(hwnd, s, true);
        return;
    }
    if (s->dropped && vk == VK_ESCAPE) {
        CloseUp(hwnd, s, false);
        return;
    }
    SelectByUser(hwnd, s, MovedSelection(s, vk, CurrentSelection(s)));
}

// Where a screen point falls: the list's items, the list's scroll bar,
// the box itself or outside.
enum class DropArea { ListItems, ListScrollBar, Box, Outside };
// Also hands back the point in the list's client coordinates, which ListItemAt and ScrollListAt
// need. Callers must have the list open.
DropArea AreaOf(HWND hwnd, const ComboState* s, POINT screen, POINT* listClient) {
    RECT listWindow;
    GetWindowRect(s->list, &listWindow);
    *listClient = screen;
    ScreenToClient(s->list, listClient);
    RECT listArea;
    GetClientRect(s->list, &listArea);
    if (PointInRect(listArea, *listClient)) return DropArea::ListItems;
    // Inside the list window but outside its client area: the scroll bar, and the thin border with
    // it.
    if (PointInRect(listWindow, screen)) return DropArea::ListScrollBar;
    RECT box;
    GetWindowRect(hwnd, &box);
    return PointInRect(box, screen) ? DropArea::Box : DropArea::Outside;
}

int ListItemAt(const ComboState* s, POINT listClient) {
    const auto answer = static_cast<DWORD>(
        ToList(s, LB_ITEMFROMPOINT, 0, MAKEPOINTLPARAM(static_cast<int>(listClient.x), static_cast<int>(listClient.y))));
    // The high word is set when the point is not on an item; the low word alone would then name
    // the nearest one.
    if (HIWORD(answer) != 0) return -1;
    return LOWORD(answer);
}

// The list's scroll bar while the box holds the capture: arrows scroll by
// a line, the rest by a page.
void ScrollListAt(const ComboState* s, POINT listClient) {
    // The scroll bar has the same height as the client area, so y can be compared directly. With a
    // height of 100 and arrows of 16, y = 10 is a line up, 30 a page up, 60 a page down and 90 a
    // line down.
    RECT area;
    GetClientRect(s->list, &area);
    int arrow = GetSystemMetrics(SM_CYVSCROLL);
    if (arrow <= 0) arrow = 16;
    WORD code = SB_PAGEDOWN;
    if (listClient.y < arrow) code = SB_LINEUP;
    else if (listClient.y >= area.bottom - arrow) code = SB_LINEDOWN;
    else if (listClient.y < area.bottom / 2) code = SB_PAGEUP;
    ToList(s, WM_VSCROLL, MAKEWPARAM(code, 0), 0);
}

// With the capture held, mouse messages come to the box even when the pointer is over the list, so
// the box acts for the list. The coordinates are relative to the box and go through the screen to
// be compared with either window.
void OnMouse(HWND hwnd, ComboState* s, UINT message, LPARAM lParam) {
    POINT screen = PointFromLParam(lParam);
    ClientToScreen(hwnd, &screen);
    if (!s->dropped) {
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
            if (GetFocus() != hwnd) SetFocus(hwnd);
            Drop(hwnd, s);
            // The button is still down at this point. Marking the press here lets the user drag
            // straight into the list and choose on release.
            s->pressedOnFace = true;
            s->buttonPushed = true;
            RedrawFace(hwnd);
        }
        return;
    }
    POINT listClient;
    const DropArea area = AreaOf(hwnd, s, screen, &listClient);
    switch (message) {
    case WM_MOUSEMOVE:
        if (area == DropArea::ListItems) {
            const int item = ListItemAt(s, listClient);
            // Pointing at an item selects it in the list without telling the parent; CloseUp
            // reports the outcome or undoes it.
            if (item >= 0 && item != CurrentSelection(s)) ToList(s, LB_SETCURSEL, static_cast<WPARAM>(item));
            if (s->pressedOnFace) s->trackingInList = true;
        }
        if (s->buttonPushed && area != DropArea::Box) {
            s->buttonPushed = false;
            RedrawFace(hwnd);
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (area == DropArea::ListItems) {
            const int item = ListItemAt(s, listClient);
            if (item >= 0) ToList(s, LB_SETCURSEL, static_cast<WPARAM>(item));
            s->trackingInList = true;
        } else if (area == DropArea::ListScrollBar) {
            // A press on the scroll bar scrolls and does not set trackingInList, so the list stays
            // open on release.
            ScrollListAt(s, listClient);
        } else {
            // This covers a press on the box itself as well as one outside: both close the list
            // and bring back the old selection.
            CloseUp(hwnd, s, false);
        }
        break;
    case WM_LBUTTONUP:
        if (s->buttonPushed) {
            s->buttonPushed = false;
            RedrawFace(hwnd);
        }
        s->pressedOnFace = false;
        // The release that ends the opening click finds trackingInList false and leaves the list
        // open, ready for a second click.
        if (area == DropArea::ListItems && s->trackingInList) {
            const int item = ListItemAt(s, listClient);
            if (item >= 0) {
                ToList(s, LB_SETCURSEL, static_cast<WPARAM>(item));
                CloseUp(hwnd, s, true);
            }
        }
        break;
    default:
        break;
    }
}

// Requests of the list about its items, passed on as the combo box's own.
LRESULT ForwardItemMessage(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
    // The structures are changed in place and passed on by pointer, so what the parent writes,
    // such as an item height, reaches the list. The parent's answer is returned too, which a
    // sorted list needs for WM_COMPAREITEM.
    HWND parent = GetParent(hwnd);
    if (parent == nullptr) return 0;
    const UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd));
    switch (message) {
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        dis->CtlType = ODT_COMBOBOX;
        dis->CtlID = id;
        dis->hwndItem = hwnd;
        break;
    }
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        mis->CtlType = ODT_COMBOBOX;
        mis->CtlID = id;
        break;
    }
    case WM_COMPAREITEM: {
        auto* cis = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
        cis->CtlType = ODT_COMBOBOX;
        cis->CtlID = id;
        cis->hwndItem = hwnd;
        break;
    }
    case WM_DELETEITEM: {
        auto* dis = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
        dis->CtlType = ODT_COMBOBOX;
        dis->CtlID = id;
        dis->hwndItem = hwnd;
        break;
    }
    default:
        break;
    }
    return SendMessage(parent, message, id, lParam);
}

// Sets faceItemHeight from the font, then lets the parent of an owner-drawn box override it. The
// box has to be resized with FitFace afterwards.
void MeasureFace(HWND hwnd, ComboState* s) {
    {
        CControlDC dc(hwnd, FontOf(s));
        if (dc.Get() != nullptr) s->faceItemHeight = LineHeight(dc);
    }
    if (!(Style(hwnd) & CBS_OWNERDRAWFIXED) && !(Style(hwnd) & CBS_OWNERDRAWVARIABLE)) return;
    MEASUREITEMSTRUCT mis;
    mis.CtlType = ODT_COMBOBOX;
    mis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    // Item -1 asks for the height of the closed box rather than that of a list item.
    mis.itemID = static_cast<UINT>(-1);
    // Preset with the font's height, so a parent that does not answer leaves a sensible value.
    mis.itemHeight = static_cast<UINT>(s->faceItemHeight);
    HWND parent = GetParent(hwnd);
    if (parent != nullptr) SendMessage(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    s->faceItemHeight = std::clamp(static_cast<int>(mis.itemHeight), 1, 255);
}

// The edit field of a drop-down combo box: an edit whose keys for the list
// (arrows, paging, F4, Alt+arrows, and Enter or Escape while dropped) go to
// the combo box.
LRESULT ComboEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Keys sent on go through the box's own handlers, so both kinds of combo box move the
    // selection by the same code. Left and Right stay with the edit field, where they move the
    // caret.
    HWND combo = GetParent(hwnd);
    const ComboState* s = combo != nullptr ? GetState<ComboState>(combo) : nullptr;
    if (s != nullptr) {
        const bool listKey = wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR || wParam == VK_NEXT ||
                             wParam == VK_F4 || (s->dropped && (wParam == VK_RETURN || wParam == VK_ESCAPE));
        // F4 is forwarded as a plain key alone, so Alt+F4 keeps its usual meaning.
        if ((message == WM_KEYDOWN && listKey) || (message == WM_SYSKEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)))
            return SendMessage(combo, message, wParam, lParam);
        if (message == WM_CHAR && s->dropped && (wParam == '\r' || wParam == 27)) return 0;
        if (message == WM_GETDLGCODE)
            return EditWindowProc(hwnd, message, wParam, lParam) | (s->dropped ? DLGC_WANTALLKEYS : 0);
    }
    return EditWindowProc(hwnd, message, wParam, lParam);
}

// One pixel inside the text area: a box of 100 by 22 with a 16-pixel button gives an edit field at
// 3,3 of 78 by 16, just the item height.
void PlaceEdit(HWND hwnd, const ComboState* s) {
    if (s->edit == nullptr) return;
    const RECT text = TextRect(hwnd);
    MoveWindow(s->edit, text.left + 1, text.top + 1, text.right - text.left - 2, text.bottom - text.top - 2, TRUE);
}

// WM_GETTEXT of a drop-down list: the selected item's text.
LRESULT CopySelectionText(HWND hwnd, const ComboState* s, WPARAM size, char* buffer) {
    if (buffer == nullptr || size == 0) return 0;
    const int selection = CurrentSelection(s);
    const std::string text = selection >= 0 && HasStrings(hwnd) ? ItemText(s, selection) : std::string();
    // The size counts the terminating zero: "Hello" into a buffer of 4 gives "Hel" and the answer
    // 3.
    const size_t count = std::min<size_t>(size - 1, text.size());
    std::copy_n(text.data(), count, buffer);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

void FitFace(HWND hwnd, ComboState* s) {
    RECT window;
    GetWindowRect(hwnd, &window);
    // SetWindowPos sends WM_SIZE before it returns, so the flag has to be up around the call.
    s->resizing = true;
    SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, FaceHeight(s),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    s->resizing = false;
    // Comes after the sizing because the edit field's place is computed from the new client area.
    PlaceEdit(hwnd, s);
}

// The order matters: the face must be measured before the list's height can be worked out, and the
// box is shrunk last, when the edit field exists and can be placed.
void OnCreate(HWND hwnd, ComboState* s, const CREATESTRUCT* cs) {
    MeasureFace(hwnd, s);
    const DWORD style = Style(hwnd);
    // The height given at creation covers box and list together: 122 with a box of 22 leaves 100
    // for the list. Too small a height still leaves room for one row and its border.
    s->dropHeight = std::max(cs != nullptr ? cs->cy - FaceHeight(s) : 0, s->faceItemHeight + 2);
    // Made without WS_VISIBLE, so the list stays hidden until Drop shows it.
    DWORD listStyle = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;
    if (style & CBS_OWNERDRAWFIXED) listStyle |= LBS_OWNERDRAWFIXED;
    if (style & CBS_OWNERDRAWVARIABLE) listStyle |= LBS_OWNERDRAWVARIABLE;
    if (style & CBS_SORT) listStyle |= LBS_SORT;
    if (style & CBS_HASSTRINGS) listStyle |= LBS_HASSTRINGS;
    RECT window;
    GetWindowRect(hwnd, &window);
    SetComboListOwner(hwnd);
    s->list = CreateWindowEx(WS_EX_TOOLWINDOW, kListBoxClass, "", listStyle, window.left, window.bottom,
                             window.right - window.left, s->dropHeight, hwnd, nullptr,
                             reinterpret_cast<HINSTANCE>(GetWindowLong(hwnd, GWL_HINSTANCE)), nullptr);
    TakeComboListOwner();  // in case the list was not made
    if (HasEdit(hwnd)) {
        // The size is a placeholder; FitFace below puts the field in its place.
        s->edit = CreateWindowEx(0, kEditClass, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 10, 10, hwnd,
                                 ControlId(kEditId), reinterpret_cast<HINSTANCE>(GetWindowLong(hwnd, GWL_HINSTANCE)),
                                 nullptr);
        // ComboEditProc sees the keys first and calls EditWindowProc for the rest, so the former
        // procedure need not be saved.
        if (s->edit != nullptr) SetWindowLong(s->edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ComboEditProc));
    }
    FitFace(hwnd, s);
}

}  // namespace

LRESULT ComboBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* s = GetState<ComboState>(hwnd);
    if (s == nullptr) {
        if (message == WM_NCCREATE) {
            SetState(hwnd, new ComboState);
            // The scroll bars asked for belong to the list, not to the box.
            const LONG_PTR style = GetWindowLong(hwnd, GWL_STYLE);
            SetWindowLong(hwnd, GWL_STYLE, style & ~LONG_PTR{WS_VSCROLL | WS_HSCROLL});
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    switch (message) {
    case WM_NCDESTROY:
        // Taken off the window before the delete, so that a message arriving during the default
        // handling finds no state rather than a dead one.
        SetState(hwnd, nullptr);
        delete s;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CREATE:
        OnCreate(hwnd, s, reinterpret_cast<const CREATESTRUCT*>(lParam));
        // Without a list the box cannot work, and -1 makes the creation fail.
        return s->list != nullptr ? 0 : -1;
    case WM_DESTROY:
        if (s->dropped) CloseUp(hwnd, s, false);
        // The list goes while the box's state is still there, because it may send WM_DELETEITEM
        // for its items and those are passed on through the box.
        if (s->list != nullptr) DestroyWindow(s->list);
        s->list = nullptr;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SIZE:
        // A new height given by the owner is the height with the list, as
        // at creation.
        if (!s->resizing && HIWORD(static_cast<DWORD>(lParam)) != FaceHeight(s)) {
            // A new height of 150 with a box of 22 sets dropHeight to 128, and FitFace then brings
            // the window back to 22.
            s->dropHeight = std::max(static_cast<int>(HIWORD(static_cast<DWORD>(lParam))) - FaceHeight(s), s->faceItemHeight + 2);
            FitFace(hwnd, s);
        }
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        // While the list is open the box asks for all keys, or a dialog would take Enter and
        // Escape for its own buttons.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        ToList(s, WM_SETFONT, wParam, 0);
        if (s->edit != nullptr) SendMessage(s->edit, WM_SETFONT, wParam, 0);
        // An owner-drawn box keeps the height its parent chose; the font does not decide it.
        if (!IsOwnerDraw(hwnd)) {
            MeasureFace(hwnd, s);
            FitFace(hwnd, s);
        }
        if (LOWORD(static_cast<DWORD>(lParam))) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_ENABLE:
        if (!wParam) CloseUp(hwnd, s, false);
        if (s->edit != nullptr) EnableWindow(s->edit, wParam != 0);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (hdc != nullptr) PaintFace(hwnd, hdc, s);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETFOCUS:
        if (s->edit != nullptr) {
            SetFocus(s->edit);  // tells us back through EN_SETFOCUS
            return 0;
        }
        s->focused = true;
        RedrawFace(hwnd);
        NotifyParent(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (s->edit != nullptr) return 0;  // the edit field had it, or has it now
        // The list closes before the parent hears of the lost focus, so CBN_CLOSEUP and
        // CBN_SELENDCANCEL come ahead of CBN_KILLFOCUS.
        CloseUp(hwnd, s, false);
        s->focused = false;
        RedrawFace(hwnd);
        NotifyParent(hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_CAPTURECHANGED:
        if (s->dropped && !s->closing && reinterpret_cast<HWND>(lParam) != hwnd) CloseUp(hwnd, s, false);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(hwnd, s, static_cast<UINT>(wParam));
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
            if (s->dropped)
                CloseUp(hwnd, s, true);
            else
                Drop(hwnd, s);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR: {
        const char key[2] = {static_cast<char>(wParam & 0xFF), '\0'};
        const auto byte = static_cast<unsigned char>(key[0]);
        // Control characters, the space and bytes from 0x80 up do not start a search, and neither
        // does a list without strings.
        if (!HasStrings(hwnd) || byte <= ' ' || byte >= 0x80) return 0;
        // The search begins after the present selection and wraps round, so typing the same letter
        // again steps through the items that start with it.
        const int found = static_cast<int>(
            ToList(s, LB_FINDSTRING, static_cast<WPARAM>(CurrentSelection(s)), reinterpret_cast<LPARAM>(key)));
        SelectByUser(hwnd, s, found);
        return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        OnMouse(hwnd, s, message, lParam);
        return 0;
    case WM_MOUSEWHEEL:
        // An open list scrolls and keeps its selection; on a closed box the wheel acts as the up
        // and down keys do.
        if (s->dropped) return ToList(s, WM_MOUSEWHEEL, wParam, lParam);
        SelectByUser(hwnd, s,
                     MovedSelection(s, static_cast<int16_t>(HIWORD(static_cast<DWORD>(wParam))) > 0 ? VK_UP : VK_DOWN,
                                    CurrentSelection(s)));
        return 0;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
        return ForwardItemMessage(hwnd, message, wParam, lParam);
    case WM_CTLCOLORLISTBOX: {
        HWND parent = GetParent(hwnd);
        // The parent gets the box's handle in place of the list's, as the list is a window it does
        // not know.
        return parent != nullptr ? SendMessage(parent, message, wParam, reinterpret_cast<LPARAM>(hwnd)) : 0;
    }
    case WM_COMMAND:
        // The list's own notifications are not passed on; the box tells its
        // parent itself.  The edit field's become the box's.
        if (s->edit != nullptr && reinterpret_cast<HWND>(lParam) == s->edit) {
            switch (HIWORD(static_cast<DWORD>(wParam))) {
            case EN_CHANGE:
                if (!s->settingEdit) NotifyParent(hwnd, CBN_EDITCHANGE);
                break;
            case EN_UPDATE:
                if (!s->settingEdit) NotifyParent(hwnd, CBN_EDITUPDATE);
                break;
            case EN_SETFOCUS:
                // Focus may pass between box and edit field without leaving the control; the flag
                // keeps CBN_SETFOCUS from being sent twice.
                if (!s->focused) {
                    s->focused = true;
                    NotifyParent(hwnd, CBN_SETFOCUS);
                }
                break;
            case EN_KILLFOCUS:
                // A move between the edit field and the box itself is no loss of focus and must
                // not close the list.
                if (GetFocus() != hwnd && GetFocus() != s->edit) {
                    CloseUp(hwnd, s, false);
                    s->focused = false;
                    NotifyParent(hwnd, CBN_KILLFOCUS);
                }
                break;
            default:
                break;
            }
        }
        return 0;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        if (s->edit != nullptr) return SendMessage(s->edit, message, wParam, lParam);
        if (message == WM_GETTEXTLENGTH) {
            const int selection = CurrentSelection(s);
            return selection >= 0 && HasStrings(hwnd) ? ToList(s, LB_GETTEXTLEN, static_cast<WPARAM>(selection)) : 0;
        }
        return CopySelectionText(hwnd, s, wParam, reinterpret_cast<char*>(lParam));
    case WM_SETTEXT: {
        if (s->edit != nullptr) return SendMessage(s->edit, message, wParam, lParam);
        // Starts at -1 to search from the first item and needs the whole text to match. Text that
        // no item has is refused and the selection stays.
        const LRESULT found = ToList(s, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam);
        if (found < 0) return CB_ERR;
        ToList(s, LB_SETCURSEL, static_cast<WPARAM>(found));
        RedrawFace(hwnd);
        return TRUE;
    }
    case CB_ADDSTRING:
        return ToList(s, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING:
        return ToList(s, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
        const LRESULT result = ToList(s, LB_DELETESTRING, wParam, lParam);
        RedrawFace(hwnd);
        return result;
    }
    case CB_RESETCONTENT:
        ToList(s, LB_RESETCONTENT);
        RedrawFace(hwnd);
        return CB_OKAY;
    case CB_GETCOUNT:
        return ToList(s, LB_GETCOUNT);
    case CB_GETCURSEL:
        return ToList(s, LB_GETCURSEL);
    case CB_SETCURSEL: {
        // A selection set by program updates the edit field and the picture but sends no
        // CBN_SELCHANGE, which is kept for the user's choices.
        const LRESULT result = ToList(s, LB_SETCURSEL, wParam);
        SyncEdit(s);
        RedrawFace(hwnd);
        return result;
    }
    case CB_SELECTSTRING: {
        const LRESULT result = ToList(s, LB_SELECTSTRING, wParam, lParam);
        SyncEdit(s);
        RedrawFace(hwnd);
        return result;
    }
    case CB_GETLBTEXT:
        return ToList(s, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return ToList(s, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING:
        return ToList(s, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
        return ToList(s, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETITEMDATA:
        return ToList(s, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA:
        return ToList(s, LB_SETITEMDATA, wParam, lParam);
    case CB_SETITEMHEIGHT:
        // WPARAM is unsigned, so the cast is needed to recognise -1, which stands for the closed
        // box. A height of 20 makes the box 26 high.
        if (static_cast<intptr_t>(wParam) < 0) {
            s->faceItemHeight = std::clamp(static_cast<int>(LOWORD(static_cast<DWORD>(lParam))), 1, 255);
            FitFace(hwnd, s);
            InvalidateRect(hwnd, nullptr, FALSE);
            return CB_OKAY;
        }
        return ToList(s, LB_SETITEMHEIGHT, wParam, lParam);
    case CB_GETITEMHEIGHT:
        if (static_cast<intptr_t>(wParam) < 0) return s->faceItemHeight;
        return ToList(s, LB_GETITEMHEIGHT, wParam, lParam);
    case CB_SHOWDROPDOWN:
        // Closing by program accepts the current selection, as F4 does, and so may send
        // CBN_SELCHANGE.
        if (wParam)
            Drop(hwnd, s);
        else
            CloseUp(hwnd, s, true);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s->dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
        // The rectangle is worked out on request, so it can be asked for while the list is closed.
        if (lParam == 0) return CB_ERR;
        *reinterpret_cast<RECT*>(lParam) = DropRect(hwnd, s);
        return TRUE;
    case CB_LIMITTEXT:
        if (s->edit == nullptr) return CB_ERR;  // a drop-down list has no edit field
        SendMessage(s->edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        if (s->edit == nullptr) return CB_ERR;
        return SendMessage(s->edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
        if (s->edit == nullptr) return CB_ERR;
        // Both ends are packed into lParam as 16-bit values and widened with their sign, so that
        // 0xFFFF arrives as -1: a low word of 0 and a high word of 0xFFFF select everything.
        return SendMessage(s->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)))),
                           static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam))));
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

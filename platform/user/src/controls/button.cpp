// BUTTON: push buttons, check boxes, radio buttons, group boxes and
// owner-drawn buttons.
//
// A click is a press and a release inside the button, by the left mouse
// button (captured while held, so leaving the button un-pushes it and
// coming back pushes it again) or by the space bar.  The state changes of
// the automatic styles happen before BN_CLICKED reaches the parent.
#include "control_procs.h"
#include "control_support.h"

#include <algorithm>

using namespace controls;

namespace {

// Per-window state that the window procedure looks up for each message. SetCheck is the one place
// that writes check, and it keeps BST_INDETERMINATE to the two three-state types, so the painting
// code can rely on that.
struct ButtonState {
    WPARAM check = BST_UNCHECKED;
    bool pushed = false;
    bool focused = false;
    // True from a press of the left button until the release, or until the capture or focus is
    // lost or the button is disabled. Moves and releases that arrive while it is false did not
    // start here and are ignored.
    bool mouseTracking = false;
    // Set by the first key-down of the space bar, so that auto-repeat does not push again, and
    // needed at key-up for the click to count.
    bool spaceDown = false;
    // Null until WM_SETFONT. FontOf then supplies the default font for painting, while WM_GETFONT
    // still answers null.
    HFONT font = nullptr;
};

// The type is a number in the low style bits, not a set of flags, so it must be masked and
// compared for equality. It is read afresh each time because BM_SETSTYLE can change it during the
// window's life.
DWORD ButtonType(HWND hwnd) { return Style(hwnd) & BS_TYPEMASK; }

bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsCheck(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsPush(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }

HFONT FontOf(const ButtonState* s) { return s->font != nullptr ? s->font : DefaultControlFont(); }

// Asks the parent to draw the button. The structure lives on this stack frame and SendMessage
// returns after the parent has handled it, so both the pointer and the DC are good for that one
// call.
void SendDrawItem(HWND hwnd, HDC hdc, const ButtonState* s, UINT action) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemID = 0;
    dis.itemAction = action;
    dis.itemState = (s->pushed ? ODS_SELECTED : 0) | (s->focused ? ODS_FOCUS : 0) |
                    (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED) | (s->check == BST_CHECKED ? ODS_CHECKED : 0);
    dis.hwndItem = hwnd;
    dis.hDC = hdc;
    GetClientRect(hwnd, &dis.rcItem);
    HWND parent = GetParent(hwnd);
    if (parent != nullptr) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void DrawCheckMark(HDC hdc, const RECT& box, COLORREF colour) {
    // A tick of two strokes, three pixels thick, inside the 13-pixel box.
    const int x = box.left + 3;
    const int y = box.top + 5;
    // With the box at 0,0 this gives x = 3 and y = 5: the falling stroke fills columns 3 to 5,
    // with tops at 5, 6 and 7.
    for (int i = 0; i < 3; ++i) FillSolid(hdc, RECT{x + i, y + i, x + i + 1, y + i + 3}, colour);
    // The rising stroke goes on from there in columns 6 to 9, with tops at 6, 5, 4 and 3, so the
    // whole mark covers pixels 3 to 9 both ways.
    for (int i = 0; i < 4; ++i) FillSolid(hdc, RECT{x + 3 + i, y + 1 - i, x + 4 + i, y + 4 - i}, colour);
}

// Ellipse outlines with the selected pen and fills with the selected brush, so each of the two
// circles needs its own pair, and the DC's former pair is kept to be put back at the end.
void DrawRadioCircle(HDC hdc, const RECT& box, bool checked, bool pushed) {
    HPEN shadowPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HBRUSH fill = CreateSolidBrush(GetSysColor(pushed ? COLOR_BTNFACE : COLOR_WINDOW));
    HPEN oldPen = SelectObject(hdc, shadowPen);
    HBRUSH oldBrush = SelectObject(hdc, fill);
    Ellipse(hdc, box.left, box.top, box.right, box.bottom);
    if (checked) {
        HBRUSH dot = CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));
        HPEN dotPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
        SelectObject(hdc, dot);
        SelectObject(hdc, dotPen);
        // An inset of 4 on each side leaves a dot 5 pixels across in the 13-pixel box.
        Ellipse(hdc, box.left + 4, box.top + 4, box.right - 4, box.bottom - 4);
        // The dot's brush and pen must leave the DC before they are deleted, since GDI objects may
        // not be deleted while selected.
        SelectObject(hdc, fill);
        SelectObject(hdc, shadowPen);
        DeleteObject(dot);
        DeleteObject(dotPen);
    }
    // The same rule holds here: the caller's pen and brush go back first, then the two made here
    // can be deleted.
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    DeleteObject(shadowPen);
    DeleteObject(fill);
}

// Measures the label with the flags it was drawn with and places the focus rectangle round the
// result. For a centred label 40 wide in a rectangle from 0 to 100, left is 30 and the focus
// rectangle runs from 28 to 72.
void DrawFocusAround(HDC hdc, HWND hwnd, const std::string& text, RECT textRect, UINT flags) {
    RECT measured = textRect;
    DrawLabel(hdc, text, &measured, flags | kLabelMeasure);
    const int w = measured.right - measured.left;
    const int h = measured.bottom - measured.top;
    int left = textRect.left;
    if (flags & kLabelCenter) left = textRect.left + (textRect.right - textRect.left - w) / 2;
    int top = textRect.top;
    if (flags & kLabelVCenter) top = textRect.top + (textRect.bottom - textRect.top - h) / 2;
    RECT focus{left - 2, top - 1, left + w + 2, top + h + 1};
    RECT client;
    GetClientRect(hwnd, &client);
    // A label that nearly fills the button would push the margins outside, so the rectangle is cut
    // to the client area.
    focus.left = std::max(focus.left, client.left);
    focus.top = std::max(focus.top, client.top);
    focus.right = std::min(focus.right, client.right);
    focus.bottom = std::min(focus.bottom, client.bottom);
    DrawFocusRect(hdc, &focus);
}

// Draws the whole button from the state and the style; nothing is kept between calls. The
// owner-drawn case returns before a font is selected, so there is nothing to restore on that path.
void PaintButton(HWND hwnd, HDC hdc, ButtonState* s) {
    const DWORD type = ButtonType(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    if (type == BS_OWNERDRAW) {
        SendDrawItem(hwnd, hdc, s, ODA_DRAWENTIRE);
        return;
    }
    HFONT oldFont = SelectObject(hdc, FontOf(s));
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    const std::string text = WindowText(hwnd);
    if (IsPush(type)) {
        HBRUSH brush = QueryControlColors(hwnd, hdc, WM_CTLCOLORBTN);
        FillRect(hdc, &client, brush);
        RECT face = client;
        // The outer black frame; the default button's is two pixels thick.
        const bool isDefault = type == BS_DEFPUSHBUTTON;
        Draw3dFrame(hdc, face, RGB(0, 0, 0), RGB(0, 0, 0));
        // Each frame takes one pixel off the face. For a 75 by 23 client the face becomes
        // 1,1,74,22, and a default button's second frame makes it 2,2,73,21.
        face = RECT{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
        if (isDefault) {
            Draw3dFrame(hdc, face, RGB(0, 0, 0), RGB(0, 0, 0));
            face = RECT{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
        }
        FillSolid(hdc, face, GetSysColor(COLOR_BTNFACE));
        DrawButtonEdge(hdc, face, s->pushed);
        RECT textRect{face.left + 2, face.top + 2, face.right - 2, face.bottom - 2};
        // A pushed button's label moves one pixel right and down with its size unchanged. The
        // focus rectangle is computed from the same textRect and so moves along.
        if (s->pushed) {
            textRect.left += 1;
            textRect.top += 1;
            textRect.right += 1;
            textRect.bottom += 1;
        }
        SetTextColor(hdc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        const UINT flags = kLabelCenter | kLabelVCenter;
        DrawLabel(hdc, text, &textRect, flags);
        if (s->focused) DrawFocusAround(hdc, hwnd, text, textRect, flags);
    } else if (type == BS_GROUPBOX) {
        // Only the frame and the caption: the controls of the group lie
        // inside, and filling would paint over them.
        HBRUSH brush = QueryControlColors(hwnd, hdc, WM_CTLCOLORSTATIC);
        // Depends on the font selected above; measuring before that would place the frame for
        // another font.
        const int lineHeight = LineHeight(hdc);
        // The top line runs through the middle of the caption: with a line height of 16 it lies 8
        // pixels below the top of the client area.
        RECT frame{client.left, client.top + lineHeight / 2, client.right, client.bottom};
        Draw3dFrame(hdc, frame, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        // A second frame one pixel further in, with the two colours swapped, makes the line look
        // engraved.
        Draw3dFrame(hdc, RECT{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1},
                    GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        if (!text.empty()) {
            RECT textRect{client.left + 8, client.top, client.right - 8, client.top + lineHeight};
            RECT measured = textRect;
            DrawLabel(hdc, text, &measured, kLabelMeasure);
            // The stretch of frame behind the caption is painted out, two pixels wider than the
            // text on each side but no further right than the caption's own limit, so that a long
            // caption leaves the corner standing.
            RECT gap{textRect.left - 2, textRect.top, std::min(textRect.right, measured.right + 2), textRect.bottom};
            FillRect(hdc, &gap, brush);
            if (!enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
            DrawLabel(hdc, text, &textRect, 0);
        }
    } else {
        // Check boxes and radio buttons: a 13-pixel box and the label beside it.
        HBRUSH brush = QueryControlColors(hwnd, hdc, WM_CTLCOLORSTATIC);
        FillRect(hdc, &client, brush);
        constexpr int kBox = 13;
        const bool leftText = (Style(hwnd) & BS_LEFTTEXT) != 0;
        // Centres the box vertically: in a client area 20 high the top is (20 - 13) / 2 = 3.
        const int boxTop = client.top + (client.bottom - client.top - kBox) / 2;
        RECT box{client.left, boxTop, client.left + kBox, boxTop + kBox};
        if (leftText) box = RECT{client.right - kBox, boxTop, client.right, boxTop + kBox};
        if (IsRadio(type)) {
            DrawRadioCircle(hdc, box, s->check != BST_UNCHECKED, s->pushed);
        } else {
            // A pushed box turns grey while held, which shows the press before the check itself
            // changes on release.
            const bool grey = s->pushed || s->check == BST_INDETERMINATE || !enabled;
            FillSolid(hdc, box, GetSysColor(grey ? COLOR_BTNFACE : COLOR_WINDOW));
            DrawSunkenEdge(hdc, box);
            // The indeterminate state uses the same tick as the checked one and differs by its
            // grey box and shadow colour.
            if (s->check != BST_UNCHECKED)
                DrawCheckMark(hdc, box,
                              GetSysColor(s->check == BST_INDETERMINATE || !enabled ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
        }
        // Four pixels separate box and label. In a client area 100 wide the label starts at 17, or
        // with BS_LEFTTEXT ends at 100 - 13 - 4 = 83.
        RECT textRect = leftText ? RECT{client.left, client.top, box.left - 4, client.bottom}
                                 : RECT{box.right + 4, client.top, client.right, client.bottom};
        if (!enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
        const UINT flags = kLabelVCenter | (leftText ? kLabelRight : kLabelLeft);
        DrawLabel(hdc, text, &textRect, flags);
        // Without a label there is nothing to put the focus rectangle around, so none is drawn.
        if (s->focused && !text.empty()) DrawFocusAround(hdc, hwnd, text, textRect, flags);
    }
    SelectObject(hdc, oldFont);
}

// Shows a change of the pushed or focus state: owner-drawn buttons get the
// matching draw request at once, the others repaint.
void Redraw(HWND hwnd, ButtonState* s, UINT ownerDrawAction) {
    if (ButtonType(hwnd) == BS_OWNERDRAW) {
        // A hidden button gets no draw request here; it is asked to draw in full through WM_PAINT
        // once it is shown.
        if (!IsWindowVisible(hwnd)) return;
        HDC hdc = GetDC(hwnd);
        if (hdc == nullptr) return;
        SendDrawItem(hwnd, hdc, s, ownerDrawAction);
        ReleaseDC(hwnd, hdc);
        return;
    }
    // No erasing is asked for, as PaintButton fills what it needs. UpdateWindow paints at once, so
    // a push is seen even if the release follows straight away.
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

// The comparison matters for mouse tracking, which calls this on each move: a redraw happens just
// when the pointer crosses the edge of the button.
void SetPushed(HWND hwnd, ButtonState* s, bool pushed) {
    if (s->pushed == pushed) return;
    s->pushed = pushed;
    Redraw(hwnd, s, ODA_SELECT);
}

// Shared by BM_SETCHECK and Click. Types without a check ignore the request.
void SetCheck(HWND hwnd, ButtonState* s, WPARAM check) {
    const DWORD type = ButtonType(hwnd);
    if (!IsCheck(type) && !IsRadio(type)) return;
    // Values that the type cannot show become a plain check: 2 sent to a BS_AUTOCHECKBOX is stored
    // as 1, while a BS_3STATE keeps it.
    if (check > BST_INDETERMINATE || (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE))
        check = BST_CHECKED;
    // A checked radio button is where Tab enters its group.
    if (IsRadio(type)) {
        // This comes before the test for an unchanged check on purpose: clearing a radio button
        // that is already clear still removes its WS_TABSTOP.
        const LONG_PTR style = GetWindowLong(hwnd, GWL_STYLE);
        SetWindowLong(hwnd, GWL_STYLE, check != BST_UNCHECKED ? (style | WS_TABSTOP) : (style & ~LONG_PTR{WS_TABSTOP}));
    }
    if (s->check == check) return;
    s->check = check;
    // The repaint is left pending here; Click forces it with UpdateWindow once the whole group has
    // been updated.
    InvalidateRect(hwnd, nullptr, FALSE);
}

// The other radio buttons of the group: the siblings between the WS_GROUP
// marks around this one.
void UncheckGroupSiblings(HWND hwnd) {
    // Goes back to the nearest sibling with WS_GROUP, or to the first sibling of all, and then
    // forward. With A (WS_GROUP), B, C and D (WS_GROUP), a click on C starts at A, clears A and B,
    // passes over C and stops at D.
    HWND first = hwnd;
    while (!(Style(first) & WS_GROUP)) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        if (previous == nullptr) break;
        first = previous;
    }
    for (HWND sibling = first; sibling != nullptr; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        // The first window normally carries WS_GROUP itself, so the mark ends the walk just from
        // the second window on.
        if (sibling != first && (Style(sibling) & WS_GROUP)) break;
        if (sibling == hwnd) continue;
        // The sibling is asked what it is, because a group may also hold labels and other
        // controls. Clearing by message lets each radio button update its own state, tab stop and
        // picture.
        if (SendMessage(sibling, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) SendMessage(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// The one path for clicks by mouse, space bar, arrow keys and BM_CLICK. The types without
// automatic behaviour change nothing themselves and leave the check to the parent.
void Click(HWND hwnd, ButtonState* s) {
    switch (ButtonType(hwnd)) {
    case BS_AUTOCHECKBOX:
        SetCheck(hwnd, s, s->check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED);
        break;
    case BS_AUTO3STATE:
        // Steps through unchecked (0), checked (1) and indeterminate (2), then back to 0.
        SetCheck(hwnd, s, (s->check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        SetCheck(hwnd, s, BST_CHECKED);
        UncheckGroupSiblings(hwnd);
        break;
    default:
        break;
    }
    // Paints the new check before the parent is told, since its handler may run for long or open a
    // dialog.
    UpdateWindow(hwnd);
    // This is the last step here, and the callers do not touch the state after Click either, so
    // the parent's handler may even destroy the button.
    NotifyParent(hwnd, BN_CLICKED);
}

void EndMouseTracking(HWND hwnd, ButtonState* s) {
    if (!s->mouseTracking) return;
    // Cleared before the release, because ReleaseCapture sends WM_CAPTURECHANGED at once and that
    // handler would otherwise treat the release as a lost capture.
    s->mouseTracking = false;
    if (GetCapture() == hwnd) ReleaseCapture();
}

// Tells the dialog how to treat the button. UncheckGroupSiblings relies on the radio flag too, and
// a group box answers as static text because it takes no input.
LRESULT GetDlgCode(HWND hwnd) {
    const DWORD type = ButtonType(hwnd);
    if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (type == BS_GROUPBOX) return DLGC_STATIC;
    if (IsCheck(type)) return DLGC_BUTTON | DLGC_WANTCHARS;
    return DLGC_BUTTON;
}

}  // namespace

// Without state for the window, messages get the default handling. The cases below may therefore
// use s freely.
LRESULT ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* s = StateForMessage<ButtonState>(hwnd, message);
    if (s == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCHITTEST:
        // Lets the mouse reach the controls that lie under the group box.
        if (ButtonType(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return GetDlgCode(hwnd);
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(static_cast<DWORD>(lParam))) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT: {
        // The default handling stores the text, so the repaint is asked for afterwards, when
        // WindowText can find the new one.
        const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return result;
    }
    case WM_ENABLE:
        if (!wParam) {
            // Disabling in the middle of a press drops it without a click. The fields are set
            // directly because one repaint below covers them all.
            EndMouseTracking(hwnd, s);
            s->pushed = false;
            s->spaceDown = false;
        }
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        // Claims the erasing as done. PaintButton fills the background itself, and a separate
        // erase would flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (hdc != nullptr) PaintButton(hwnd, hdc, s);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETFOCUS:
        s->focused = true;
        Redraw(hwnd, s, ODA_FOCUS);
        // Moving onto an automatic radio button with the arrow keys (the
        // dialog moves the focus within the group) chooses it; focus given
        // by a program or by Tab leaves the checks alone.
        if (ButtonType(hwnd) == BS_AUTORADIOBUTTON && s->check == BST_UNCHECKED && !s->mouseTracking &&
            (KeyDown(VK_UP) || KeyDown(VK_DOWN) || KeyDown(VK_LEFT) || KeyDown(VK_RIGHT)))
            Click(hwnd, s);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        // Losing the focus while space is held cancels the press: the later key-up finds spaceDown
        // false and makes no click.
        if (s->spaceDown) {
            s->spaceDown = false;
            s->pushed = false;
        }
        EndMouseTracking(hwnd, s);
        s->pushed = false;
        Redraw(hwnd, s, ODA_FOCUS);
        return 0;
    case WM_LBUTTONDBLCLK: {
        const DWORD type = ButtonType(hwnd);
        // These types report the double click and start no new press, so the release that follows
        // does nothing. For the others the second press counts as an ordinary one, and fast
        // clicking toggles a check box each time.
        if (IsRadio(type) || type == BS_OWNERDRAW) {
            NotifyParent(hwnd, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    }
    case WM_LBUTTONDOWN:
        if (ButtonType(hwnd) == BS_GROUPBOX) return 0;
        SetCapture(hwnd);
        // Set before SetFocus, because the WM_SETFOCUS handler looks at it to tell a mouse press
        // from an arrow key; otherwise the radio button could be chosen before the release.
        s->mouseTracking = true;
        if (GetFocus() != hwnd) SetFocus(hwnd);
        SetPushed(hwnd, s, true);
        return 0;
    case WM_MOUSEMOVE:
        if (s->mouseTracking) {
            RECT client;
            GetClientRect(hwnd, &client);
            SetPushed(hwnd, s, PointInRect(client, PointFromLParam(lParam)));
        }
        return 0;
    case WM_LBUTTONUP:
        if (s->mouseTracking) {
            RECT client;
            GetClientRect(hwnd, &client);
            // Decided by where the release happens, and worked out before the tracking ends. A
            // release outside un-pushes the button and makes no click.
            const bool inside = PointInRect(client, PointFromLParam(lParam));
            EndMouseTracking(hwnd, s);
            SetPushed(hwnd, s, false);
            if (inside) Click(hwnd, s);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture, so the release will not come here: the press is dropped
        // without a click.
        if (s->mouseTracking && reinterpret_cast<HWND>(lParam) != hwnd) {
            s->mouseTracking = false;
            SetPushed(hwnd, s, false);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && ButtonType(hwnd) != BS_GROUPBOX) {
            // Space is ignored during a mouse press, so the two ways of pressing cannot mix into
            // two clicks.
            if (!s->spaceDown && !s->mouseTracking) {
                s->spaceDown = true;
                SetPushed(hwnd, s, true);
            }
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_KEYUP:
        if (wParam == VK_SPACE && s->spaceDown) {
            s->spaceDown = false;
            SetPushed(hwnd, s, false);
            Click(hwnd, s);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR:
        if (wParam == ' ') return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case BM_GETCHECK:
        return static_cast<LRESULT>(s->check);
    case BM_SETCHECK:
        SetCheck(hwnd, s, wParam);
        return 0;
    case BM_GETSTATE:
        // The check uses the two low bits and the other states have bits of their own: a checked
        // button with the focus answers 1 | 8 = 9.
        return static_cast<LRESULT>(s->check) | (s->pushed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
        // Changes the look alone; no click follows, whatever the order of the calls.
        SetPushed(hwnd, s, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        // An owner-drawn button stays owner-drawn: the dialog marks and
        // unmarks the default button by style, which would otherwise turn
        // it into a plain push button.
        const LONG_PTR style = GetWindowLong(hwnd, GWL_STYLE);
        if ((static_cast<DWORD>(style) & BS_TYPEMASK) == BS_OWNERDRAW) return 0;
        // The low 16 bits hold the button's own styles and are replaced as a whole; the general
        // window styles above them, such as WS_TABSTOP, stay.
        const LONG_PTR newStyle = (style & ~LONG_PTR{0xFFFF}) | static_cast<LONG_PTR>(wParam & 0xFFFF);
        if (newStyle != style) {
            SetWindowLong(hwnd, GWL_STYLE, newStyle);
            if (LOWORD(static_cast<DWORD>(lParam))) {
                InvalidateRect(hwnd, nullptr, FALSE);
                UpdateWindow(hwnd);
            }
        }
        return 0;
    }
    case BM_CLICK:
        if (IsWindowEnabled(hwnd)) {
            // Shows a brief press before the click. An owner-drawn button gets a draw request for
            // each of the two changes.
            SetPushed(hwnd, s, true);
            SetPushed(hwnd, s, false);
            Click(hwnd, s);
        }
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

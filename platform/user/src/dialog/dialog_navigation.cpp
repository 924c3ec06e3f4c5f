// Keyboard navigation in dialogs: IsDialogMessage (Tab, arrows, Enter,
// Escape, mnemonics), the tab and group order, and the focus moves that
// keep the default-button look on the right push button.
#include "dialog/dialog_state.h"

#include <platform/kernel/strings.h>
#include <platform/user/user.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// IsDialogMessage takes a message from the loop, asks the control it is addressed to through
// WM_GETDLGCODE which keys it wants, and turns the others into focus moves, clicks or WM_COMMAND.
// What it does not use it dispatches itself. Focus moves go through SetDialogFocus, which then
// calls UpdateDefaultButtonLook; that function compares the focus with DialogState::lastFocus to
// skip needless work. Tab, group and mnemonic searches share one order, the sibling order of the
// dialog's direct children.
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

// A copy of the child list, so messages sent while a caller walks it cannot disturb the walk.
std::vector<HWND> ControlsOf(HWND dialog) {
    std::vector<HWND> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        controls.push_back(child);
    return controls;
}

// Looks at the control's own style bit, so controls count before the dialog is shown; the first
// focus is chosen at that stage.
bool Usable(HWND control) { return (StyleOf(control) & WS_VISIBLE) != 0 && IsWindowEnabled(control); }

// With a message the control can claim that particular key; with null it describes itself in
// general.
LRESULT DialogCode(HWND control, MSG* msg) {
    return SendMessage(control, WM_GETDLGCODE, msg != nullptr ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

bool IsPushButton(LRESULT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// The direct child of dialog that holds hwnd (a control may have children
// of its own, such as the edit field of a combo box).
HWND ControlHolding(HWND dialog, HWND hwnd) {
    while (hwnd != nullptr && GetParent(hwnd) != dialog) {
        // The climb ends at a window that is not a child. The dialog itself and windows outside it
        // therefore give null.
        if ((StyleOf(hwnd) & WS_CHILD) == 0) return nullptr;
        hwnd = GetParent(hwnd);
    }
    return hwnd;
}

int DefaultButtonId(HWND dialog) {
    const LRESULT answer = SendMessage(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(static_cast<DWORD>(answer)) == DC_HASDEFID) return LOWORD(static_cast<DWORD>(answer));
    return 0;
}

void SetButtonLook(HWND button, bool asDefault) {
    const DWORD type = StyleOf(button) & BS_TYPEMASK;
    const DWORD wanted = asDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // Skipping an unchanged style avoids a needless repaint, which the TRUE asks for.
    if (type != wanted) SendMessage(button, BM_SETSTYLE, wanted, TRUE);
}

// The text's mnemonic letter, upper-cased, or 0.
char MnemonicOfWindow(HWND hwnd) {
    char text[256];
    const int length = GetWindowText(hwnd, text, static_cast<int>(sizeof text));
    // Stops one short of the end, so a trailing "&" is no mnemonic. "&&" is a literal ampersand
    // and is skipped as a pair: "A && &B" gives 'B'.
    for (int i = 0; i + 1 < length; ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

bool IsClass(HWND control, const char* className) {
    char name[32];
    GetClassName(control, name, static_cast<int>(sizeof name));
    return lstrcmpi(name, className) == 0;
}

bool IsLabel(HWND control, LRESULT code) {
    if ((code & DLGC_STATIC) != 0 || IsClass(control, "STATIC")) return true;
    // A group box is a button by class but serves as a caption, so its mnemonic passes on to the
    // control after it.
    return IsClass(control, "BUTTON") && (StyleOf(control) & BS_TYPEMASK) == BS_GROUPBOX;
}

// A static text drawn without "&" prefixes has no mnemonic.
bool HasNoPrefix(HWND control) {
    return IsClass(control, "STATIC") && (StyleOf(control) & SS_NOPREFIX) != 0;
}

// The control a label hands its mnemonic to: the next usable control after
// it in the dialog's order that is not a label itself.
HWND ControlAfterLabel(HWND dialog, HWND label) {
    const std::vector<HWND> controls = ControlsOf(dialog);
    bool after = false;
    for (HWND control : controls) {
        if (control == label) {
            after = true;
            continue;
        }
        if (!after || !Usable(control)) continue;
        if (!IsLabel(control, DialogCode(control, nullptr))) return control;
    }
    return nullptr;
}

void ActivateControl(HWND dialog, HWND control) {
    const LRESULT code = DialogCode(control, nullptr);
    if (IsLabel(control, code)) {
        HWND next = ControlAfterLabel(dialog, control);
        if (next == nullptr) return;
        control = next;
    }
    // Asked again because control may now be the one after the label.
    const LRESULT targetCode = DialogCode(control, nullptr);
    if ((targetCode & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON)) != 0) {
        // A push button is clicked without being given the focus here; check boxes and radio
        // buttons receive it first.
        if (!IsPushButton(targetCode)) SetDialogFocus(dialog, control);
        SendMessage(control, BM_CLICK, 0, 0);
        return;
    }
    SetDialogFocus(dialog, control);
}

// Finds the control whose mnemonic is letter, searching from after the
// focused one and wrapping around.
bool HandleMnemonic(HWND dialog, HWND focus, char letter) {
    const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (wanted == 0) return false;
    const std::vector<HWND> controls = ControlsOf(dialog);
    if (controls.empty()) return false;
    size_t start = 0;
    HWND focusControl = ControlHolding(dialog, focus);
    for (size_t i = 0; i < controls.size(); ++i) {
        // With the focus on index 2 of 5 the order is 3, 4, 0, 1, 2, so the focused control is
        // tried last. Without a focused control the search starts at 0.
        if (controls[i] == focusControl) start = i + 1;
    }
    for (size_t n = 0; n < controls.size(); ++n) {
        HWND control = controls[(start + n) % controls.size()];
        if ((StyleOf(control) & WS_VISIBLE) == 0) continue;
        const LRESULT code = DialogCode(control, nullptr);
        // A disabled label still counts, since the control it leads to may be usable.
        if (!IsLabel(control, code) && !IsWindowEnabled(control)) continue;
        if (HasNoPrefix(control) || MnemonicOfWindow(control) != wanted) continue;
        ActivateControl(dialog, control);
        // The key counts as used even when a label finds no control to pass it to.
        return true;
    }
    return false;
}

void SendButtonCommand(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    // A missing button does not stop the command, so Enter and Escape also work in dialogs without
    // OK or Cancel buttons.
    if (button != nullptr && !IsWindowEnabled(button)) return;  // a disabled button does not answer
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void Dispatch(MSG* msg) {
    TranslateMessage(msg);
    DispatchMessage(msg);
}

}  // namespace

HWND FirstDialogTabItem(HWND dialog) {
    for (HWND control : ControlsOf(dialog)) {
        if ((StyleOf(control) & WS_TABSTOP) != 0 && Usable(control)) return control;
    }
    return nullptr;
}

// Gives the default look to the focused push button, or, when the focus is on another kind of
// control, to the button with the default id. The force argument is for callers that changed
// something other than the focus, such as the default id.
void UpdateDefaultButtonLook(HWND dialog, bool force) {
    DialogState* state = FindDialogState(dialog);
    HWND focus = ControlHolding(dialog, GetFocus());
    if (state != nullptr) {
        if (state->lastFocus == focus && !force) return;
        // Recorded even when the focus is null, so its return to the same control counts as a
        // change.
        state->lastFocus = focus;
    }
    const bool focusIsPush = focus != nullptr && IsPushButton(DialogCode(focus, nullptr));
    if (focus == nullptr && !force) return;  // focus elsewhere: leave the look as it is
    const int defaultId = DefaultButtonId(dialog);
    for (HWND control : ControlsOf(dialog)) {
        if (!IsPushButton(DialogCode(control, nullptr))) continue;
        const bool isDefault = focusIsPush ? control == focus : GetDlgCtrlID(control) == defaultId;
        SetButtonLook(control, isDefault);
    }
}

void SetDialogFocus(HWND dialog, HWND control) {
    if (control == nullptr) return;
    SetFocus(control);
    // Entering a single-line edit field selects its whole text, so typing replaces it; multi-line
    // fields keep their selection.
    if ((DialogCode(control, nullptr) & DLGC_HASSETSEL) != 0 && (StyleOf(control) & ES_MULTILINE) == 0) {
        SendMessage(control, EM_SETSEL, 0, -1);
    }
    UpdateDefaultButtonLook(dialog);
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> controls = ControlsOf(dialog);
    if (controls.empty()) return nullptr;
    const auto count = static_cast<int>(controls.size());
    // Starting points for a control not found in the dialog: forwards the first step reaches index
    // 0, backwards it reaches the last index.
    int at = previous ? 0 : -1;
    HWND holder = ControlHolding(dialog, control);
    for (int i = 0; i < count; ++i) {
        if (controls[static_cast<size_t>(i)] == holder) at = i;
    }
    const int step = previous ? -1 : 1;
    for (int n = 1; n <= count; ++n) {
        // The remainder of a negative number is negative in C++, so count is added back: from 0
        // backwards among 5, -1 becomes 4. The last round comes back to the start, so a lone tab
        // stop finds itself.
        HWND candidate = controls[static_cast<size_t>(((at + step * n) % count + count) % count)];
        if ((StyleOf(candidate) & WS_TABSTOP) != 0 && Usable(candidate)) return candidate;
    }
    return holder;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> controls = ControlsOf(dialog);
    HWND holder = ControlHolding(dialog, control);
    int at = -1;
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i] == holder) at = static_cast<int>(i);
    }
    if (at < 0) return FirstDialogTabItem(dialog);
    // The group runs from the nearest WS_GROUP at or before the control up
    // to the next WS_GROUP.
    int first = at;
    while (first > 0 && (StyleOf(controls[static_cast<size_t>(first)]) & WS_GROUP) == 0) --first;
    // The control's own WS_GROUP starts its group and must not end it, so the test begins with the
    // control after it.
    int last = at;
    while (last + 1 < static_cast<int>(controls.size()) &&
           (StyleOf(controls[static_cast<size_t>(last + 1)]) & WS_GROUP) == 0) {
        ++last;
    }
    const int size = last - first + 1;
    const int step = previous ? -1 : 1;
    for (int n = 1; n <= size; ++n) {
        // Wraps within the group: for indexes 3 to 6, going back from 3 gives offset -1, then 3,
        // and so index 6.
        const int index = first + (((at - first) + step * n) % size + size) % size;
        HWND candidate = controls[static_cast<size_t>(index)];
        if (Usable(candidate)) return candidate;
    }
    return holder;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (msg == nullptr || dialog == nullptr || !IsWindow(dialog)) return FALSE;
    // FALSE leaves messages for other windows to the caller's own dispatching.
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    // The focus may have moved by a mouse click or a direct SetFocus, without passing through
    // SetDialogFocus.
    UpdateDefaultButtonLook(dialog);

    // Keyboard messages are addressed to the focused window, so the target stands for the focus.
    HWND focus = msg->hwnd;
    switch (msg->message) {
    case WM_KEYDOWN: {
        const LRESULT code = DialogCode(focus, msg);
        if ((code & DLGC_WANTMESSAGE) != 0) break;
        const auto key = static_cast<UINT>(msg->wParam);
        switch (key) {
        case VK_TAB:
            // This leaves just the inner switch; the key then reaches Dispatch below and the
            // control receives it.
            if ((code & DLGC_WANTTAB) != 0) break;
            SetDialogFocus(dialog, GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0));
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if ((code & DLGC_WANTARROWS) != 0) break;
            HWND next = GetNextDlgGroupItem(dialog, focus, key == VK_LEFT || key == VK_UP);
            // With nowhere to go the arrow key is still used up.
            if (next == nullptr || next == ControlHolding(dialog, focus)) return TRUE;
            SetDialogFocus(dialog, next);
            // Arrowing onto an automatic radio button checks it (unless the
            // button did so itself on getting the focus).
            if ((StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
                (DialogCode(next, nullptr) & DLGC_RADIOBUTTON) != 0 &&
                SendMessage(next, BM_GETCHECK, 0, 0) == BST_UNCHECKED) {
                // A click rather than BM_SETCHECK, so the dialog is also notified with BN_CLICKED.
                SendMessage(next, BM_CLICK, 0, 0);
            }
            return TRUE;
        }
        case VK_RETURN: {
            HWND holder = ControlHolding(dialog, focus);
            int id = 0;
            // The focused push button wins, then the default id, then IDOK.
            if (holder != nullptr && IsPushButton(DialogCode(holder, nullptr))) id = GetDlgCtrlID(holder);
            if (id == 0) id = DefaultButtonId(dialog);
            if (id == 0) id = IDOK;
            SendButtonCommand(dialog, id);
            return TRUE;
        }
        case VK_ESCAPE:
            SendButtonCommand(dialog, IDCANCEL);
            return TRUE;
        default:
            break;
        }
        break;
    }
    case WM_CHAR: {
        const LRESULT code = DialogCode(focus, msg);
        if ((code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) != 0) break;
        const auto c = static_cast<char>(msg->wParam);
        if (c == '\t' || c == '\r' || c == '\x1b') return TRUE;  // done as keys already
        // Plain letters work as mnemonics where the control does not want characters. Space is
        // left out, so it reaches the control.
        if (static_cast<unsigned char>(c) > ' ' && HandleMnemonic(dialog, focus, c)) return TRUE;
        break;
    }
    case WM_SYSCHAR:
        // With Alt held the control is not asked first, so mnemonics work from edit fields too.
        if (HandleMnemonic(dialog, focus, static_cast<char>(msg->wParam))) return TRUE;
        break;
    default:
        break;
    }
    Dispatch(msg);
    // TRUE also covers messages dispatched here, so the caller must not dispatch them a second
    // time.
    return TRUE;
}

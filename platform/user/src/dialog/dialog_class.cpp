// The dialog window class and its default procedure.  The dialog's own
// procedure sees each message first; what it leaves (answers FALSE to)
// gets the dialog manager's default handling here.
#include "dialog/dialog_class.h"

#include "dialog/dialog_state.h"

#include <platform/user/user.h>

namespace {

// Messages to a dialog enter through DefDlgProc, which offers each to the procedure stored in
// DWL_DLGPROC and hands what is refused to DefaultDialogHandling, whose leftovers go to
// DefWindowProc. The two share the window's DialogState, which holds the saved focus, default
// button id and font until WM_NCDESTROY deletes it. Focus is saved when the dialog is deactivated
// or hidden and restored when it is activated or focused. RegisterDialogClass must have run before
// a dialog window can be created.
bool IsCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

// The saved handle may have been destroyed, disabled or hidden since it was stored. Testing the
// control's own WS_VISIBLE bit lets it count even while the dialog itself is hidden.
bool IsUsableChild(HWND dialog, HWND control) {
    return control != nullptr && IsWindow(control) && IsChild(dialog, control) && IsWindowEnabled(control) &&
           (static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)) & WS_VISIBLE) != 0;
}

// Focus outside the dialog leaves the earlier savedFocus standing.
void SaveFocus(HWND dialog, DialogState* state) {
    HWND focus = GetFocus();
    if (state != nullptr && focus != nullptr && IsChild(dialog, focus)) state->savedFocus = focus;
}

void RestoreFocus(HWND dialog, DialogState* state) {
    HWND target = state != nullptr && IsUsableChild(dialog, state->savedFocus) ? state->savedFocus
                                                                               : FirstDialogTabItem(dialog);
    if (target != nullptr) SetDialogFocus(dialog, target);
}

// What a dialog answers for messages its procedure did not take.
LRESULT DefaultDialogHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null for messages that arrive while the window is still being created, so the cases that use
    // it test for it.
    DialogState* state = FindDialogState(dialog);
    switch (message) {
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        // Sent to the dialog itself, so its procedure gets the chance to choose the brush before
        // the default does.
        auto brush = reinterpret_cast<HBRUSH>(SendMessage(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
        if (brush == nullptr) brush = DialogBackgroundBrush();
        RECT client{};
        GetClientRect(dialog, &client);
        FillRect(dc, &client, brush);
        return 1;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORMSGBOX: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, DialogTextColour());
        SetBkColor(dc, DialogBackgroundColour());
        return reinterpret_cast<LRESULT>(DialogBackgroundBrush());
    }
    case WM_CLOSE: {
        // Closing is Cancel, unless the Cancel button is disabled.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        // Only a disabled Cancel button refuses; with no such button the command still goes out,
        // with a null handle.
        if (cancel != nullptr && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        // Posted, so WM_CLOSE is finished before the procedure acts on it. Returning 0 keeps
        // DefWindowProc from destroying the window.
        PostMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDCANCEL), BN_CLICKED),
                    reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_COMMAND:
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(static_cast<DWORD>(wParam)) == WA_INACTIVE) SaveFocus(dialog, state);
        else RestoreFocus(dialog, state);
        return 0;
    case WM_SETFOCUS:
        RestoreFocus(dialog, state);
        return 0;
    case WM_SHOWWINDOW:
        if (wParam == FALSE) SaveFocus(dialog, state);
        break;
    case DM_GETDEFID:
        // Id 0 stands for no default button; the answer then lacks DC_HASDEFID, which
        // DefaultButtonId reads as none.
        if (state == nullptr || state->defaultId == 0) return 0;
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(state->defaultId), DC_HASDEFID));
    case DM_SETDEFID:
        if (state == nullptr) return FALSE;
        state->defaultId = static_cast<int>(wParam);
        // Forced, because the focus has not moved and the update would otherwise return early.
        UpdateDefaultButtonLook(dialog, true);
        return TRUE;
    case WM_NEXTDLGCTL: {
        // A nonzero low word of lParam means wParam is the control's handle; otherwise wParam is a
        // direction, nonzero for backwards.
        HWND target = LOWORD(static_cast<DWORD>(lParam)) != 0
                          ? reinterpret_cast<HWND>(wParam)
                          : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0 ? TRUE : FALSE);
        if (target != nullptr && IsChild(dialog, target)) SetDialogFocus(dialog, target);
        return 0;
    }
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state != nullptr ? state->font : nullptr);
    case WM_NCDESTROY:
        // The state pointer must not be used after this; DefWindowProc still gets the message.
        DeleteDialogState(dialog);
        break;
    default:
        break;
    }
    return DefWindowProc(dialog, message, wParam, lParam);
}

}  // namespace

void RegisterDialogClass() {
    WNDCLASS existing;
    if (GetClassInfo(nullptr, kDialogClass, &existing)) return;
    WNDCLASS wc;
    wc.style = CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = DefDlgProc;
    // Room for DWL_DLGPROC and DWL_MSGRESULT, which DefDlgProc reads and writes.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kDialogClass;
    RegisterClass(&wc);
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // The procedure lives in DWL_DLGPROC, so that it can be exchanged.
    const auto proc = FindDialogState(dialog) != nullptr
                          ? reinterpret_cast<DLGPROC>(GetWindowLong(dialog, DWL_DLGPROC))
                          : nullptr;
    if (proc != nullptr) {
        // Cleared so that an earlier message's result is not returned for this one. A message sent
        // to the dialog from inside the procedure clears it too, so a result must be set after
        // such calls.
        SetWindowLong(dialog, DWL_MSGRESULT, 0);
        const BOOL handled = proc(dialog, message, wParam, lParam);
        if (handled) {
            switch (message) {
            case WM_INITDIALOG:
            case WM_VKEYTOITEM:
            case WM_CHARTOITEM:
            case WM_COMPAREITEM:
                // These messages give their answer in the return value itself, not in
                // DWL_MSGRESULT.
                return handled;
            default:
                break;
            }
            // The procedure may have destroyed the dialog, and its extra bytes with it.
            const LRESULT answer = IsWindow(dialog) ? GetWindowLong(dialog, DWL_MSGRESULT) : 0;
            // A brush does not fit the procedure's BOOL: procedures that
            // colour controls put it in DWL_MSGRESULT; without one the
            // dialog colours apply.
            if (!IsCtlColor(message) || answer != 0) return answer;
        }
        if (!IsWindow(dialog)) return 0;
    }
    return DefaultDialogHandling(dialog, message, wParam, lParam);
}

// Making dialogs from templates (modeless and modal), the modal loop and
// EndDialog.  Template units are converted with the base units of the
// dialog's font: x by a quarter of the average character width, y by an
// eighth of the character height.
#include "controls/standard_controls.h"
#include "dialog/dialog_class.h"
#include "dialog/dialog_state.h"

#include <platform/user/user.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr WPARAM kMsgfDialogBox = 0;  // WM_ENTERIDLE: idle inside a dialog

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

HWND TopLevelOf(HWND hwnd) {
    while (hwnd != nullptr && (StyleOf(hwnd) & WS_CHILD) != 0) hwnd = GetParent(hwnd);
    return hwnd;
}

// Average width of the letters (rounded) and the height of the font: the
// base units of dialogs with a named font.
void MeasureBaseUnits(HFONT font, int* x, int* y) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    HDC dc = CreateCompatibleDC(nullptr);
    auto old = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint(dc, kLetters, 52, &extent);
    TEXTMETRIC metrics;
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, old);
    DeleteDC(dc);
    // A face that cannot be loaded measures nothing: keep the defaults then,
    // rather than collapse the dialog.
    if (extent.cx <= 0 || metrics.tmHeight <= 0) return;
    *x = std::max(1, static_cast<int>((extent.cx / 26 + 1) / 2));
    *y = metrics.tmHeight;
}

void SystemBaseUnits(int* x, int* y) {
    const LONG units = GetDialogBaseUnits();
    if (LOWORD(static_cast<DWORD>(units)) != 0 && HIWORD(static_cast<DWORD>(units)) != 0) {
        *x = LOWORD(static_cast<DWORD>(units));
        *y = HIWORD(static_cast<DWORD>(units));
        return;
    }
    MeasureBaseUnits(GetStockFont(SYSTEM_FONT), x, y);
}

HFONT CreateTemplateFont(const DialogTemplate& dialog) {
    LOGFONT logFont;
    const int points = dialog.pointSize != 0 ? dialog.pointSize : 8;
    logFont.lfHeight = -(points * 96 + 36) / 72;  // a 96-dpi screen
    logFont.lfWeight = FW_NORMAL;
    std::strncpy(logFont.lfFaceName, dialog.fontName, LF_FACESIZE - 1);
    return CreateFontIndirect(&logFont);
}

int ToPixelsX(int units, const DialogState& state) { return units * state.baseUnitX / 4; }
int ToPixelsY(int units, const DialogState& state) { return units * state.baseUnitY / 8; }

// The window rectangle of the dialog in screen (or, for a child dialog,
// parent client) coordinates.
RECT PlaceDialog(const DialogTemplate& dialog, const DialogState& state, DWORD style, DWORD exStyle, HWND owner) {
    RECT rect{0, 0, ToPixelsX(dialog.cx, state), ToPixelsY(dialog.cy, state)};
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    const LONG width = rect.right - rect.left;
    const LONG height = rect.bottom - rect.top;
    POINT at{ToPixelsX(dialog.x, state), ToPixelsY(dialog.y, state)};
    const bool child = (style & WS_CHILD) != 0;
    if ((dialog.style & DS_CENTER) != 0) {
        RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (owner != nullptr && !child) GetWindowRect(owner, &area);
        if (child) GetClientRect(owner, &area);
        at = POINT{area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2};
    } else if (owner != nullptr && !child && (dialog.style & DS_ABSALIGN) == 0) {
        ClientToScreen(owner, &at);  // template positions count from the owner's client area
    }
    if (!child) {
        // Kept on the screen.
        const LONG screenWidth = GetSystemMetrics(SM_CXSCREEN);
        const LONG screenHeight = GetSystemMetrics(SM_CYSCREEN);
        if (screenWidth > 0) at.x = std::max<LONG>(0, std::min(at.x, screenWidth - width));
        if (screenHeight > 0) at.y = std::max<LONG>(0, std::min(at.y, screenHeight - height));
    }
    return RECT{at.x, at.y, at.x + width, at.y + height};
}

bool IsDefPushButton(const DialogItemTemplate& item) {
    return item.className != nullptr && std::strcmp(item.className, "BUTTON") == 0 &&
           (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

HWND CreateDialogWindow(HINSTANCE instance, const DialogTemplate* dialog, HWND owner, DLGPROC proc, LPARAM param,
                        bool modal) {
    if (dialog == nullptr) return nullptr;
    // Dialogs are made of the standard controls: a strong reference here
    // also links them into every program that shows a dialog.
    RegisterStandardControls();
    RegisterDialogClass();

    DialogState metrics;
    HFONT font = GetStockFont(SYSTEM_FONT);
    bool ownsFont = false;
    if (dialog->fontName != nullptr && dialog->fontName[0] != '\0') {
        if (HFONT named = CreateTemplateFont(*dialog); named != nullptr) {
            font = named;
            ownsFont = true;
        }
    }
    if (ownsFont) MeasureBaseUnits(font, &metrics.baseUnitX, &metrics.baseUnitY);
    else SystemBaseUnits(&metrics.baseUnitX, &metrics.baseUnitY);

    DWORD style = dialog->style & ~WS_VISIBLE;
    DWORD exStyle = dialog->exStyle;
    if ((dialog->style & DS_MODALFRAME) != 0) {
        exStyle |= WS_EX_DLGMODALFRAME;
        if ((style & WS_CAPTION) == 0) style |= WS_DLGFRAME;
    }
    const RECT place = PlaceDialog(*dialog, metrics, style, exStyle, owner);
    HWND hwnd = CreateWindowEx(exStyle, kDialogClass, dialog->caption != nullptr ? dialog->caption : "", style,
                               place.left, place.top, place.right - place.left, place.bottom - place.top, owner,
                               nullptr, instance, nullptr);
    if (hwnd == nullptr) {
        if (ownsFont) DeleteObject(font);
        return nullptr;
    }
    DialogState& state = CreateDialogState(hwnd);
    state.font = font;
    state.ownsFont = ownsFont;
    state.baseUnitX = metrics.baseUnitX;
    state.baseUnitY = metrics.baseUnitY;
    state.modal = modal;
    SetWindowLong(hwnd, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(proc));

    int defaultId = 0;
    for (const DialogItemTemplate& item : dialog->items) {
        const DWORD itemStyle = (item.style | WS_CHILD) & ~WS_POPUP;
        HWND control = CreateWindowEx(item.exStyle, item.className != nullptr ? item.className : "STATIC",
                                      item.text != nullptr ? item.text : "", itemStyle,
                                      ToPixelsX(item.x, metrics), ToPixelsY(item.y, metrics),
                                      ToPixelsX(item.cx, metrics), ToPixelsY(item.cy, metrics), hwnd,
                                      ControlId(item.id), instance, nullptr);
        if (control == nullptr) continue;  // an unknown class leaves a gap, not a failed dialog
        SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (defaultId == 0 && IsDefPushButton(item)) defaultId = item.id;
    }
    if (DialogState* live = FindDialogState(hwnd); live != nullptr) live->defaultId = defaultId;

    HWND first = FirstDialogTabItem(hwnd);
    const LRESULT setFocus = SendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(hwnd)) return nullptr;
    if (DialogState* live = FindDialogState(hwnd); live != nullptr) {
        HWND focus = GetFocus();
        // Answering FALSE means the procedure placed the focus (or chose
        // the control to get it) itself.
        if (setFocus != 0) live->savedFocus = first;
        else if (focus != nullptr && IsChild(hwnd, focus)) live->savedFocus = focus;
    }
    return hwnd;
}

void ShowAndFocus(HWND dialog) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    DialogState* state = FindDialogState(dialog);
    if (state == nullptr) return;
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(dialog, focus) && state->savedFocus == nullptr) {
        UpdateDefaultButtonLook(dialog, true);
        return;
    }
    HWND target = state->savedFocus != nullptr && IsWindow(state->savedFocus) ? state->savedFocus
                                                                              : FirstDialogTabItem(dialog);
    if (target != nullptr) SetDialogFocus(dialog, target);
    UpdateDefaultButtonLook(dialog, true);
}

// Runs the dialog's messages until EndDialog; -1 when the dialog vanished
// or nothing can ever arrive.
int RunModalLoop(HWND dialog, HWND owner, bool idleMessages) {
    bool idleSent = false;
    for (;;) {
        DialogState* state = FindDialogState(dialog);
        if (state == nullptr || !IsWindow(dialog)) return -1;
        if (state->ended) return state->result;
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (idleMessages && !idleSent && owner != nullptr) {
                idleSent = true;
                SendMessage(owner, WM_ENTERIDLE, kMsgfDialogBox, reinterpret_cast<LPARAM>(dialog));
                continue;
            }
            if (!WaitMessage()) return -1;
            continue;
        }
        idleSent = false;
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return -1;
        }
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

}  // namespace

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* dialog, HWND owner, DLGPROC proc,
                               LPARAM param) {
    if (dialog == nullptr) return nullptr;
    HWND parent = (dialog->style & WS_CHILD) != 0 ? owner : TopLevelOf(owner);
    HWND hwnd = CreateDialogWindow(instance, dialog, parent, proc, param, false);
    if (hwnd != nullptr && (dialog->style & WS_VISIBLE) != 0) ShowAndFocus(hwnd);
    return hwnd;
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    return CreateDialogIndirectParam(instance, FindDialogResource(name), owner, proc, param);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
    return CreateDialogParam(instance, name, owner, proc, 0);
}

int DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* dialog, HWND owner, DLGPROC proc,
                           LPARAM param) {
    if (dialog == nullptr) return -1;
    HWND ownerTop = TopLevelOf(owner);
    HWND hwnd = CreateDialogWindow(instance, dialog, ownerTop, proc, param, true);
    if (hwnd == nullptr) return -1;
    const bool disableOwner = ownerTop != nullptr && IsWindowEnabled(ownerTop);
    if (disableOwner) EnableWindow(ownerTop, FALSE);
    if (DialogState* state = FindDialogState(hwnd); state != nullptr && !state->ended) ShowAndFocus(hwnd);
    const int result = RunModalLoop(hwnd, ownerTop, (dialog->style & DS_NOIDLEMSG) == 0);
    // The owner comes back before the dialog goes, so activation returns to it.
    if (disableOwner && IsWindow(ownerTop)) EnableWindow(ownerTop, TRUE);
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    if (ownerTop != nullptr && IsWindow(ownerTop)) SetActiveWindow(ownerTop);
    return result;
}

int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    return DialogBoxIndirectParam(instance, FindDialogResource(name), owner, proc, param);
}

int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
    return DialogBoxParam(instance, name, owner, proc, 0);
}

BOOL EndDialog(HWND dialog, int result) {
    DialogState* state = FindDialogState(dialog);
    if (state == nullptr) return FALSE;
    state->ended = true;
    state->result = result;
    // A modal dialog goes when its loop sees the flag; a modeless one has
    // no loop, so it is hidden at once and its owner destroys it.
    if (!state->modal) ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    if (rect == nullptr) return FALSE;
    DialogState* state = FindDialogState(dialog);
    if (state == nullptr) return FALSE;
    rect->left = ToPixelsX(rect->left, *state);
    rect->right = ToPixelsX(rect->right, *state);
    rect->top = ToPixelsY(rect->top, *state);
    rect->bottom = ToPixelsY(rect->bottom, *state);
    return TRUE;
}

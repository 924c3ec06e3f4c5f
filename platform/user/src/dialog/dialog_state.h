// What the dialog manager keeps per dialog window beyond its extra bytes
// (the procedure lives in DWL_DLGPROC): the font and its base units, the
// modal loop's end state, the default button and the control that had the
// focus.
#ifndef PLATFORM_USER_DIALOG_DIALOG_STATE_H
#define PLATFORM_USER_DIALOG_DIALOG_STATE_H

#include <platform/user/user_defs.h>

struct DialogState {
    HFONT font = nullptr;      // what the controls were given
    bool ownsFont = false;     // a named font made for this dialog
    int baseUnitX = 8;         // average character width
    int baseUnitY = 16;        // character height
    bool modal = false;
    bool ended = false;
    int result = 0;
    int defaultId = 0;         // 0: none set (Enter answers IDOK)
    HWND savedFocus = nullptr; // restored on activation
    HWND lastFocus = nullptr;  // where the default-button look was last decided
};

// Null for windows that are not dialogs made by the dialog manager.
DialogState* FindDialogState(HWND dialog);
DialogState& CreateDialogState(HWND dialog);
void DeleteDialogState(HWND dialog);

// The dialog colours (SetDialogColors) and a brush of the background.
COLORREF DialogBackgroundColour();
COLORREF DialogTextColour();
HBRUSH DialogBackgroundBrush();

// Focus moves made by the dialog manager: single-line edits get their
// text selected, and the default-button look follows push buttons.
void SetDialogFocus(HWND dialog, HWND control);
// Brings the default-button look in line with the focus after it moved
// by other means (a click).
void UpdateDefaultButtonLook(HWND dialog, bool force = false);

// The first enabled, visible tab stop; null when there is none.
HWND FirstDialogTabItem(HWND dialog);

#endif

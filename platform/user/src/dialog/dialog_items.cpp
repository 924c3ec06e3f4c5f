// Reaching a dialog's controls by id.
#include <platform/user/user.h>

#include <climits>
#include <cstdio>
#include <string>

// Each call looks up a control with GetDlgItem and turns the request into a window message or text
// call on it. A missing control yields 0 or FALSE, except in CheckRadioButton, which passes over
// gaps in its id range. The integer functions convert to and from text and go through the text
// functions.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control == nullptr ? 0 : SendMessage(control, message, wParam, lParam);
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control == nullptr ? FALSE : SetWindowText(control, text);
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) {
        // The caller gets an empty string rather than old buffer contents.
        if (buffer != nullptr && size > 0) buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowText(control, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    char text[16];
    // The longest result, "-2147483648", takes 12 bytes with its terminator.
    if (isSigned) std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    // Set first, so each early return reports failure; a returned 0 is a real zero only when this
    // ends up TRUE.
    if (translated != nullptr) *translated = FALSE;
    char text[64];
    if (GetDlgItemText(dialog, id, text, static_cast<int>(sizeof text)) == 0) return 0;
    const char* p = text;
    while (*p == ' ') ++p;
    bool negative = false;
    if (isSigned && *p == '-') {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Checked after each digit, so a long run of digits cannot overflow value.
        if (value > static_cast<long long>(UINT_MAX)) return 0;  // too large: not translated
    }
    while (*p == ' ') ++p;
    if (*p != '\0') return 0;
    if (negative) value = -value;
    // The minus sign is applied before this test, so "-2147483648" passes while "2147483648"
    // fails.
    if (isSigned && (value < INT_MIN || value > INT_MAX)) return 0;
    if (translated != nullptr) *translated = TRUE;
    // A negative result wraps: "-5" comes back as 4294967291, and the caller casts it to int.
    return static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) return FALSE;
    SendMessage(control, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    return control == nullptr ? 0 : static_cast<UINT>(SendMessage(control, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    for (int id = firstId; id <= lastId; ++id) {
        if (HWND control = GetDlgItem(dialog, id); control != nullptr) {
            SendMessage(control, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    return TRUE;
}

/*
 * Registers the window classes of the standard controls, pairing each class name with its window
 * procedure and cursor. A static flag lets only the first call do the work. The classes share one
 * setup, which reserves extra window bytes for the controls' state.
 */
#include "standard_controls.h"

#include "control_procs.h"
#include "control_support.h"

namespace {

void RegisterControlClass(const char* name, WNDPROC proc, UINT style, LPCSTR cursor) {
    WNDCLASS wc;
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = controls::kStateExtraBytes;
    wc.hCursor = LoadCursor(nullptr, cursor);
    wc.hbrBackground = nullptr;  // every control paints its whole client area itself
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

}  // namespace

void RegisterStandardControls() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterControlClass(kButtonClass, ButtonWindowProc, CS_DBLCLKS, IDC_ARROW);
    // Without CS_DBLCLKS the second of two quick clicks arrives as another WM_LBUTTONDOWN.
    RegisterControlClass(kStaticClass, StaticWindowProc, 0, IDC_ARROW);
    RegisterControlClass(kEditClass, EditWindowProc, CS_DBLCLKS, IDC_IBEAM);
    RegisterControlClass(kListBoxClass, ListBoxWindowProc, CS_DBLCLKS, IDC_ARROW);
    RegisterControlClass(kComboBoxClass, ComboBoxWindowProc, CS_DBLCLKS, IDC_ARROW);
    RegisterControlClass(kScrollBarClass, ScrollBarWindowProc, CS_DBLCLKS, IDC_ARROW);
}

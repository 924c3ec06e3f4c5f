// The window class of dialogs and message boxes.
#ifndef PLATFORM_USER_DIALOG_DIALOG_CLASS_H
#define PLATFORM_USER_DIALOG_DIALOG_CLASS_H

// Registers kDialogClass ("#32770") with DLGWINDOWEXTRA extra bytes and
// DefDlgProc as its procedure; later calls do nothing.
void RegisterDialogClass();

#endif

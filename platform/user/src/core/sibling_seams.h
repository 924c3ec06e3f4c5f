// Where the core calls into the other parts of the layer: the standard
// controls, the dialog class and the menu bar.  The menu calls accept a
// window without a menu and answer "none" for it.
#ifndef PLATFORM_USER_SRC_CORE_SIBLING_SEAMS_H
#define PLATFORM_USER_SRC_CORE_SIBLING_SEAMS_H

#include <platform/user/user.h>

void SeamRegisterStandardControls();
void SeamRegisterDialogClass();

int SeamMenuBarHeight(HWND hwnd, HMENU menu, int windowWidth);
void SeamPaintMenuBar(HWND hwnd, HDC windowDc, const RECT& bar, HMENU menu);
void SeamTrackMenuBar(HWND hwnd, HMENU menu, int item, bool byKeyboard);
int SeamMenuBarItemAt(HWND hwnd, HMENU menu, const RECT& bar, POINT windowPt);
bool SeamTrackMenuBarMnemonic(HWND hwnd, HMENU menu, char letter);
HMENU SeamMenuOfWindow(HWND hwnd);
void SeamAttachMenuToWindow(HWND hwnd, HMENU menu);
void SeamDetachMenuFromWindow(HWND hwnd);

#endif

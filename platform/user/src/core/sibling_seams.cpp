/*
 * Passes calls from the core straight on to the standard controls, the dialog class and the menu
 * bar, keeping no state of its own. Measuring, painting, tracking and hit testing stop here when
 * the menu is null.
 */
#include "sibling_seams.h"

#include "controls/standard_controls.h"
#include "dialog/dialog_class.h"
#include "menu/menu_bar.h"

void SeamRegisterStandardControls() {
    RegisterStandardControls();
}

void SeamRegisterDialogClass() {
    RegisterDialogClass();
}

int SeamMenuBarHeight(HWND hwnd, HMENU menu, int windowWidth) {
    if (menu != nullptr) return MenuBarHeight(hwnd, menu, windowWidth);
    // A height of 0 means that a window without a menu needs no room for a bar.
    return 0;
}

void SeamPaintMenuBar(HWND hwnd, HDC windowDc, const RECT& bar,
                      HMENU menu) {
    if (menu != nullptr) PaintMenuBar(hwnd, windowDc, bar, menu);
}

void SeamTrackMenuBar(HWND hwnd, HMENU menu, int item,
                      bool byKeyboard) {
    if (menu != nullptr) TrackMenuBar(hwnd, menu, item, byKeyboard);
}

int SeamMenuBarItemAt(HWND hwnd, HMENU menu, const RECT& bar,
                      POINT windowPt) {
    if (menu != nullptr) return MenuBarItemAt(hwnd, menu, bar, windowPt);
    return -1;
}

bool SeamTrackMenuBarMnemonic(HWND hwnd, HMENU menu,
                              char letter) {
    if (menu != nullptr) return TrackMenuBarMnemonic(hwnd, menu, letter);
    return false;
}

HMENU SeamMenuOfWindow(HWND hwnd) {
    return MenuOfWindow(hwnd);
}

void SeamAttachMenuToWindow(HWND hwnd, HMENU menu) {
    // A null menu is passed on here, unlike in the calls that draw or track.
    AttachMenuToWindow(hwnd, menu);
}

void SeamDetachMenuFromWindow(HWND hwnd) {
    DetachMenuFromWindow(hwnd);
}

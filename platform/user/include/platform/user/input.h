// Input entering the user-interface layer from a backend or a test, at
// screen points.  The layer turns it into the messages a window procedure
// sees: hit testing, capture, double clicks (same button, within the
// double-click time and distance, on a class with CS_DBLCLKS), activation,
// key states, WM_CHAR through TranslateMessage.
#ifndef PLATFORM_USER_INPUT_H
#define PLATFORM_USER_INPUT_H

#include <platform/user/user_defs.h>

#include <string>

enum class MouseButton { Left, Right, Middle };

void InjectMouseMove(POINT screen);
void InjectMouseButton(MouseButton button, bool down, POINT screen);
void InjectMouseWheel(POINT screen, int delta);  // 120 per notch, positive away from the user
// A key by its virtual code; character keys also need InjectChar for the
// text they produce unless TranslateMessage derives it (letters, digits,
// space, punctuation of a US keyboard, Enter, Tab, Backspace, Escape).
void InjectKey(UINT virtualKey, bool down);
// Text from the desktop (typed characters, input methods) as UTF-8; it is
// converted to GB2312 and arrives as WM_CHAR, two for a double-byte character.
void InjectText(const std::string& utf8);
// The user asked to close a top-level window (its OS window's close box).
void InjectCloseRequest(HWND topLevel);
// The desktop asked the program to end (a session that ends, a script's
// last step): every main window (one nobody owns) is asked to close, as its
// close box would ask it.  A hidden one, or one disabled under a modal
// dialog, is not asked.  Answers whether any window was asked.
bool InjectCloseOfMainWindows();
// The next button press starts afresh: it never completes a double click
// with the presses before it (scripted clicks that stand apart).
void ResetDoubleClick();


#endif

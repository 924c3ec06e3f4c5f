// Internal services of the user-interface core offered to the other parts
// of the layer (controls, menus, dialogs).
#ifndef PLATFORM_USER_SRC_CORE_USER_INTERNAL_H
#define PLATFORM_USER_SRC_CORE_USER_INTERNAL_H

#include <platform/user/user.h>

#include <string>

// The backend's beep (counted by the headless backend).
void UserBeep();

// Text conversion between our mixed GB2312 / Windows-1252 bytes and UTF-8.
// From UTF-8, characters neither GB2312 nor Windows-1252 can hold are dropped.
std::string MixedToUtf8(const std::string& mixed);
std::string Utf8ToMixed(const std::string& utf8);

// Runs one step of a modal loop: waits for and answers the next message
// the way GetMessage + TranslateMessage + DispatchMessage do; false on
// WM_QUIT (which is posted again so the outer loop sees it).
bool PumpOneMessage();

#endif

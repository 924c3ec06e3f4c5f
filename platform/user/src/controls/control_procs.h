// The window procedures of the standard control classes, one file each.
#ifndef PLATFORM_USER_CONTROLS_CONTROL_PROCS_H
#define PLATFORM_USER_CONTROLS_CONTROL_PROCS_H

#include <platform/user/user.h>

// Six message handlers share the standard window procedure signature, so each can serve as the
// procedure of a window class; what wParam, lParam and the result mean depends on the message.
LRESULT ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

#endif

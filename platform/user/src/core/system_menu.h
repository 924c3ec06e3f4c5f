// The system menu of a top-level window (Alt+Space, or a click on the box
// at the left of its caption) and moving or sizing a window from the
// keyboard, which two of its commands start.
#ifndef PLATFORM_USER_CORE_SYSTEM_MENU_H
#define PLATFORM_USER_CORE_SYSTEM_MENU_H

#include <platform/user/user_defs.h>

// The commands of the system menu, in order, with their texts; separators
// have the command 0.
struct SystemMenuItem {
    WPARAM command;
    const char* text;
};
inline constexpr SystemMenuItem kSystemMenuItems[] = {
    {SC_RESTORE, "&Restore"}, {SC_MOVE, "&Move"},          {SC_SIZE, "&Size"},
    {SC_MINIMIZE, "Mi&nimize"}, {SC_MAXIMIZE, "Ma&ximize"}, {0, nullptr},
    {SC_CLOSE, "&Close\tAlt+F4"},
};

// Whether the command applies to the window as it is now (a maximised
// window cannot be moved, a restored one not restored, a window without a
// maximise box not maximised ...).
bool SystemCommandApplies(HWND hwnd, WPARAM command);

// Opens the system menu with its top-left corner at the screen point and
// sends the chosen command as WM_SYSCOMMAND.
void TrackSystemMenu(HWND hwnd, POINT screen);

// Moves (or, with sizing, sizes from the bottom-right corner) the window by
// the arrow keys, 8 pixels a press, until Return or a click keeps the new
// place or Escape puts the window back.
void KeyboardMoveSize(HWND hwnd, bool sizing);

#endif

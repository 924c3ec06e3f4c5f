// Dialog templates written as C++ data.  Positions and sizes are dialog
// units of the dialog's font (the system font unless one is named): x by
// a quarter of the average character width, y by an eighth of its height.
#ifndef PLATFORM_USER_DIALOG_TEMPLATE_H
#define PLATFORM_USER_DIALOG_TEMPLATE_H

#include <platform/user/user_defs.h>

#include <vector>

struct DialogItemTemplate {
    const char* className = "STATIC";  // a control class or a registered class name
    const char* text = "";
    int id = -1;
    DWORD style = WS_CHILD | WS_VISIBLE;  // WS_CHILD is added when missing
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    DWORD exStyle = 0;
};

struct DialogTemplate {
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;  // DS_* flags may be or-ed in
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    const char* caption = "";
    const char* fontName = nullptr;  // null: the system font
    WORD pointSize = 0;
    std::vector<DialogItemTemplate> items;
    DWORD exStyle = 0;
};

// Dialog styles.
inline constexpr DWORD DS_ABSALIGN = 0x01;
inline constexpr DWORD DS_SYSMODAL = 0x02;
inline constexpr DWORD DS_LOCALEDIT = 0x20;
inline constexpr DWORD DS_SETFONT = 0x40;
inline constexpr DWORD DS_MODALFRAME = 0x80;
inline constexpr DWORD DS_NOIDLEMSG = 0x100;
inline constexpr DWORD DS_CENTER = 0x0800;  // centred on the owner (on the screen without one)

// The class of dialog windows.
inline constexpr const char* kDialogClass = "#32770";

// Dialog messages.
inline constexpr UINT DM_GETDEFID = WM_USER + 0;  // answer MAKELONG(id, DC_HASDEFID)
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
inline constexpr WORD DC_HASDEFID = 0x534B;
// Moves the focus: lParam non-zero: to the control wParam; else to the
// next (wParam 0) or previous (wParam non-zero) tab stop.
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;

#endif

// The standard command, window, string and message numbers of the
// application framework.  Programs use them in their menus, toolbars,
// accelerator tables and string tables so that the framework's own
// handlers (file commands, recent files, bars, help, prompts) find them.
#ifndef PLATFORM_FRAMEWORK_FRAMEWORK_IDS_H
#define PLATFORM_FRAMEWORK_FRAMEWORK_IDS_H

#include <platform/types.h>

// ---- Commands -----------------------------------------------------------
inline constexpr UINT ID_SEPARATOR = 0;  // toolbar and status-bar layouts: a gap
inline constexpr UINT ID_FILE_NEW = 57600;
inline constexpr UINT ID_FILE_OPEN = 57601;
inline constexpr UINT ID_FILE_CLOSE = 57602;
inline constexpr UINT ID_FILE_SAVE = 57603;
inline constexpr UINT ID_FILE_SAVE_AS = 57604;
inline constexpr UINT ID_FILE_PRINT_SETUP = 57606;
inline constexpr UINT ID_FILE_PRINT = 57607;
inline constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr UINT ID_FILE_MRU_FILE1 = 57616;
inline constexpr UINT ID_FILE_MRU_FILE2 = 57617;
inline constexpr UINT ID_FILE_MRU_FILE3 = 57618;
inline constexpr UINT ID_FILE_MRU_FILE4 = 57619;
inline constexpr UINT ID_EDIT_COPY = 57634;
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_APP_EXIT = 57665;
inline constexpr UINT ID_HELP_INDEX = 57666;
inline constexpr UINT ID_HELP_USING = 57667;
inline constexpr UINT ID_CONTEXT_HELP = 57668;
inline constexpr UINT ID_HELP = 57670;
inline constexpr UINT ID_DEFAULT_HELP = 57671;
inline constexpr UINT ID_VIEW_TOOLBAR = 59392;
inline constexpr UINT ID_VIEW_STATUS_BAR = 59393;

// ---- Child-window ids of a frame ----------------------------------------
inline constexpr UINT AFX_IDW_TOOLBAR = 59392;
inline constexpr UINT AFX_IDW_STATUS_BAR = 59393;
inline constexpr UINT AFX_IDW_PANE_FIRST = 59648;  // the frame's client (view or splitter)
inline constexpr UINT AFX_IDW_PANE_LAST = 59903;

// ---- Strings ------------------------------------------------------------
inline constexpr UINT AFX_IDS_APP_TITLE = 57344;
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;  // the message pane when no prompt shows
inline constexpr UINT AFX_IDS_OPENFILE = 61440;     // title of the file-open dialog

// ---- Messages -----------------------------------------------------------
// Sent at idle time to every descendant of the main frame: control bars
// update their buttons and panes from the command-UI handlers.  wParam:
// TRUE to disable items without a handler.
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
// Sent to each view of a frame when its document is first shown.
inline constexpr UINT WM_INITIALUPDATE = 0x0364;

// ---- Style bits -----------------------------------------------------------
// Frame style: the document's title is added to the frame's caption.  Kept
// by the frame, never passed to the window itself.
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
// Control-bar styles (low word of a bar window's style, free in the
// framework's own window classes): the side the frame docks the bar on.
inline constexpr DWORD CBRS_LEFT = 0x00001000;
inline constexpr DWORD CBRS_TOP = 0x00002000;
inline constexpr DWORD CBRS_RIGHT = 0x00004000;
inline constexpr DWORD CBRS_BOTTOM = 0x00008000;
inline constexpr DWORD CBRS_ALIGN_ANY = CBRS_LEFT | CBRS_TOP | CBRS_RIGHT | CBRS_BOTTOM;
inline constexpr DWORD CBRS_NOALIGN = 0;

// ---- Help commands (CWinApp::WinHelp) -----------------------------------
inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_INDEX = 0x0003;
inline constexpr UINT HELP_CONTENTS = 0x0003;
inline constexpr UINT HELP_HELPONHELP = 0x0004;
inline constexpr UINT HELP_KEY = 0x0101;

#endif

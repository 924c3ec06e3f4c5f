// Numbers of the demo's resources, commands and controls.  The framework's
// standard commands (file, recent files, bars, exit, about) keep their
// framework numbers so that its own handlers serve them.
#ifndef TOOLS_DEMO_DEMO_IDS_H
#define TOOLS_DEMO_DEMO_IDS_H

#include <platform/framework/framework_ids.h>

namespace demo {

// Resource 128: menu, accelerators, toolbar strip and the document string.
inline constexpr UINT kIdMainFrame = 128;
inline constexpr UINT kIdAboutDialog = 101;
inline constexpr UINT kIdModalDialog = 102;
inline constexpr UINT kIdModelessDialog = 103;

inline constexpr UINT kCmdModal = 32771;
inline constexpr UINT kCmdModeless = 32772;
inline constexpr UINT kCmdMessage = 32773;

// Status-bar pane with the time of day.
inline constexpr UINT kIndicatorClock = 1100;

// Controls of the modal dialog.
inline constexpr int kModalName = 1001;
inline constexpr int kModalCheck = 1002;
inline constexpr int kModalRadioRed = 1003;
inline constexpr int kModalRadioGreen = 1004;
inline constexpr int kModalRadioBlue = 1005;
inline constexpr int kModalList = 1006;
inline constexpr int kModalCombo = 1007;
inline constexpr int kModalAsk = 1008;
// Controls of the modeless dialog.
inline constexpr int kModelessText = 1010;
inline constexpr int kModelessAdd = 1011;

// Panes' own child windows.
inline constexpr int kColourListId = 1;
inline constexpr int kNotesEditId = 1;

}  // namespace demo

#endif

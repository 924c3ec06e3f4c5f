// A script of input for a program on the headless screen, as plain text:
// one step a line, blank lines and lines starting with "#" ignored.
//
//   key COMBO...        keys pressed and released in turn; a combo is a key
//                       name with modifiers in front: ctrl+s, alt+f4,
//                       shift+Tab, Return, F9 (names are case-insensitive)
//   type TEXT           the rest of the line (UTF-8), as the desktop's text
//                       input delivers it
//   click X Y           a left click at a screen point
//   rclick X Y          a right click
//   dclick X Y          a double click
//   drag X1 Y1 X2 Y2    press at the first point, move, release at the second
//   wheel X Y N         N notches of the wheel there (negative: towards the
//                       user)
//   wait [MS]           lets the program go idle once more; with MS, the
//                       steps after it wait that many milliseconds while the
//                       program runs (its timers included)
//   snapshot PATH       a PNG picture of the whole screen
//   windows             lists the shown top-level windows on standard output,
//                       top first: "window "TITLE" at X,Y size WxH", with
//                       " active" after the active one; titles in UTF-8
//   quit                asks the program's main windows to close, as the
//                       desktop's close box does
//
// Each step runs when the program next waits for input.  A script that
// does not end in quit gets one, so that the program always ends.  Errors
// are named "FILE:LINE: what" and stop the script before it runs.
#ifndef PLATFORM_HEADLESS_HEADLESS_SCRIPT_H
#define PLATFORM_HEADLESS_HEADLESS_SCRIPT_H

#include <platform/user/user_defs.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class CHeadlessBackend;

struct HeadlessKeyCombo {
    UINT vk = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

struct HeadlessScriptStep {
    enum class Kind { Key, Type, Click, RightClick, DoubleClick, Drag, Wheel, Wait, Snapshot, Windows, Quit };
    Kind kind = Kind::Wait;
    int line = 0;
    std::vector<HeadlessKeyCombo> keys;  // Key
    std::string text;                    // Type: UTF-8; Snapshot: the path
    POINT from{};                        // Click, RightClick, DoubleClick, Drag, Wheel
    POINT to{};                          // Drag
    int amount = 0;                      // Wheel: notches; Wait: milliseconds (0: one idle round)
};

struct HeadlessScript {
    std::string name;  // the file, for messages
    std::vector<HeadlessScriptStep> steps;
    std::vector<std::string> errors;  // "NAME:LINE: what"
};

// The longest script file read, and the longest text one step types.
inline constexpr size_t kHeadlessScriptMaxBytes = 1u << 20;
inline constexpr size_t kHeadlessScriptMaxText = 4096;
// The longest wait of one step.
inline constexpr int kHeadlessScriptMaxWaitMs = 600000;

// Parses a script; name is used in the error messages.
HeadlessScript ParseHeadlessScript(std::string_view text, const std::string& name);
// Reads and parses the file at path (errors also when it cannot be read).
HeadlessScript LoadHeadlessScript(const std::string& path);

// Queues the script's steps (and a closing quit when it has none at its
// end) on the backend.  Listings go to out, failures while running (a
// picture that cannot be written) to err, named by file and line.
void QueueHeadlessScript(CHeadlessBackend& backend, const HeadlessScript& script, std::FILE* out, std::FILE* err);

#endif

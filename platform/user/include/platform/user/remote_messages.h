// Messages between programs of this user.  Top-level windows of the other
// programs on this platform are listed by EnumWindows and FindWindow (after
// this program's own), and IsWindow, GetWindowText and SendMessage work on
// them.  A message reaches another program only when the program registered
// a rule for it: the rule says what lParam points at, so the buffer can be
// copied across (lParam itself means nothing in another address space).
// SendMessage to another program's window answers 0 for a message without
// a rule, for a peer that has gone, and for one that does not answer within
// the send timeout; while it waits, sends from other programs to this one
// are served, so two programs that send to each other do not lock up.
// Sends from other programs run on the user-interface thread, inside the
// message loop (GetMessage, PeekMessage, WaitMessage and every modal loop).
//
// Where programs meet: a folder of one socket per program.  It is
// TAVRIN_RUNTIME_DIR when that is set, else $XDG_RUNTIME_DIR/tavrin, else
// /tmp/tavrin-<uid>; a missing folder is created with mode 0700, and one
// that is a symbolic link, another user's, or open to group or others is
// refused (the program then sees no other programs, and says so once on the
// debug output).  Only programs of the same user are answered (the peer's
// credentials are checked on every connection).
//
// TAVRIN_RUNTIME_DIR set but empty turns messaging off: the program sees
// only its own windows and offers them to nobody.  Every test gets it empty
// from the build (tavrin_add_test), so tests running side by side never
// meet; a test of messaging makes a folder of its own, points
// TAVRIN_RUNTIME_DIR at it (ResetRemoteMessaging below) and passes it on to
// the programs it starts.
#ifndef PLATFORM_USER_REMOTE_MESSAGES_H
#define PLATFORM_USER_REMOTE_MESSAGES_H

#include <platform/types.h>

#include <cstddef>

struct RemoteBuffer {
    enum class Kind {
        None,         // lParam travels as a number; no buffer
        TextIn,       // a NUL-terminated text, at most `bytes` read, NUL included
        BufferInOut,  // exactly `bytes` bytes, sent and copied back after the answer
    };
    Kind kind = Kind::None;
    size_t bytes = 0;  // bounded by kMaxRemoteBuffer
};
inline constexpr size_t kMaxRemoteBuffer = 4096;

// What lParam of message points at for this wParam.  Both the sender and
// the receiver ask it; the receiver hands its window a private buffer of
// `bytes` bytes, and refuses (answers 0 without calling the window) a send
// whose buffer does not fit its own rule.  A text longer than the rule
// allows is cut; a null lParam stays null.
using RemoteBufferRule = RemoteBuffer (*)(WPARAM wParam);

// Lets message cross to and from other programs; a second rule for the same
// message replaces the first.  FALSE for a null rule or one asking more
// than kMaxRemoteBuffer bytes for wParam 0; any other wParam for which it
// asks more crosses no more than a message without a rule.
BOOL RegisterRemoteMessage(UINT message, RemoteBufferRule rule);

// Whether hwnd is a window of another program (a stand-in this program
// holds for it) that still exists.
BOOL IsRemoteWindow(HWND hwnd);

// How long a send to another program waits for the answer (2000 ms unless
// set; tests shorten it).
void SetRemoteSendTimeout(DWORD milliseconds);

// Closes this program's socket and forgets the other programs; the next use
// reads TAVRIN_RUNTIME_DIR again.  For tests that switch folders.
void ResetRemoteMessaging();

#endif

// Messages between programs of this user.  Top-level windows of the other
// programs on this platform are listed by EnumWindows and FindWindow, and
// IsWindow, GetWindowText and SendMessage work on them.  A message reaches
// another program only when the program registered a rule for it: the rule
// says what lParam points at, so the buffer can be copied across (lParam
// itself means nothing in another address space).  SendMessage to another
// program's window answers 0 for a message without a rule, for a peer that
// has gone, and for one that does not answer within the send timeout.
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
// the receiver ask it; the receiver hands its window a private buffer.
using RemoteBufferRule = RemoteBuffer (*)(WPARAM wParam);

// Lets message cross to and from other programs; a second rule for the same
// message replaces the first.  FALSE for a rule asking more than
// kMaxRemoteBuffer bytes.
BOOL RegisterRemoteMessage(UINT message, RemoteBufferRule rule);

// Whether hwnd is a window of another program (a stand-in this program
// holds for it).
BOOL IsRemoteWindow(HWND hwnd);

// How long a send to another program waits for the answer (2000 ms unless
// set; tests shorten it).
void SetRemoteSendTimeout(DWORD milliseconds);

#endif

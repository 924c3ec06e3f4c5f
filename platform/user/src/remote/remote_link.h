// What the window core asks of the link to other programs.  Everything here
// runs on the user-interface thread, except the listener inside, which only
// reads frames, answers window lists from a published copy, queues sends
// and wakes the user-interface thread.
//
// States: Unstarted (nothing opened yet), Off (messaging turned off or the
// folder refused: other programs are never seen), Running (the socket is
// listening, peers are found through the folder).  Unstarted moves to one
// of the others on first use; ResetRemoteMessaging() returns to Unstarted.
#ifndef PLATFORM_USER_SRC_REMOTE_REMOTE_LINK_H
#define PLATFORM_USER_SRC_REMOTE_REMOTE_LINK_H

#include <platform/user/backend.h>
#include <platform/user/remote_messages.h>

#include <string>
#include <vector>

namespace remote_link {

// Whether a handle value lies in the stand-ins' range (no look-up).
bool IsStandIn(HWND hwnd);

// Serves the sends other programs queued for this one's windows; cheap when
// there are none.  Called whenever the message loop looks for a message.
void ServeIncoming();

// Waits up to ms (negative: without end), but a second at most, for a send
// from another program; false at once when messaging is not running, so
// the caller goes on as if no other program existed.
bool WaitForIncoming(long long ms);

// The stand-ins of the other programs' top-level windows, each program's
// top first, brought up to date.
std::vector<HWND> RemoteTopLevels();

// Whether the stand-in's window still exists; refresh: bring the peers up
// to date first (else the last known state, for loops over a fresh list).
bool RemoteWindowExists(HWND standIn, bool refresh);

// The class name and title of a stand-in's window as last listed; refresh
// as for RemoteWindowExists.  False for anything but a live stand-in.
bool DescribeRemoteWindow(HWND standIn, std::string* className, std::string* title, bool refresh);

// Sends to the window behind a stand-in; 0 without a rule, for a gone
// window or program, a refused buffer, or no answer within the timeout.
LRESULT SendRemote(HWND standIn, UINT message, WPARAM wParam, LPARAM lParam);

// The installed backend, for waking it from the listener.
void BackendChanged(IWindowBackend* backend);

void SetSendTimeout(DWORD milliseconds);

// Closes the socket and forgets the peers: back to Unstarted.
void Reset();

// The rule registered for message and what it says for wParam; false
// without a rule or when the rule asks more than kMaxRemoteBuffer bytes.
bool RuleFor(UINT message, WPARAM wParam, RemoteBuffer* out);

}  // namespace remote_link

#endif

// Messages between programs of this user (remote_messages.h).
#include <platform/user/remote_messages.h>

BOOL RegisterRemoteMessage(UINT, RemoteBufferRule) { return TRUE; }
BOOL IsRemoteWindow(HWND) { return FALSE; }
void SetRemoteSendTimeout(DWORD) {}

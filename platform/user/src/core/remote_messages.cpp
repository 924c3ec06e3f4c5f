// Messages between programs of this user (remote_messages.h): the rules
// that let a message cross, and the public face of the link.
#include <platform/user/remote_messages.h>

#include "remote/remote_link.h"

#include <map>

namespace {

std::map<UINT, RemoteBufferRule>& Rules() {
    static std::map<UINT, RemoteBufferRule> rules;
    return rules;
}

bool WithinBounds(const RemoteBuffer& buffer) {
    return buffer.kind == RemoteBuffer::Kind::None || buffer.bytes <= kMaxRemoteBuffer;
}

}  // namespace

BOOL RegisterRemoteMessage(UINT message, RemoteBufferRule rule) {
    // A rule answers per wParam; the answer for 0 is checked here, every
    // answer again when a message is sent or received.
    if (rule == nullptr || !WithinBounds(rule(0))) return FALSE;
    Rules()[message] = rule;
    return TRUE;
}

BOOL IsRemoteWindow(HWND hwnd) { return remote_link::RemoteWindowExists(hwnd, true) ? TRUE : FALSE; }

void SetRemoteSendTimeout(DWORD milliseconds) { remote_link::SetSendTimeout(milliseconds); }

void ResetRemoteMessaging() { remote_link::Reset(); }

bool remote_link::RuleFor(UINT message, WPARAM wParam, RemoteBuffer* out) {
    const auto it = Rules().find(message);
    if (it == Rules().end()) return false;
    *out = it->second(wParam);
    return WithinBounds(*out);
}

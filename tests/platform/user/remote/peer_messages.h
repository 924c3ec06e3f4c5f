// The messages the test peer program answers, shared by the peer and the
// tests that talk to it.
#ifndef TESTS_PLATFORM_USER_REMOTE_PEER_MESSAGES_H
#define TESTS_PLATFORM_USER_REMOTE_PEER_MESSAGES_H

#include <platform/user/remote_messages.h>
#include <platform/user/user.h>

#include <cstddef>
#include <cstdint>

namespace remote_peer {

inline constexpr UINT kHash = WM_USER + 100;        // text in: answers the hash of the bytes received, NUL included
inline constexpr UINT kScramble = WM_USER + 101;    // 16 bytes in and out: reversed, each xor 0x5A; answers 1
inline constexpr UINT kCount = WM_USER + 102;       // answers how many other messages from WM_USER up arrived
inline constexpr UINT kArithmetic = WM_USER + 103;  // answers wParam * 3 + lParam
inline constexpr UINT kUnruled = WM_USER + 104;     // no rule on either side
inline constexpr UINT kSenderOnly = WM_USER + 105;  // a rule on the sending side only (RegisterSenderOnly)
inline constexpr UINT kCallBack = WM_USER + 106;    // text in: a title; sends kHash "pong" there, answers 1000 + its answer
inline constexpr UINT kDestroy = WM_USER + 107;     // destroys the window
inline constexpr UINT kRename = WM_USER + 108;      // text in: the window's new title
inline constexpr UINT kSendLater = WM_USER + 109;   // text in: a title; 50 ms later sends kHash "later" there

inline constexpr size_t kTextBytes = 64;
inline constexpr size_t kScrambleBytes = 16;
inline constexpr LRESULT kNullText = 0x4E554C4C;  // kHash's answer for a null lParam

inline uint32_t Hash(const uint8_t* bytes, size_t count) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < count; ++i) h = (h ^ bytes[i]) * 16777619u;
    return h;
}

// The hash of a text as it arrives: its bytes and the NUL.
inline LRESULT HashOfText(const char* text) {
    size_t n = 0;
    while (text[n] != '\0') ++n;
    return static_cast<LRESULT>(Hash(reinterpret_cast<const uint8_t*>(text), n + 1));
}

inline void Scramble(uint8_t* bytes) {
    for (size_t i = 0; i < kScrambleBytes / 2; ++i) {
        const uint8_t a = bytes[i];
        bytes[i] = bytes[kScrambleBytes - 1 - i];
        bytes[kScrambleBytes - 1 - i] = a;
    }
    for (size_t i = 0; i < kScrambleBytes; ++i) bytes[i] ^= 0x5A;
}

inline RemoteBuffer TextRule(WPARAM) { return {RemoteBuffer::Kind::TextIn, kTextBytes}; }
inline RemoteBuffer ScrambleRule(WPARAM) { return {RemoteBuffer::Kind::BufferInOut, kScrambleBytes}; }
inline RemoteBuffer NumberRule(WPARAM) { return {}; }

inline void RegisterMessages() {
    RegisterRemoteMessage(kHash, TextRule);
    RegisterRemoteMessage(kScramble, ScrambleRule);
    RegisterRemoteMessage(kCount, NumberRule);
    RegisterRemoteMessage(kArithmetic, NumberRule);
    RegisterRemoteMessage(kCallBack, TextRule);
    RegisterRemoteMessage(kDestroy, NumberRule);
    RegisterRemoteMessage(kRename, TextRule);
    RegisterRemoteMessage(kSendLater, TextRule);
}

inline void RegisterSenderOnly() { RegisterRemoteMessage(kSenderOnly, NumberRule); }

}  // namespace remote_peer

#endif

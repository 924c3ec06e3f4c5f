// The messages between the reader and the companion dictionary MIRUF, and
// how their buffers cross between the two programs.  Both programs register
// the same rules at start.
#ifndef READER_ADDONS_DICTIONARY_MESSAGES_H
#define READER_ADDONS_DICTIONARY_MESSAGES_H

#include <platform/user/remote_messages.h>

// To the dictionary's main window: look the text at lParam up and show it
// (wParam 0).
inline constexpr UINT kDictionaryLookup = 5200;
// To the dictionary's main window: a service an add-on asked for through
// the reader (wParam: the service code, 259: look the text at lParam up
// without bringing the window forward).
inline constexpr UINT kDictionaryService = 5202;
// To the reader's main frame: the add-on services (wParam: 256 the topic
// title, 257 the text under the mouse, 259 the dictionary, others offered
// to the add-ons); lParam: the caller's buffer.
inline constexpr UINT kAddOnService = 5120;
inline constexpr WPARAM kServiceTopicTitle = 256;
inline constexpr WPARAM kServiceTextUnderMouse = 257;
inline constexpr WPARAM kServiceDictionary = 259;

// The longest text a lookup carries between programs, NUL included.
inline constexpr size_t kLookupTextBytes = 256;
// Service 257's answer: up to 4 bytes and a NUL, "*", 4 bytes, two NULs.
inline constexpr size_t kTextUnderMouseBytes = 12;
// Service 256's answer between programs, NUL included (longer titles are cut).
inline constexpr size_t kTopicTitleBytes = 256;
// Every other service (the add-ons' own) carries a buffer of this many bytes
// between programs, in and out: lParam then always points at the
// receiver's private copy (or is null), never at a number from another
// address space that an add-on would take for its caller's buffer.
inline constexpr size_t kAddOnServiceBytes = 256;

inline RemoteBuffer DictionaryLookupBuffer(WPARAM) { return {RemoteBuffer::Kind::TextIn, kLookupTextBytes}; }
inline RemoteBuffer DictionaryServiceBuffer(WPARAM service) {
    if (service == kServiceDictionary) return {RemoteBuffer::Kind::TextIn, kLookupTextBytes};
    return {};
}
inline RemoteBuffer AddOnServiceBuffer(WPARAM service) {
    switch (service) {
        case kServiceTopicTitle: return {RemoteBuffer::Kind::BufferInOut, kTopicTitleBytes};
        case kServiceTextUnderMouse: return {RemoteBuffer::Kind::BufferInOut, kTextUnderMouseBytes};
        case kServiceDictionary: return {RemoteBuffer::Kind::TextIn, kLookupTextBytes};
        default: return {RemoteBuffer::Kind::BufferInOut, kAddOnServiceBytes};
    }
}

inline void RegisterDictionaryMessages() {
    RegisterRemoteMessage(kDictionaryLookup, DictionaryLookupBuffer);
    RegisterRemoteMessage(kDictionaryService, DictionaryServiceBuffer);
    RegisterRemoteMessage(kAddOnService, AddOnServiceBuffer);
}

#endif

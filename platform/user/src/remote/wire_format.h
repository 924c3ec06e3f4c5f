// The frames programs exchange over their sockets.  Each frame is one
// packet of a sequenced-packet socket, so a frame never arrives in pieces;
// its own lengths are still checked against what arrived, and a frame that
// fails any check ends the connection.  All numbers are little-endian.
//
// Header, 16 bytes:
//   OFFSET SIZE  FIELD
//        0    4  magic "TVRM"
//        4    2  version (1)
//        6    2  kind (FrameKind)
//        8    4  sequence number, echoed by the answer
//       12    4  body length: exactly the bytes that follow
//
// Send body (a message for a window of the receiver):
//        0    8  window: the receiver's own handle value
//        8    4  message
//       12    4  buffer kind: 0 none, 1 text in, 2 buffer in and out
//       16    8  wParam
//       24    8  lParam (buffer kind 0 only; else 0)
//       32    4  buffer length n (0: lParam was null)
//       36    n  the buffer; a text ends in its NUL
//
// Answer body:
//        0    8  the window procedure's result
//        8    4  buffer length n (buffer in and out only; else 0)
//       12    n  the buffer as the window procedure left it
//
// List query body: empty.
// List body: a count, then per top-level window, top first:
//        0    4  count (at most kMaxListedWindows)
//   then    8  window handle value
//           1  class name length c, then c bytes
//           1  title length t, then t bytes (GB2312 mixed text)
#ifndef PLATFORM_USER_SRC_REMOTE_WIRE_FORMAT_H
#define PLATFORM_USER_SRC_REMOTE_WIRE_FORMAT_H

#include <platform/user/remote_messages.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace remote_wire {

inline constexpr uint32_t kMagic = 0x4D525654;  // "TVRM" read little-endian
inline constexpr uint16_t kVersion = 1;
inline constexpr size_t kHeaderBytes = 16;
inline constexpr size_t kSendFixedBytes = 36;
inline constexpr size_t kAnswerFixedBytes = 12;
inline constexpr size_t kMaxListedWindows = 100;
inline constexpr size_t kMaxNameBytes = 255;
// The largest frame: a full list (each entry 8 + 1 + 255 + 1 + 255 bytes).
inline constexpr size_t kMaxFrameBytes = kHeaderBytes + 4 + kMaxListedWindows * (8 + 2 + 2 * kMaxNameBytes);
static_assert(kMaxFrameBytes > kHeaderBytes + kSendFixedBytes + kMaxRemoteBuffer);

enum class FrameKind : uint16_t { Send = 1, Answer = 2, ListQuery = 3, List = 4 };

enum class BufferKind : uint32_t { None = 0, TextIn = 1, BufferInOut = 2 };

struct SendBody {
    uint64_t window = 0;
    uint32_t message = 0;
    BufferKind bufferKind = BufferKind::None;
    uint64_t wParam = 0;
    uint64_t lParam = 0;
    bool hasBuffer = false;  // false: lParam was a null pointer
    std::vector<uint8_t> buffer;
};

struct AnswerBody {
    int64_t result = 0;
    std::vector<uint8_t> buffer;
};

struct ListedWindow {
    uint64_t window = 0;
    std::string className;
    std::string title;
    bool operator==(const ListedWindow&) const = default;
};

struct Frame {
    FrameKind kind = FrameKind::ListQuery;
    uint32_t sequence = 0;
    SendBody send;                     // kind Send
    AnswerBody answer;                 // kind Answer
    std::vector<ListedWindow> windows;  // kind List
};

// Reads one frame of exactly size bytes; false (and *out unspecified) for
// anything that is not a well-formed frame: a wrong magic or version, an
// unknown kind, a body length that differs from what arrived, a buffer
// longer than kMaxRemoteBuffer or than the frame, a text without its final
// NUL, a list too long, trailing bytes.
bool DecodeFrame(const uint8_t* data, size_t size, Frame* out);

// The bytes of a frame; names longer than kMaxNameBytes and lists longer
// than kMaxListedWindows are cut, buffers longer than kMaxRemoteBuffer give
// an empty result (the caller refuses to send).
std::vector<uint8_t> EncodeFrame(const Frame& frame);

}  // namespace remote_wire

#endif

// Encoding and checked decoding of the frames between programs.
#include "wire_format.h"

#include <algorithm>

namespace remote_wire {
namespace {

// Reads fields front to back; any read past the end fails the reader for
// good, so a caller checks once at the end.
class CReader {
public:
    // Keeps a pointer into the caller's bytes without copying, so those bytes must outlive the
    // reader.
    CReader(const uint8_t* data, size_t size) : m_pData(data), m_nLeft(size) {}
    // Builds the value lowest byte first whatever the machine's own byte order: bytes 34 12 read
    // as two give 0x1234. More than 8 bytes would not fit the result. A failed read gives 0, which
    // can look like real data until Ok() is checked.
    uint64_t Number(size_t bytes) {
        if (!Has(bytes)) return 0;
        uint64_t value = 0;
        for (size_t i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(m_pData[i]) << (8 * i);
        Skip(bytes);
        return value;
    }
    bool Bytes(size_t count, std::vector<uint8_t>* out) {
        if (!Has(count)) return false;
        out->assign(m_pData, m_pData + count);
        Skip(count);
        return true;
    }
    bool Text(size_t count, std::string* out) {
        if (!Has(count)) return false;
        out->assign(reinterpret_cast<const char*>(m_pData), count);
        Skip(count);
        return true;
    }
    bool Ok() const { return m_bOk; }
    size_t Left() const { return m_nLeft; }

private:
    // Compares the count with what is left instead of moving the pointer first, so a huge count
    // from the frame cannot overflow. Once m_bOk is false, even a request for 0 bytes fails.
    bool Has(size_t count) {
        if (!m_bOk || count > m_nLeft) m_bOk = false;
        return m_bOk;
    }
    // Call only after Has(count) succeeded; otherwise m_nLeft would wrap round to a huge size.
    void Skip(size_t count) {
        m_pData += count;
        m_nLeft -= count;
    }
    const uint8_t* m_pData;
    size_t m_nLeft;
    bool m_bOk = true;
};

// The mirror of CReader::Number: 0x1234 in two bytes is appended as 34 12, and bits above the
// given width are dropped.
void Put(std::vector<uint8_t>& out, uint64_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The length travels in one byte, so kMaxNameBytes must stay within 255; a longer name is cut, not
// refused.
void PutName(std::vector<uint8_t>& out, const std::string& name) {
    const size_t length = std::min(name.size(), kMaxNameBytes);
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length));
}

bool DecodeSend(CReader& in, SendBody* send) {
    send->window = in.Number(8);
    send->message = static_cast<uint32_t>(in.Number(4));
    const uint64_t kind = in.Number(4);
    send->wParam = in.Number(8);
    send->lParam = in.Number(8);
    const uint64_t length = in.Number(4);
    // The kind is checked as a plain number before the cast, and the length before any bytes are
    // copied.
    if (!in.Ok() || kind > 2 || length > kMaxRemoteBuffer) return false;
    send->bufferKind = static_cast<BufferKind>(kind);
    if (send->bufferKind == BufferKind::None) return length == 0;
    // With a buffer the sender's lParam is not carried; EncodeFrame writes 0 there, so another
    // value marks a malformed frame.
    if (send->lParam != 0) return false;
    send->hasBuffer = length != 0;
    if (!in.Bytes(static_cast<size_t>(length), &send->buffer)) return false;
    // TextIn must end in a zero byte so that it can be read as a C string. The length test comes
    // first because back() on an empty vector is undefined.
    return send->bufferKind != BufferKind::TextIn || length == 0 || send->buffer.back() == 0;
}

bool DecodeList(CReader& in, std::vector<ListedWindow>* windows) {
    const uint64_t count = in.Number(4);
    // Bounding the count before resize() keeps a short frame from claiming a huge list and forcing
    // a large allocation.
    if (!in.Ok() || count > kMaxListedWindows) return false;
    windows->resize(static_cast<size_t>(count));
    for (ListedWindow& w : *windows) {
        w.window = in.Number(8);
        // If the length byte itself is missing, Number gives 0, but Text still fails because the
        // reader has already failed.
        if (!in.Text(static_cast<size_t>(in.Number(1)), &w.className)) return false;
        if (!in.Text(static_cast<size_t>(in.Number(1)), &w.title)) return false;
    }
    return in.Ok();
}

}  // namespace

// Once the header passes, *out is overwritten, so after a false result it may be partly filled and
// must not be used.
bool DecodeFrame(const uint8_t* data, size_t size, Frame* out) {
    if (data == nullptr || out == nullptr || size < kHeaderBytes || size > kMaxFrameBytes) return false;
    CReader in(data, size);
    const uint64_t magic = in.Number(4);
    const uint64_t version = in.Number(2);
    const uint64_t kind = in.Number(2);
    const auto sequence = static_cast<uint32_t>(in.Number(4));
    const uint64_t bodyLength = in.Number(4);
    if (magic != kMagic || version != kVersion || bodyLength != in.Left()) return false;
    *out = Frame{static_cast<FrameKind>(kind), sequence, {}, {}, {}};
    bool ok = false;
    switch (out->kind) {
    case FrameKind::Send: ok = DecodeSend(in, &out->send); break;
    case FrameKind::Answer: {
        out->answer.result = static_cast<int64_t>(in.Number(8));
        const uint64_t length = in.Number(4);
        ok = in.Ok() && length <= kMaxRemoteBuffer && in.Bytes(static_cast<size_t>(length), &out->answer.buffer);
        break;
    }
    case FrameKind::ListQuery: ok = true; break;
    case FrameKind::List: ok = DecodeList(in, &out->windows); break;
    default: return false;
    }
    // Leftover bytes are refused too, which is also what holds a ListQuery to an empty body.
    return ok && in.Ok() && in.Left() == 0;
}

// Returns an empty vector when a buffer exceeds kMaxRemoteBuffer, so callers must check for that
// before sending.
std::vector<uint8_t> EncodeFrame(const Frame& frame) {
    std::vector<uint8_t> out;
    Put(out, kMagic, 4);
    Put(out, kVersion, 2);
    Put(out, static_cast<uint16_t>(frame.kind), 2);
    Put(out, frame.sequence, 4);
    Put(out, 0, 4);  // body length, filled in below
    switch (frame.kind) {
    case FrameKind::Send: {
        const SendBody& s = frame.send;
        if (s.buffer.size() > kMaxRemoteBuffer) return {};
        Put(out, s.window, 8);
        Put(out, s.message, 4);
        Put(out, static_cast<uint32_t>(s.bufferKind), 4);
        Put(out, s.wParam, 8);
        Put(out, s.bufferKind == BufferKind::None ? s.lParam : 0, 8);
        const bool buffer = s.bufferKind != BufferKind::None && s.hasBuffer;
        Put(out, buffer ? s.buffer.size() : 0, 4);
        if (buffer) out.insert(out.end(), s.buffer.begin(), s.buffer.end());
        break;
    }
    case FrameKind::Answer:
        if (frame.answer.buffer.size() > kMaxRemoteBuffer) return {};
        Put(out, static_cast<uint64_t>(frame.answer.result), 8);
        Put(out, frame.answer.buffer.size(), 4);
        out.insert(out.end(), frame.answer.buffer.begin(), frame.answer.buffer.end());
        break;
    case FrameKind::ListQuery: break;
    case FrameKind::List: {
        // A longer list is cut to the most DecodeList accepts; otherwise the receiver would refuse
        // the whole frame.
        const size_t count = std::min(frame.windows.size(), kMaxListedWindows);
        Put(out, count, 4);
        for (size_t i = 0; i < count; ++i) {
            Put(out, frame.windows[i].window, 8);
            PutName(out, frame.windows[i].className);
            PutName(out, frame.windows[i].title);
        }
        break;
    }
    }
    const size_t body = out.size() - kHeaderBytes;
    // The length field starts at offset 12, after 4 + 2 + 2 + 4 bytes. An Answer with a 3-byte
    // buffer has a body of 8 + 4 + 3 = 15, stored as 0f 00 00 00.
    for (size_t i = 0; i < 4; ++i) out[12 + i] = static_cast<uint8_t>(body >> (8 * i));
    return out;
}

}  // namespace remote_wire

// The frames between programs: what the encoder writes the decoder reads
// back, and frames whose lengths lie, that are cut short or too long, are
// refused, by the decoder and by a listening program alike (it drops the
// connection unanswered and never calls a window).  A flood on one
// connection is dropped, and the program goes on answering.  A peer whose
// answers lie gets nothing copied back into the caller's buffer.
#include "remote_fixture.h"

#include "remote/wire_format.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace remote_wire;
using namespace remote_peer;

namespace {

// The sequence is fixed at 7 and wParam at 1, so a test can tell its own answer by the number. An
// empty vector stands for a null buffer, so a buffer that is present but zero bytes long cannot be
// built here.
Frame SendFrame(HWND target, UINT message, BufferKind kind, std::vector<uint8_t> buffer, uint64_t lParam = 0) {
    Frame f{FrameKind::Send, 7, {}, {}, {}};
    f.send.window = reinterpret_cast<uintptr_t>(target);
    f.send.message = message;
    f.send.bufferKind = kind;
    f.send.wParam = 1;
    f.send.lParam = lParam;
    // Must be read before the next line moves the vector away, since the move would leave nothing
    // to test.
    f.send.hasBuffer = !buffer.empty();
    f.send.buffer = std::move(buffer);
    return f;
}

// The + 1 keeps the terminating NUL, which a text buffer must carry: "abc" becomes four bytes.
std::vector<uint8_t> Bytes(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text) + 1); }

// Writes the low byte first, so 0x0102 with width 4 is stored as 02 01 00 00. It overwrites in
// place and does not grow the vector; at + width must lie within it.
void SetNumber(std::vector<uint8_t>& bytes, size_t at, uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Rewrites the header's body length to what follows it.
void FixBodyLength(std::vector<uint8_t>& bytes) { SetNumber(bytes, 12, bytes.size() - kHeaderBytes, 4); }

// The name goes into SCOPED_TRACE, so a failure inside the loop says which lie got through.
struct Lie {
    const char* name;
    std::vector<uint8_t> bytes;
};

// Each of these frames is one lie told to a program expecting a send for
// target; the send fields start at byte 16.
std::vector<Lie> Lies(HWND target) {
    // Both starting frames are valid, so a refusal can come only from the change made to the copy.
    const std::vector<uint8_t> number = EncodeFrame(SendFrame(target, kArithmetic, BufferKind::None, {}, 1));
    const std::vector<uint8_t> text = EncodeFrame(SendFrame(target, kHash, BufferKind::TextIn, Bytes("abc")));
    std::vector<Lie> lies;
    // Takes the bytes by value, so each change works on a fresh copy and lies never add up. The
    // change is a plain function pointer, so the lambdas passed in cannot capture anything.
    auto add = [&](const char* name, std::vector<uint8_t> bytes, void (*change)(std::vector<uint8_t>&)) {
        change(bytes);
        lies.push_back({name, std::move(bytes)});
    };
    add("body length one too long", number, [](std::vector<uint8_t>& b) { ++b[12]; });
    add("body length one too short", number, [](std::vector<uint8_t>& b) { --b[12]; });
    // The header keeps its old body length, so it promises three bytes more than arrive.
    add("cut short", number, [](std::vector<uint8_t>& b) { b.resize(b.size() - 3); });
    add("header alone", number, [](std::vector<uint8_t>& b) { b.resize(kHeaderBytes); });
    add("header cut short", number, [](std::vector<uint8_t>& b) { b.resize(kHeaderBytes - 1); });
    // On a packet socket the receiver's recv returns 0 for this, the same value as for a closed
    // connection.
    add("empty packet", number, [](std::vector<uint8_t>& b) { b.clear(); });
    add("wrong magic", number, [](std::vector<uint8_t>& b) { b[0] ^= 1; });
    add("wrong version", number, [](std::vector<uint8_t>& b) { b[4] = 2; });
    add("unknown kind", number, [](std::vector<uint8_t>& b) { b[6] = 9; });
    // The body is resized to an answer's fixed fields and its length rewritten, so the header's
    // length agrees with the packet.
    add("an answer sent to a listener", number, [](std::vector<uint8_t>& b) { b[6] = 2; b.resize(kHeaderBytes + kAnswerFixedBytes); FixBodyLength(b); });
    add("unknown buffer kind", number, [](std::vector<uint8_t>& b) { b[16 + 12] = 7; });
    // The buffer length is the 4-byte field at 16 + 32 = 48. It says 1, one byte follows and the
    // body length is corrected, so all lengths agree; only a buffer under kind None is wrong.
    add("a number with a buffer length", number, [](std::vector<uint8_t>& b) { b[16 + 32] = 1; b.push_back(0); FixBodyLength(b); });
    // "abc" with its NUL is 4 bytes; the field now says 9 while 4 follow. The next lie says 3 and
    // leaves one byte over.
    add("buffer length longer than sent", text, [](std::vector<uint8_t>& b) { b[16 + 32] += 5; });
    add("buffer length shorter than sent", text, [](std::vector<uint8_t>& b) { b[16 + 32] -= 1; });
    add("text without its NUL", text, [](std::vector<uint8_t>& b) { b.back() = 'x'; });
    add("a buffer and an lParam", text, [](std::vector<uint8_t>& b) { b[16 + 24] = 1; });
    // The body length counts the extra byte but the buffer length still says 4, so one byte
    // belongs to no field.
    add("trailing byte", text, [](std::vector<uint8_t>& b) { b.push_back(0); FixBodyLength(b); });
    // Drops the old text, then writes a length of one past the limit and as many zero bytes. The
    // lengths agree and the last byte is a NUL, which leaves the limit as the reason to refuse.
    add("buffer past the limit", text, [](std::vector<uint8_t>& b) {
        b.resize(kHeaderBytes + kSendFixedBytes);
        SetNumber(b, 16 + 32, kMaxRemoteBuffer + 1, 4);
        b.insert(b.end(), kMaxRemoteBuffer + 1, 0);
        FixBodyLength(b);
    });
    add("packet past the largest frame", number, [](std::vector<uint8_t>& b) {
        // One byte more than a receive buffer of the largest frame can hold, with a header that
        // states the size honestly.
        b.resize(kMaxFrameBytes + 1);
        FixBodyLength(b);
    });
    return lies;
}

// Handles start at 0x1000 and go up by 4, and titles carry the index, so entry 99 must read back
// as "Title 99".
std::vector<uint8_t> ListFrame(uint32_t count) {
    Frame f{FrameKind::List, 3, {}, {}, {}};
    for (uint32_t i = 0; i < count; ++i) f.windows.push_back({0x1000u + 4 * i, "Class", "Title " + std::to_string(i)});
    return EncodeFrame(f);
}

// Closed means the other end hung up without sending data. Silent covers the rest: no event within
// the wait, a failed connect, or bytes that do not decode. Tests that expect a drop therefore
// cannot pass on a program that merely ignores the frame.
enum class Outcome { Answered, Closed, Silent };

struct RawResult {
    Outcome outcome = Outcome::Silent;
    Frame answer;
};

// A SOCK_SEQPACKET socket keeps packet boundaries, so one send is one frame and a short frame
// arrives as a short packet. The caller owns the returned descriptor; -1 means the connect failed.
int ConnectRaw(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most all but the last byte, which stays zero from the initializer, so the path is
    // always terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads one packet at most and leaves the descriptor open, so the flood test can call it
// repeatedly on one connection.
RawResult ReadOutcome(int fd) {
    RawResult result;
    pollfd p{fd, POLLIN, 0};
    // Waits up to ten seconds; a timeout and a poll error both leave the outcome Silent.
    if (poll(&p, 1, 10000) <= 0) return result;
    std::vector<uint8_t> buffer(kMaxFrameBytes);
    const ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
    // Linux reports ECONNRESET instead of an end of stream when the other end closes with packets
    // still unread, as happens after a flood.
    if (n == 0 || (n < 0 && errno == ECONNRESET)) {
        result.outcome = Outcome::Closed;
    } else if (n > 0 && DecodeFrame(buffer.data(), static_cast<size_t>(n), &result.answer)) {
        result.outcome = Outcome::Answered;
    }
    return result;
}

RawResult RawExchange(const std::string& path, const std::vector<uint8_t>& bytes) {
    const int fd = ConnectRaw(path);
    if (fd < 0) return {};
    // The result is not checked because the listener may already have hung up; ReadOutcome then
    // reports that. MSG_NOSIGNAL keeps such a send from killing the test with SIGPIPE.
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    RawResult result = ReadOutcome(fd);
    close(fd);
    return result;
}

}  // namespace

TEST(RemoteWire, FramesReadBackAsWritten) {
    // The two high bytes are not valid UTF-8, so the text has to travel as raw bytes, without
    // conversion.
    Frame text = SendFrame(reinterpret_cast<HWND>(uintptr_t{0x1234}), kHash, BufferKind::TextIn, Bytes("\xC4\xE3 ok"));
    Frame nullText = SendFrame(nullptr, kHash, BufferKind::TextIn, {});
    // Exactly at the limit, which must still pass; one byte more is refused in the next test.
    Frame inOut = SendFrame(nullptr, kScramble, BufferKind::BufferInOut, std::vector<uint8_t>(kMaxRemoteBuffer, 0xAB));
    // High bits are set in both parameters, so a cut to 32 bits anywhere on the way would show.
    Frame number = SendFrame(nullptr, kArithmetic, BufferKind::None, {}, 0xFFFFFFFFFFFFFFFBull);
    number.send.wParam = 0x8000000000000001ull;
    Frame answer{FrameKind::Answer, 9, {}, {-42, {1, 2, 3}}, {}};
    Frame query{FrameKind::ListQuery, 10, {}, {}, {}};
    // Every field is compared for every kind, so parts a kind does not carry must come back at
    // their defaults as well.
    for (const Frame* f : {&text, &nullText, &inOut, &number, &answer, &query}) {
        const std::vector<uint8_t> bytes = EncodeFrame(*f);
        Frame back;
        ASSERT_TRUE(DecodeFrame(bytes.data(), bytes.size(), &back));
        EXPECT_EQ(back.kind, f->kind);
        EXPECT_EQ(back.sequence, f->sequence);
        EXPECT_EQ(back.send.window, f->send.window);
        EXPECT_EQ(back.send.message, f->send.message);
        EXPECT_EQ(back.send.bufferKind, f->send.bufferKind);
        EXPECT_EQ(back.send.wParam, f->send.wParam);
        EXPECT_EQ(back.send.lParam, f->send.lParam);
        EXPECT_EQ(back.send.hasBuffer, f->send.hasBuffer);
        EXPECT_EQ(back.send.buffer, f->send.buffer);
        EXPECT_EQ(back.answer.result, f->answer.result);
        EXPECT_EQ(back.answer.buffer, f->answer.buffer);
    }
    const std::vector<uint8_t> list = ListFrame(kMaxListedWindows);
    Frame back;
    ASSERT_TRUE(DecodeFrame(list.data(), list.size(), &back));
    ASSERT_EQ(back.windows.size(), kMaxListedWindows);
    EXPECT_EQ(back.windows[99].title, "Title 99");
}

TEST(RemoteWire, EncoderCutsWhatTheFormatCannotHold) {
    Frame f{FrameKind::List, 1, {}, {}, {}};
    // Too much in each direction at once: five windows over the limit, with names of 300 and 400
    // bytes. The encoder has to trim them, and the result must still decode.
    f.windows.assign(kMaxListedWindows + 5, ListedWindow{1, std::string(300, 'c'), std::string(400, 't')});
    const std::vector<uint8_t> bytes = EncodeFrame(f);
    EXPECT_LE(bytes.size(), kMaxFrameBytes);
    Frame back;
    ASSERT_TRUE(DecodeFrame(bytes.data(), bytes.size(), &back));
    ASSERT_EQ(back.windows.size(), kMaxListedWindows);
    EXPECT_EQ(back.windows[0].className.size(), kMaxNameBytes);
    EXPECT_EQ(back.windows[0].title.size(), kMaxNameBytes);
    // A buffer past the limit is not written at all.
    EXPECT_TRUE(EncodeFrame(SendFrame(nullptr, kHash, BufferKind::TextIn, std::vector<uint8_t>(kMaxRemoteBuffer + 1, 0))).empty());
}

TEST(RemoteWire, DecoderRefusesEveryLie) {
    // The decoder only sees bytes, so the handle need not belong to a window.
    std::vector<Lie> lies = Lies(reinterpret_cast<HWND>(uintptr_t{0x1000}));
    std::vector<uint8_t> list = ListFrame(2);
    // A list body starts with its 4-byte count, here raised to 3 while two entries follow.
    SetNumber(list, 16, 3, 4);
    lies.push_back({"list count past its entries", list});
    list = ListFrame(2);
    SetNumber(list, 16, kMaxListedWindows + 1, 4);
    lies.push_back({"list count past the limit", list});
    list = ListFrame(1);
    // The first entry follows the 4-byte count and opens with an 8-byte handle, so its class name
    // length is at 16 + 4 + 8 = 28.
    list[16 + 4 + 8] = 200;  // class name length past the frame
    lies.push_back({"name length past the frame", list});
    for (const Lie& lie : lies) {
        SCOPED_TRACE(lie.name);
        Frame out;
        EXPECT_FALSE(DecodeFrame(lie.bytes.data(), lie.bytes.size(), &out));
    }
}

TEST_F(RemoteTest, ListenerDropsLyingFramesUnanswered) {
    const std::string path = OwnSocketPath();
    for (const Lie& lie : Lies(m_hOrigin)) {
        SCOPED_TRACE(lie.name);
        RawResult result;
        // ReadOutcome blocks, and the program that has to react is this same one, so the exchange
        // runs inside WhilePumping.
        WhilePumping([&] { result = RawExchange(path, lie.bytes); });
        EXPECT_EQ(result.outcome, Outcome::Closed);
    }
    EXPECT_TRUE(Received().empty());
    // The same program still answers a frame that tells the truth.
    RawResult result;
    WhilePumping([&] { result = RawExchange(path, EncodeFrame(SendFrame(m_hOrigin, kArithmetic, BufferKind::None, {}, 1))); });
    ASSERT_EQ(result.outcome, Outcome::Answered);
    EXPECT_EQ(result.answer.kind, FrameKind::Answer);
    // SendFrame's fixed sequence, which the answer has to repeat.
    EXPECT_EQ(result.answer.sequence, 7u);
    EXPECT_EQ(result.answer.answer.result, 4);
    // Exactly one call in the whole test, so none of the lies reached the window late.
    EXPECT_EQ(Received()[kArithmetic], 1);
}

TEST_F(RemoteTest, SendsOnlyReachTopLevelWindowsWithMatchingRules) {
    const std::string path = OwnSocketPath();
    HWND child = CreateWindow("RemoteOrigin", "", WS_CHILD, 0, 0, 10, 10, m_hOrigin, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    // Unlike the lies, these frames are well formed: the overlong text, for one, is all zeros and
    // so ends in a NUL. They must get past the decoder and be turned down by the window and rule
    // checks, with an answer of 0 and no buffer, not with a dropped connection.
    struct Case {
        const char* name;
        Frame frame;
    } cases[] = {
        {"a child window", SendFrame(child, kArithmetic, BufferKind::None, {}, 1)},
        {"no such window", SendFrame(reinterpret_cast<HWND>(uintptr_t{0xFFFFF0}), kArithmetic, BufferKind::None, {}, 1)},
        {"a message without a rule", SendFrame(m_hOrigin, kUnruled, BufferKind::None, {}, 1)},
        {"a buffer kind the rule does not say", SendFrame(m_hOrigin, kArithmetic, BufferKind::TextIn, Bytes("a"))},
        {"a buffer of another size than the rule's", SendFrame(m_hOrigin, kScramble, BufferKind::BufferInOut, std::vector<uint8_t>(kScrambleBytes + 1, 1))},
        {"a text longer than the rule's", SendFrame(m_hOrigin, kHash, BufferKind::TextIn, std::vector<uint8_t>(kTextBytes + 1, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawResult result;
        WhilePumping([&] { result = RawExchange(path, EncodeFrame(c.frame)); });
        ASSERT_EQ(result.outcome, Outcome::Answered);
        EXPECT_EQ(result.answer.answer.result, 0);
        EXPECT_TRUE(result.answer.answer.buffer.empty());
    }
    EXPECT_TRUE(Received().empty());
    DestroyWindow(child);
}

TEST_F(RemoteTest, FloodOnOneConnectionIsDroppedAndTheProgramGoesOn) {
    const std::string path = OwnSocketPath();
    const std::vector<uint8_t> bytes = EncodeFrame(SendFrame(m_hOrigin, kArithmetic, BufferKind::None, {}, 1));
    // Counts the packets the socket took, not those the program read or answered.
    int accepted = 0;
    Outcome outcome = Outcome::Silent;
    WhilePumping([&] {
        const int fd = ConnectRaw(path);
        if (fd < 0) return;
        timeval limit{2, 0};
        // Once the queue is full send blocks; after two seconds it fails instead, and the loop
        // below ends.
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        // Sends without waiting for answers: a sender that does not keep to
        // one send at a time is dropped, whatever it still has queued.
        for (int i = 0; i < 10000; ++i) {
            if (send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size())) break;
            ++accepted;
        }
        // Skips an answer that was sent before the drop and stops at the first outcome that is
        // Closed or Silent.
        do {
            outcome = ReadOutcome(fd).outcome;
        } while (outcome == Outcome::Answered);
        close(fd);
    });
    // Proves that a second frame really was sent without waiting, or the test would show nothing.
    EXPECT_GT(accepted, 1);
    EXPECT_EQ(outcome, Outcome::Closed);
    // The first frame may or may not be handled before the flood is noticed, so both 0 and 1 are
    // right.
    EXPECT_LE(Received()[kArithmetic], 1);
    RawResult result;
    // A fresh connection, because the drop must cost only the flooding one.
    WhilePumping([&] { result = RawExchange(path, bytes); });
    ASSERT_EQ(result.outcome, Outcome::Answered);
    EXPECT_EQ(result.answer.answer.result, 4);
}

TEST_F(RemoteTest, ConnectionsPastTheCapAreRefusedAndTheRestServed) {
    const std::string path = OwnSocketPath();
    const std::vector<uint8_t> bytes = EncodeFrame(SendFrame(m_hOrigin, kArithmetic, BufferKind::None, {}, 1));
    int answered = 0;
    int closed = 0;
    WhilePumping([&] {
        std::vector<int> fds;
        // All connections are opened before the first is used or closed, so they count against the
        // cap together.
        for (int i = 0; i < 100; ++i) fds.push_back(ConnectRaw(path));
        for (int fd : fds)
            if (fd >= 0) send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        for (int fd : fds) {
            if (fd < 0) continue;
            const Outcome outcome = ReadOutcome(fd).outcome;
            answered += outcome == Outcome::Answered;
            closed += outcome == Outcome::Closed;
            close(fd);
        }
    });
    EXPECT_GT(answered, 0);
    EXPECT_GT(closed, 0);
    // Holds only if each connect succeeded and no connection was left Silent; a refused one must
    // be closed, not ignored.
    EXPECT_EQ(answered + closed, 100);
    // One call for each answered connection, so a refused one never reached the window.
    EXPECT_EQ(Received()[kArithmetic], answered);
}

// ---- A peer whose answers lie -------------------------------------------------------
namespace {

// A fake program in the folder: it lists one window and answers every send
// with the bytes the test chose, made from the send's sequence number.
class CLyingPeer {
public:
    using Answer = std::vector<uint8_t> (*)(uint32_t sequence);

    // The thread starts only if bind, listen and rename all succeed. Otherwise there is no peer to
    // find, and the test stops at its WaitForWindow check.
    CLyingPeer(const std::string& dir, const std::string& title) : m_strTitle(title) {
        const std::string temporary = dir + "/.t-fake";
        m_strPath = dir + "/w-fake-" + std::to_string(getpid());
        m_listenFd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, temporary.c_str(), sizeof address.sun_path - 1);
        // Listening before the socket takes its final name, as programs do.
        if (bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            listen(m_listenFd, 8) == 0 && rename(temporary.c_str(), m_strPath.c_str()) == 0)
            m_thread = std::thread([this] { Serve(); });
    }
    // The order matters: Serve polls the listening socket, so it must have ended before that is
    // closed. It sees the flag within one 20 ms poll.
    ~CLyingPeer() {
        m_bStop = true;
        if (m_thread.joinable()) m_thread.join();
        close(m_listenFd);
        unlink(m_strPath.c_str());
    }
    // Must be called before the first send to the fake window, since Serve calls the pointer
    // without a null check.
    void SetAnswer(Answer answer) { m_answer = answer; }

private:
    void Serve() {
        std::vector<int> fds;
        std::vector<uint8_t> buffer(kMaxFrameBytes);
        while (!m_bStop) {
            // Slot 0 is the listener and the rest mirror fds. The list is rebuilt each round, so
            // fds can grow or shrink below without upsetting the loop over polled; a new
            // connection is first read in the next round.
            std::vector<pollfd> polled{{m_listenFd, POLLIN, 0}};
            for (int fd : fds) polled.push_back({fd, POLLIN, 0});
            if (poll(polled.data(), polled.size(), 20) <= 0) continue;
            if (polled[0].revents != 0) fds.push_back(accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC));
            for (size_t i = 1; i < polled.size(); ++i) {
                if (polled[i].revents == 0) continue;
                const int fd = polled[i].fd;
                const ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
                Frame frame;
                // n is tested first, so a negative value is never cast to a size.
                if (n <= 0 || !DecodeFrame(buffer.data(), static_cast<size_t>(n), &frame)) {
                    close(fd);
                    fds.erase(std::find(fds.begin(), fds.end(), fd));
                    continue;
                }
                std::vector<uint8_t> reply;
                // The window list is answered truthfully under the query's own sequence, so the
                // peer can be found; only answers to sends lie.
                if (frame.kind == FrameKind::ListQuery) {
                    Frame list{FrameKind::List, frame.sequence, {}, {}, {{0x1000, "FakeClass", m_strTitle}}};
                    reply = EncodeFrame(list);
                } else {
                    reply = m_answer.load()(frame.sequence);
                }
                // An empty reply means staying silent with the connection left open, which forces
                // the sender to time out.
                if (!reply.empty()) send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
        }
        for (int fd : fds) close(fd);
    }

    std::string m_strTitle;
    std::string m_strPath;
    int m_listenFd = -1;
    std::atomic<bool> m_bStop{false};
    // Atomic because the test thread swaps it between sends while Serve runs.
    std::atomic<Answer> m_answer{nullptr};
    std::thread m_thread;
};

// The result is 1 and the fill 0x77, so an answer wrongly taken differs from the expected 0 and
// from the caller's own bytes.
std::vector<uint8_t> AnswerWith(uint32_t sequence, size_t bufferBytes, FrameKind kind = FrameKind::Answer) {
    Frame f{kind, sequence, {}, {1, std::vector<uint8_t>(bufferBytes, 0x77)}, {}};
    return EncodeFrame(f);
}

}  // namespace

TEST_F(RemoteTest, AnswersThatLieAreNotTakenAndTheBufferStaysUntouched) {
    const std::string title = Unique("liar");
    CLyingPeer liar(m_dir, title);
    HWND peer = WaitForWindow(title);
    ASSERT_NE(peer, nullptr);
    struct Case {
        const char* name;
        CLyingPeer::Answer answer;
    } cases[] = {
        {"a buffer one byte short", [](uint32_t s) { return AnswerWith(s, kScrambleBytes - 1); }},
        {"a buffer one byte long", [](uint32_t s) { return AnswerWith(s, kScrambleBytes + 1); }},
        {"another sequence number", [](uint32_t s) { return AnswerWith(s + 1, kScrambleBytes); }},
        {"a list for an answer", [](uint32_t s) { return AnswerWith(s, kScrambleBytes, FrameKind::List); }},
        {"its body length lying", [](uint32_t s) { auto b = AnswerWith(s, kScrambleBytes); ++b[12]; return b; }},
        {"cut short", [](uint32_t s) { auto b = AnswerWith(s, kScrambleBytes); b.resize(b.size() - 1); return b; }},
        {"past the largest frame", [](uint32_t s) { auto b = AnswerWith(s, kScrambleBytes); b.resize(kMaxFrameBytes + 1); return b; }},
        {"no answer at all", [](uint32_t) { return std::vector<uint8_t>{}; }},
    };
    // The case without an answer ends only by this timeout, so it is set low.
    SetRemoteSendTimeout(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        liar.SetAnswer(c.answer);
        uint8_t buffer[kScrambleBytes];
        // 0x11 differs from the peer's 0x77, so even one copied byte lowers the count checked
        // below.
        std::memset(buffer, 0x11, sizeof buffer);
        EXPECT_EQ(SendMessage(peer, kScramble, 0, reinterpret_cast<LPARAM>(buffer)), 0);
        EXPECT_EQ(std::count(buffer, buffer + sizeof buffer, 0x11), static_cast<long>(sizeof buffer));
    }
    // The truth is taken: the control that the fake peer is reached at all.
    liar.SetAnswer([](uint32_t s) { return AnswerWith(s, kScrambleBytes); });
    uint8_t buffer[kScrambleBytes] = {};
    EXPECT_EQ(SendMessage(peer, kScramble, 0, reinterpret_cast<LPARAM>(buffer)), 1);
    EXPECT_EQ(std::count(buffer, buffer + sizeof buffer, 0x77), static_cast<long>(sizeof buffer));
    // A number message gets no buffer back either.
    liar.SetAnswer([](uint32_t s) { return AnswerWith(s, 4); });
    // The answer is well formed and its result is 1, but the four buffer bytes make the whole of
    // it refused, so the send returns 0.
    EXPECT_EQ(SendMessage(peer, kArithmetic, 1, 1), 0);
}

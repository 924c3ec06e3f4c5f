// The link to other programs of this user: one listening socket per
// program in the runtime folder, a listener thread, the known peers and
// the stand-in handles for their windows.
//
// Sockets are sequenced-packet Unix sockets, so one frame is one packet.
// A program binds under a temporary name, listens and only then renames
// the socket to "w-<pid>-<random>": a socket under a final name that
// refuses connections belongs to a dead program and is removed.
//
// Receiving: the listener thread accepts connections of this user only
// (checked peer credentials), reads one frame at a time from each, answers
// window-list queries from the copy the user-interface thread last
// published, and queues sends.  A connection with a queued send is not read
// again until the user-interface thread has answered it, so the queue never
// holds more than one frame per connection, and connections are capped.
// The user-interface thread serves the queue whenever the message loop
// looks for a message, and while it waits for an answer of its own.
//
// Sending: a connection per peer is kept open while idle; the peer's end
// closing tells that the program has gone.  When a program's windows
// change, it republishes its list and touches its socket, so the others'
// folder watch (inotify) tells them to ask again: with nothing changed,
// listing the other programs' windows costs no connection at all.
#include "remote_link.h"

#include "runtime_folder.h"
#include "wire_format.h"

#include "core/window_internal.h"

#include <platform/kernel/debug.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <new>
#include <poll.h>
#include <pthread.h>
#include <random>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace remote_link {
namespace {

using namespace remote_wire;

// Stand-in handles live far above the window table's numbers.
constexpr uintptr_t kStandInBase = uintptr_t{1} << (sizeof(uintptr_t) * 8 - 2);
constexpr size_t kMaxConnections = 32;
constexpr size_t kMaxIdlePerPeer = 2;
// Sends nested inside the serving of other sends (programs that answer by
// sending back); deeper ones are refused rather than run out of stack.
constexpr int kMaxNesting = 16;
constexpr long long kLongestWaitMs = 1000;
constexpr char kSocketPrefix[] = "w-";
constexpr char kTemporaryPrefix[] = ".t-";

enum class Got { Frame, Nothing, Broken };

Got ReceiveFrame(int fd, std::vector<uint8_t>& buffer, Frame* frame) {
    buffer.resize(kMaxFrameBytes);
    // MSG_TRUNC answers a packet's real length, so an oversized one shows.
    const ssize_t n = recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC);
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Got::Nothing : Got::Broken;
    if (n == 0 || static_cast<size_t>(n) > buffer.size()) return Got::Broken;  // closed, or oversized
    return DecodeFrame(buffer.data(), static_cast<size_t>(n), frame) ? Got::Frame : Got::Broken;
}

bool SendBytes(int fd, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return false;
    const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    return n == static_cast<ssize_t>(bytes.size());
}

bool SameUser(int fd) {
    ucred cred{};
    socklen_t length = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && length == sizeof cred &&
           cred.uid == geteuid();
}

void Signal(int eventFd) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = write(eventFd, &one, sizeof one);
}

void Drain(int eventFd) {
    uint64_t value = 0;
    [[maybe_unused]] const ssize_t ignored = read(eventFd, &value, sizeof value);
}

bool IsSocketName(const std::string& name) { return name.rfind(kSocketPrefix, 0) == 0; }

// Equal to full cut to what a list carries.
bool SameListed(const std::string& listed, const std::string& full) {
    const size_t n = std::min(full.size(), kMaxNameBytes);
    return listed.size() == n && full.compare(0, n, listed) == 0;
}

BufferKind WireKind(RemoteBuffer::Kind kind) {
    switch (kind) {
    case RemoteBuffer::Kind::TextIn: return BufferKind::TextIn;
    case RemoteBuffer::Kind::BufferInOut: return BufferKind::BufferInOut;
    default: return BufferKind::None;
    }
}

struct Incoming {
    int fd = -1;
    Frame frame;
};

struct Peer {
    std::vector<ListedWindow> windows;
    std::vector<int> idle;  // open connections not in use
    bool current = false;   // windows as the peer last published them
    bool refused = false;   // another user's, or answered wrongly; asked again when its socket changes
};

struct StandIn {
    std::string peer;
    uint64_t window = 0;
};

class CLink {
public:
    ~CLink() { Stop(); }

    bool Running() {
        if (m_state == State::Unstarted) Start();
        return m_state == State::Running;
    }
    void Stop();
    void SetTimeout(DWORD ms) { m_nTimeoutMs = ms; }
    void ForkedChild();

    void ServeIncoming();
    bool WaitForIncoming(long long ms);
    std::vector<HWND> RemoteTopLevels();
    bool Exists(HWND standIn, bool refresh);
    bool Describe(HWND standIn, std::string* className, std::string* title, bool refresh);
    LRESULT Send(HWND standIn, UINT message, WPARAM wParam, LPARAM lParam);
    void BackendChanged(IWindowBackend* backend) {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_pWakeTarget = backend;
    }

private:
    enum class State { Unstarted, Off, Running };
    enum class Connected { Yes, Stale, Gone, Refused, Busy };

    void Start();
    void Say(const std::string& text) { OutputDebugString(("Messages between programs: " + text + "\n").c_str()); }
    bool Address(const std::string& name, sockaddr_un* address) const;

    // Listener thread.
    void Listen();
    bool AnswerList(int fd, uint32_t sequence);
    void Queue(int fd, Frame&& frame);

    // User-interface thread: serving.
    void PublishIfChanged();
    void ServeOne(Incoming& item);
    AnswerBody Deliver(const SendBody& send);
    void GiveBack(int fd, bool keep);

    // User-interface thread: peers.
    void Refresh();
    void ReadFolderEvents(bool* rescan);
    void Rescan();
    void CheckIdleConnections();
    void FetchList(const std::string& name);
    void Forget(const std::string& name);
    void SyncStandIns(const std::string& name);
    HWND StandInFor(const std::string& name, uint64_t window);
    Connected Connect(const std::string& name, int* fd);
    bool Exchange(const std::string& name, Frame& request, FrameKind expected, Frame* reply);
    Peer* FindPeer(const std::string& name) {
        auto it = m_peers.find(name);
        return it == m_peers.end() ? nullptr : &it->second;
    }

    State m_state = State::Unstarted;
    int m_dirFd = -1;
    int m_listenFd = -1;
    int m_inotifyFd = -1;
    int m_wakeFd = -1;  // listener -> user-interface thread: a send is queued
    int m_ctlFd = -1;   // user-interface thread -> listener: connections given back, stop
    std::string m_ownName;
    std::thread m_listener;
    DWORD m_nTimeoutMs = 2000;

    // Shared with the listener, under m_mutex.
    std::mutex m_mutex;
    std::deque<Incoming> m_incoming;
    std::vector<std::pair<int, bool>> m_givenBack;  // fd, keep open
    std::vector<uint8_t> m_listFrame;               // the published list, sequence 0
    bool m_bStop = false;
    std::atomic<bool> m_bPending{false};

    std::mutex m_wakeMutex;
    IWindowBackend* m_pWakeTarget = nullptr;

    // User-interface thread only.
    std::vector<ListedWindow> m_published;
    std::map<std::string, Peer> m_peers;
    bool m_bScanned = false;
    std::map<uintptr_t, StandIn> m_standIns;
    std::map<std::pair<std::string, uint64_t>, uintptr_t> m_standInOf;
    uintptr_t m_nextStandIn = kStandInBase;
    uint32_t m_nSequence = 0;
    int m_nNesting = 0;
    std::vector<uint8_t> m_buffer;
};

CLink& Link() {
    static CLink link;
    return link;
}

// ---- Starting and stopping ----------------------------------------------------
bool CLink::Address(const std::string& name, sockaddr_un* address) const {
    // The folder is reached through its open descriptor: the path cannot be
    // swapped after the checks, and a long path still fits sun_path.
    const std::string path = "/proc/self/fd/" + std::to_string(m_dirFd) + "/" + name;
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof address->sun_path) return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

void CLink::Start() {
    m_state = State::Off;
    remote_folder::Opened folder = remote_folder::OpenRuntimeFolder();
    if (folder.state == remote_folder::Opened::State::Off) return;
    if (folder.state == remote_folder::Opened::State::Refused) {
        Say("off, the folder " + folder.path + " is refused: " + folder.problem);
        return;
    }
    m_dirFd = folder.fd;
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%d-%08x", static_cast<int>(getpid()),
                  static_cast<unsigned>(std::random_device{}()));
    m_ownName = std::string(kSocketPrefix) + suffix;
    const std::string temporary = std::string(kTemporaryPrefix) + suffix;
    const std::string watched = "/proc/self/fd/" + std::to_string(m_dirFd);

    sockaddr_un address;
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_ctlFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_inotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    m_listenFd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const bool ready =
        m_wakeFd >= 0 && m_ctlFd >= 0 && m_inotifyFd >= 0 && m_listenFd >= 0 &&
        inotify_add_watch(m_inotifyFd, watched.c_str(),
                          IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO) >= 0 &&
        Address(temporary, &address) &&
        bind(m_listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        listen(m_listenFd, 64) == 0 && renameat(m_dirFd, temporary.c_str(), m_dirFd, m_ownName.c_str()) == 0;
    if (!ready) {
        Say(std::string("off, the socket cannot be set up: ") + std::strerror(errno));
        unlinkat(m_dirFd, temporary.c_str(), 0);
        m_ownName.clear();
        m_state = State::Running;  // so that Stop closes what was opened
        Stop();
        m_state = State::Off;
        return;
    }
    static const bool watchingForks = pthread_atfork(nullptr, nullptr, [] { Link().ForkedChild(); }) == 0;
    (void)watchingForks;
    m_listFrame = EncodeFrame(Frame{FrameKind::List, 0, {}, {}, {}});
    m_published.clear();
    m_bStop = false;
    m_state = State::Running;
    PublishIfChanged();
    m_listener = std::thread([this] { Listen(); });
}

void CLink::Stop() {
    if (m_state == State::Running) {
        if (m_listener.joinable()) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_bStop = true;
            }
            Signal(m_ctlFd);
            m_listener.join();
        }
        if (!m_ownName.empty()) unlinkat(m_dirFd, m_ownName.c_str(), 0);
        for (auto& [name, peer] : m_peers)
            for (int fd : peer.idle) close(fd);
        for (int* fd : {&m_listenFd, &m_inotifyFd, &m_wakeFd, &m_ctlFd, &m_dirFd}) {
            if (*fd >= 0) close(*fd);
            *fd = -1;
        }
        m_incoming.clear();  // their connections were closed by the listener
        m_givenBack.clear();
        m_peers.clear();
        m_standIns.clear();
        m_standInOf.clear();
        m_published.clear();
        m_ownName.clear();
        m_bScanned = false;
        m_bPending = false;
    }
    m_state = State::Unstarted;
}

// A child forked without exec has no listener thread and must not answer,
// send or remove anything in its parent's name: it drops its copies of the
// descriptors (so a peer still sees the parent's connections end with the
// parent) and sees no other programs.  Runs inside fork: no allocation.
void CLink::ForkedChild() {
    if (m_state != State::Running) return;
    // The thread object names a thread of the parent: forget it without
    // asking the thread library about it.
    new (&m_listener) std::thread();
    for (auto& [name, peer] : m_peers)
        for (int fd : peer.idle) close(fd);
    for (int fd : {m_listenFd, m_inotifyFd, m_wakeFd, m_ctlFd, m_dirFd}) close(fd);
    m_state = State::Off;
}

// ---- The listener thread ------------------------------------------------------
void CLink::Listen() {
    struct Connection {
        int fd;
        bool busy;  // a send of it is queued or being served
    };
    std::vector<Connection> connections;
    std::vector<pollfd> fds;
    std::vector<uint8_t> buffer;
    auto find = [&](int fd) {
        return std::find_if(connections.begin(), connections.end(), [fd](const Connection& c) { return c.fd == fd; });
    };
    for (;;) {
        fds.clear();
        fds.push_back(pollfd{m_ctlFd, POLLIN, 0});
        fds.push_back(pollfd{m_listenFd, POLLIN, 0});
        for (const Connection& c : connections)
            if (!c.busy) fds.push_back(pollfd{c.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents != 0) {
            Drain(m_ctlFd);
            std::vector<std::pair<int, bool>> givenBack;
            bool stop = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                givenBack.swap(m_givenBack);
                stop = m_bStop;
            }
            for (auto [fd, keep] : givenBack) {
                auto it = find(fd);
                if (it == connections.end()) continue;
                if (keep) {
                    it->busy = false;
                } else {
                    close(fd);
                    connections.erase(it);
                }
            }
            if (stop) break;
        }
        for (size_t i = 2; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            auto it = find(fds[i].fd);
            if (it == connections.end() || it->busy) continue;
            Frame frame;
            const Got got = ReceiveFrame(it->fd, buffer, &frame);
            if (got == Got::Nothing) continue;
            bool keep = got == Got::Frame;
            if (keep && frame.kind == FrameKind::Send) {
                it->busy = true;
                Queue(it->fd, std::move(frame));
                continue;
            }
            keep = keep && frame.kind == FrameKind::ListQuery && AnswerList(it->fd, frame.sequence);
            if (!keep) {
                close(it->fd);
                connections.erase(it);
            }
        }
        if (fds[1].revents != 0) {
            for (;;) {
                const int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                if (fd < 0) break;
                // Another user's program is closed unanswered, and so is any
                // connection past the cap.
                if (!SameUser(fd) || connections.size() >= kMaxConnections) {
                    close(fd);
                    continue;
                }
                connections.push_back(Connection{fd, false});
            }
        }
    }
    for (const Connection& c : connections) close(c.fd);
}

bool CLink::AnswerList(int fd, uint32_t sequence) {
    std::vector<uint8_t> bytes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        bytes = m_listFrame;
    }
    if (bytes.size() < kHeaderBytes) return false;
    for (size_t i = 0; i < 4; ++i) bytes[8 + i] = static_cast<uint8_t>(sequence >> (8 * i));
    return SendBytes(fd, bytes);
}

void CLink::Queue(int fd, Frame&& frame) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_incoming.push_back(Incoming{fd, std::move(frame)});
    }
    m_bPending = true;
    Signal(m_wakeFd);
    std::lock_guard<std::mutex> lock(m_wakeMutex);
    if (m_pWakeTarget != nullptr) m_pWakeTarget->Wake();
}

// ---- Serving ---------------------------------------------------------------------
void CLink::PublishIfChanged() {
    const std::vector<HWND>& tops = User().topLevels;
    bool same = m_published.size() == std::min(tops.size(), kMaxListedWindows);
    for (size_t i = 0; same && i < m_published.size(); ++i) {
        const Window* w = GetWindowObject(tops[i]);
        same = w != nullptr && m_published[i].window == reinterpret_cast<uintptr_t>(tops[i]) &&
               SameListed(m_published[i].className, w->cls->name) && SameListed(m_published[i].title, w->text);
    }
    if (same) return;
    m_published.clear();
    for (HWND hwnd : tops) {
        const Window* w = GetWindowObject(hwnd);
        if (w == nullptr || m_published.size() == kMaxListedWindows) continue;
        m_published.push_back(ListedWindow{reinterpret_cast<uintptr_t>(hwnd), w->cls->name.substr(0, kMaxNameBytes),
                                           w->text.substr(0, kMaxNameBytes)});
    }
    Frame list{FrameKind::List, 0, {}, {}, m_published};
    std::vector<uint8_t> bytes = EncodeFrame(list);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_listFrame.swap(bytes);
    }
    // The others watch the folder: a new time stamp tells them to ask again.
    utimensat(m_dirFd, m_ownName.c_str(), nullptr, 0);
}

void CLink::ServeIncoming() {
    if (!Running()) return;
    PublishIfChanged();
    if (!m_bPending.exchange(false)) return;
    for (;;) {
        Incoming item;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_incoming.empty()) break;
            item = std::move(m_incoming.front());
            m_incoming.pop_front();
        }
        ServeOne(item);
    }
}

void CLink::ServeOne(Incoming& item) {
    // The sender may have given up (timed out, gone) while the send waited;
    // then it is not run.  A sender never writes again before its answer,
    // so anything readable also ends the connection.
    pollfd probe{item.fd, POLLIN, 0};
    bool keep = poll(&probe, 1, 0) == 0;
    if (keep) {
        Frame answer{FrameKind::Answer, item.frame.sequence, {}, Deliver(item.frame.send), {}};
        PublishIfChanged();
        keep = SendBytes(item.fd, EncodeFrame(answer));
    }
    GiveBack(item.fd, keep);
}

AnswerBody CLink::Deliver(const SendBody& send) {
    AnswerBody out;
    const auto hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(send.window));
    const Window* w = GetWindowObject(hwnd);
    RemoteBuffer rule;
    // Only top-level windows are offered to other programs, and only
    // messages this program has a matching rule for reach them.
    if (w == nullptr || !IsTopLevel(w) || w->destroying || !RuleFor(send.message, static_cast<WPARAM>(send.wParam), &rule) ||
        WireKind(rule.kind) != send.bufferKind)
        return out;
    LPARAM lParam = 0;
    std::vector<uint8_t> local;  // the window's private copy
    switch (send.bufferKind) {
    case BufferKind::None: lParam = static_cast<LPARAM>(send.lParam); break;
    case BufferKind::TextIn:
        if (send.hasBuffer) {
            if (send.buffer.size() > rule.bytes) return out;
            local.assign(rule.bytes, 0);
            std::copy(send.buffer.begin(), send.buffer.end(), local.begin());
        }
        break;
    case BufferKind::BufferInOut:
        if (send.hasBuffer) {
            if (send.buffer.size() != rule.bytes) return out;
            local = send.buffer;
        }
        break;
    }
    if (!local.empty()) lParam = reinterpret_cast<LPARAM>(local.data());
    out.result = SendToWindow(hwnd, send.message, static_cast<WPARAM>(send.wParam), lParam);
    if (send.bufferKind == BufferKind::BufferInOut) out.buffer = std::move(local);
    return out;
}

void CLink::GiveBack(int fd, bool keep) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_givenBack.emplace_back(fd, keep);
    }
    Signal(m_ctlFd);
}

bool CLink::WaitForIncoming(long long ms) {
    if (!Running()) return false;
    // A second at most: the caller's loop then asks its backend again, and
    // a backend that limits how long a program may starve still sees it.
    pollfd wake{m_wakeFd, POLLIN, 0};
    poll(&wake, 1, static_cast<int>(ms < 0 ? kLongestWaitMs : std::min<long long>(ms, kLongestWaitMs)));
    Drain(m_wakeFd);
    return true;
}

// ---- Peers -------------------------------------------------------------------------
void CLink::Refresh() {
    if (!Running()) return;
    bool rescan = !m_bScanned;
    ReadFolderEvents(&rescan);
    if (rescan) Rescan();
    CheckIdleConnections();
    std::vector<std::string> stale;
    for (const auto& [name, peer] : m_peers)
        if (!peer.current && !peer.refused) stale.push_back(name);
    for (const std::string& name : stale) FetchList(name);
}

void CLink::ReadFolderEvents(bool* rescan) {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = read(m_inotifyFd, buffer, sizeof buffer);
        if (n <= 0) return;
        for (size_t at = 0; at + sizeof(inotify_event) <= static_cast<size_t>(n);) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* namePtr = buffer + at + sizeof event;
            at += sizeof event + event.len;
            if ((event.mask & IN_Q_OVERFLOW) != 0) *rescan = true;
            if (event.len == 0 || at > static_cast<size_t>(n)) continue;
            const std::string name(namePtr, strnlen(namePtr, event.len));
            if (!IsSocketName(name) || name == m_ownName) continue;
            if ((event.mask & (IN_DELETE | IN_MOVED_FROM)) != 0) {
                Forget(name);
            } else {
                Peer& peer = m_peers[name];
                peer.current = false;
                peer.refused = false;
            }
        }
    }
}

void CLink::Rescan() {
    m_bScanned = true;
    const int fd = openat(m_dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (dir == nullptr) {
        if (fd >= 0) close(fd);
        return;
    }
    std::vector<std::string> present;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (IsSocketName(name) && name != m_ownName) present.push_back(name);
    }
    closedir(dir);
    std::vector<std::string> gone;
    for (const auto& [name, peer] : m_peers)
        if (std::find(present.begin(), present.end(), name) == present.end()) gone.push_back(name);
    for (const std::string& name : gone) Forget(name);
    for (const std::string& name : present) m_peers[name].current = false;
}

void CLink::CheckIdleConnections() {
    std::vector<pollfd> fds;
    for (const auto& [name, peer] : m_peers)
        for (int fd : peer.idle) fds.push_back(pollfd{fd, POLLIN, 0});
    if (fds.empty() || poll(fds.data(), fds.size(), 0) <= 0) return;
    // An idle connection has nothing to say: readable means closed (the
    // program has gone) or out of step; either way it is dropped and the
    // peer asked again.
    for (const pollfd& p : fds) {
        if (p.revents == 0) continue;
        for (auto& [name, peer] : m_peers) {
            auto it = std::find(peer.idle.begin(), peer.idle.end(), p.fd);
            if (it == peer.idle.end()) continue;
            close(p.fd);
            peer.idle.erase(it);
            peer.current = false;
            break;
        }
    }
}

void CLink::FetchList(const std::string& name) {
    Frame query{FrameKind::ListQuery, 0, {}, {}, {}};
    Frame reply;
    const bool answered = Exchange(name, query, FrameKind::List, &reply);
    Peer* peer = FindPeer(name);
    if (peer == nullptr) return;  // gone meanwhile
    if (answered) {
        peer->windows = std::move(reply.windows);
        peer->current = true;
    } else {
        peer->windows.clear();
        peer->refused = true;
    }
    SyncStandIns(name);
}

void CLink::Forget(const std::string& name) {
    auto it = m_peers.find(name);
    if (it == m_peers.end()) return;
    for (int fd : it->second.idle) close(fd);
    m_peers.erase(it);
    SyncStandIns(name);
}

void CLink::SyncStandIns(const std::string& name) {
    // Stand-ins of windows the peer no longer lists are dropped for good:
    // their numbers are never handed out again.
    const Peer* peer = FindPeer(name);
    for (auto it = m_standIns.begin(); it != m_standIns.end();) {
        const bool listed = peer != nullptr && it->second.peer == name &&
                            std::any_of(peer->windows.begin(), peer->windows.end(),
                                        [&](const ListedWindow& w) { return w.window == it->second.window; });
        if (it->second.peer == name && !listed) {
            m_standInOf.erase({name, it->second.window});
            it = m_standIns.erase(it);
        } else {
            ++it;
        }
    }
}

HWND CLink::StandInFor(const std::string& name, uint64_t window) {
    auto [it, added] = m_standInOf.try_emplace({name, window}, m_nextStandIn);
    if (added) {
        m_standIns.emplace(m_nextStandIn, StandIn{name, window});
        m_nextStandIn += 4;
    }
    return reinterpret_cast<HWND>(it->second);
}

CLink::Connected CLink::Connect(const std::string& name, int* fd) {
    sockaddr_un address;
    if (!Address(name, &address)) return Connected::Refused;
    *fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (*fd < 0) return Connected::Busy;
    if (connect(*fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        close(*fd);
        if (error == ECONNREFUSED) return Connected::Stale;
        if (error == ENOENT) return Connected::Gone;
        return error == EAGAIN ? Connected::Busy : Connected::Refused;
    }
    if (!SameUser(*fd)) {
        close(*fd);
        return Connected::Refused;
    }
    return Connected::Yes;
}

bool CLink::Exchange(const std::string& name, Frame& request, FrameKind expected, Frame* reply) {
    Peer* peer = FindPeer(name);
    if (peer == nullptr || m_nNesting >= kMaxNesting) return false;
    int fd = -1;
    if (!peer->idle.empty()) {
        fd = peer->idle.back();
        peer->idle.pop_back();
    } else {
        switch (Connect(name, &fd)) {
        case Connected::Yes: break;
        case Connected::Stale:
            // A socket nobody listens on under a final name: its program died.
            unlinkat(m_dirFd, name.c_str(), 0);
            Forget(name);
            return false;
        case Connected::Gone: Forget(name); return false;
        case Connected::Refused: peer->refused = true; return false;
        case Connected::Busy: return false;
        }
    }
    request.sequence = ++m_nSequence;
    if (!SendBytes(fd, EncodeFrame(request))) {
        close(fd);
        peer->current = false;
        return false;
    }
    ++m_nNesting;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nTimeoutMs);
    bool answered = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        if (poll(fds, 2, static_cast<int>(std::min<long long>(left, INT_MAX))) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents != 0) {
            // Sends to this program while it waits, from the peer answering
            // by sending back or from anyone else, are served meanwhile.
            Drain(m_wakeFd);
            ServeIncoming();
        }
        if (fds[0].revents == 0) continue;
        const Got got = ReceiveFrame(fd, m_buffer, reply);
        if (got == Got::Nothing) continue;
        answered = got == Got::Frame && reply->kind == expected && reply->sequence == request.sequence;
        break;
    }
    --m_nNesting;
    peer = FindPeer(name);  // serving may have changed the peers
    if (answered && peer != nullptr && peer->idle.size() < kMaxIdlePerPeer) {
        peer->idle.push_back(fd);
    } else {
        close(fd);
        if (!answered && peer != nullptr) peer->current = false;
    }
    return answered;
}

std::vector<HWND> CLink::RemoteTopLevels() {
    std::vector<HWND> out;
    Refresh();
    std::vector<std::pair<std::string, uint64_t>> listed;
    for (const auto& [name, peer] : m_peers)
        for (const ListedWindow& w : peer.windows) listed.emplace_back(name, w.window);
    for (const auto& [name, window] : listed) out.push_back(StandInFor(name, window));
    return out;
}

bool CLink::Exists(HWND standIn, bool refresh) {
    if (m_state != State::Running) return false;
    if (refresh) Refresh();
    auto it = m_standIns.find(reinterpret_cast<uintptr_t>(standIn));
    if (it == m_standIns.end()) return false;
    const Peer* peer = FindPeer(it->second.peer);
    return peer != nullptr && !peer->refused;
}

bool CLink::Describe(HWND standIn, std::string* className, std::string* title, bool refresh) {
    if (!Exists(standIn, refresh)) return false;
    const StandIn& s = m_standIns.at(reinterpret_cast<uintptr_t>(standIn));
    for (const ListedWindow& w : FindPeer(s.peer)->windows) {
        if (w.window != s.window) continue;
        if (className != nullptr) *className = w.className;
        if (title != nullptr) *title = w.title;
        return true;
    }
    return false;
}

LRESULT CLink::Send(HWND standIn, UINT message, WPARAM wParam, LPARAM lParam) {
    RemoteBuffer rule;
    if (m_state != State::Running || !RuleFor(message, wParam, &rule)) return 0;
    auto it = m_standIns.find(reinterpret_cast<uintptr_t>(standIn));
    if (it == m_standIns.end()) return 0;
    const std::string peer = it->second.peer;
    Frame request{FrameKind::Send, 0, {}, {}, {}};
    SendBody& s = request.send;
    s.window = it->second.window;
    s.message = message;
    s.bufferKind = WireKind(rule.kind);
    s.wParam = wParam;
    s.hasBuffer = lParam != 0 && rule.bytes > 0 && s.bufferKind != BufferKind::None;
    if (s.bufferKind == BufferKind::None) {
        s.lParam = static_cast<uint64_t>(lParam);
    } else if (s.hasBuffer && s.bufferKind == BufferKind::TextIn) {
        // At most rule.bytes are read, NUL included; a longer text is cut.
        const auto* text = reinterpret_cast<const char*>(lParam);
        const size_t length = std::min(strnlen(text, rule.bytes), rule.bytes - 1);
        s.buffer.assign(text, text + length);
        s.buffer.push_back(0);
    } else if (s.hasBuffer) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(lParam);
        s.buffer.assign(bytes, bytes + rule.bytes);
    }
    Frame reply;
    if (!Exchange(peer, request, FrameKind::Answer, &reply)) return 0;
    const bool copyBack = s.bufferKind == BufferKind::BufferInOut && s.hasBuffer;
    // The answer brings back exactly what this side's rule allows, or it is
    // not taken at all.
    if (copyBack && reply.answer.buffer.size() != rule.bytes) return 0;
    if (!copyBack && !reply.answer.buffer.empty()) return 0;
    if (copyBack) std::memcpy(reinterpret_cast<void*>(lParam), reply.answer.buffer.data(), rule.bytes);
    return static_cast<LRESULT>(reply.answer.result);
}

}  // namespace

bool IsStandIn(HWND hwnd) { return reinterpret_cast<uintptr_t>(hwnd) >= kStandInBase; }
void ServeIncoming() { Link().ServeIncoming(); }
bool WaitForIncoming(long long ms) { return Link().WaitForIncoming(ms); }
std::vector<HWND> RemoteTopLevels() { return Link().Running() ? Link().RemoteTopLevels() : std::vector<HWND>{}; }
bool RemoteWindowExists(HWND standIn, bool refresh) { return IsStandIn(standIn) && Link().Exists(standIn, refresh); }
bool DescribeRemoteWindow(HWND standIn, std::string* className, std::string* title, bool refresh) {
    return IsStandIn(standIn) && Link().Describe(standIn, className, title, refresh);
}
LRESULT SendRemote(HWND standIn, UINT message, WPARAM wParam, LPARAM lParam) {
    return Link().Send(standIn, message, wParam, lParam);
}
void BackendChanged(IWindowBackend* backend) { Link().BackendChanged(backend); }
void SetSendTimeout(DWORD ms) { Link().SetTimeout(ms); }
void Reset() { Link().Stop(); }

}  // namespace remote_link

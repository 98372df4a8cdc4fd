/*
 * Reads HTTP requests from many sockets on one epoll thread and passes each whole one to a pool of
 * blocking workers. A Connection moves by unique_ptr: Accept puts it in reading_, Complete takes
 * it out of epoll and into complete_, Work answers it, and a kept-alive one returns through back_
 * and the wake_ eventfd to Watch. One side owns it at a time, so its fields need no lock; mutex_
 * guards the two queues and the connection counts, while held_ and stop_ are atomic. Listen must
 * succeed before Start, and Stop joins the threads before closing the descriptors they use.
 */
#include "leaderboard/HttpFront.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include <fmt/format.h>
#include <httplib.h>

namespace leaderboard {

namespace {

constexpr int kBacklog = 1024;
// The most one read takes; what is left makes the level-triggered epoll report the socket again,
// so a fast sender cannot keep the others waiting.
constexpr std::size_t kReadChunk = 64 * 1024;
// Also the epoll_wait timeout, so the sweep runs even when no socket has anything to report.
constexpr int kTickMs = 100;  // how often deadlines are looked at
constexpr int kKeepAliveRequests = 100;
// After a refusal the client's remaining bytes are read and dropped for a while
// before closing: closing on unread bytes resets the connection, and the client
// would lose the answer that says why.
constexpr std::chrono::seconds kDrainTime{2};

using Clock = std::chrono::steady_clock;

// "1.2.3.4" or "::1"; an IPv4 client of a dual-stack socket is its IPv4 address.
void AddressText(const sockaddr_storage& a, std::string& host, int& port) {
    // Stays empty for any other address family, which gives an empty host and leaves port as the
    // caller had it.
    char text[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(a);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (a.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(a);
        // The IPv4 address is the last four of the sixteen bytes, from offset 12. In this form a
        // client has one key in perAddress_, whichever family the listener has.
        if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr))
            ::inet_ntop(AF_INET, &v6.sin6_addr.s6_addr[12], text, sizeof text);
        else
            ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    host = text;
}

// Ignores case. Sizes are compared first because std::equal reads as many characters from b as a
// has.
bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Returns a view into the same buffer, valid only while that buffer is unchanged.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Covers the statuses that Accept and Refuse send; a new one needs its line here, or goes out as
// Error.
const char* StatusText(int status) {
    switch (status) {
        case 400: return "Bad Request";
        case 408: return "Request Timeout";
        case 411: return "Length Required";
        case 413: return "Payload Too Large";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 503: return "Service Unavailable";
        default: return "Error";
    }
}

// Best effort, for the reading thread, which must not block: what does not fit the socket's buffer
// is dropped. MSG_NOSIGNAL makes a vanished client an error return instead of a SIGPIPE, which by
// default ends the process.
void SendNow(int fd, std::string_view bytes) { (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT); }

}  // namespace

// State of one client socket, kept across its requests. Destroying it neither closes fd nor gives
// back its counts, so an accepted connection has to go through HttpFront::Close first.
struct HttpFront::Connection {
    int fd = -1;
    std::string address, localAddress;
    int port = 0, localPort = 0;
    bool counted = false;  // against its address's share
    std::string in;        // the request being read, and whatever follows it
    std::size_t scanned = 0;    // bytes of `in` looked at for the header's end
    std::size_t headerEnd = 0;  // 0: not found yet
    std::size_t bodyLength = 0;
    // Kept equal to in.size(): whatever grows or shrinks `in` must change this and held_ by the
    // same amount, or the memory budget drifts.
    std::size_t held = 0;  // of `in`, counted in the front's held bytes
    bool started = false;  // a request's first byte has come
    bool draining = false;  // answered with a refusal: what it still sends is read and dropped
    Clock::time_point begun, deadline;
    int served = 0;
};

namespace {

// One whole request to read, and the client's socket to answer on.
class RequestStream : public httplib::Stream {
public:
    // Keeps a reference and a view, not copies: the connection and its `in` must stay unchanged
    // until the request is answered.
    RequestStream(const HttpFront::Connection& c, std::string_view request, std::chrono::milliseconds writeTime)
        : c_(c), request_(request), writeTime_(writeTime) {}
    bool is_readable() const override { return at_ < request_.size(); }
    bool is_writable() const override { return true; }
    // Reads from memory, not the socket. After the last byte it returns 0, the end of the stream,
    // so a parser cannot run on into a pipelined request.
    ssize_t read(char* ptr, size_t size) override {
        const std::size_t n = std::min(size, request_.size() - at_);
        std::memcpy(ptr, request_.data() + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }
    // Blocks until the whole answer is with the kernel, or the client has taken
    // nothing of it for writeTime (a large file of the page on a slow line goes on).
    ssize_t write(const char* ptr, size_t size) override {
        std::size_t done = 0;
        auto deadline = Clock::now() + writeTime_;
        while (done < size) {
            const ssize_t w = ::send(c_.fd, ptr + done, size - done, MSG_NOSIGNAL);
            if (w > 0) {
                done += static_cast<std::size_t>(w);
                // Any progress renews the time: with 10 s, a client that takes a little every 9 s
                // is not cut off, one that takes nothing for 10 s is.
                deadline = Clock::now() + writeTime_;
                continue;
            }
            if (w < 0 && errno == EINTR) continue;
            if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
                if (left <= 0) return -1;
                // The socket is non-blocking, so a full send buffer is waited out here. The poll
                // result is not needed: the next send shows whether there is room, an error or
                // still nothing.
                pollfd p{c_.fd, POLLOUT, 0};
                ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
                continue;
            }
            return -1;
        }
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = c_.address;
        port = c_.port;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = c_.localAddress;
        port = c_.localPort;
    }
    socket_t socket() const override { return c_.fd; }

private:
    const HttpFront::Connection& c_;
    std::string_view request_;
    std::size_t at_ = 0;
    std::chrono::milliseconds writeTime_;
};

}  // namespace

HttpFront::HttpFront(Options options, Serve serve, Refusal refusal)
    : options_(std::move(options)), serve_(std::move(serve)), refusal_(std::move(refusal)) {}

HttpFront::~HttpFront() {
    // Returns at once if Start never ran, which leaves a listener opened by Listen to be closed
    // below; after a full Stop listener_ is -1.
    Stop();
    if (listener_ >= 0) ::close(listener_);
}

bool HttpFront::Listen(const std::string& host, int port, std::string& error) {
    addrinfo hints{}, *found = nullptr;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    const std::string service = std::to_string(port);
    if (const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0) {
        error = fmt::format("cannot listen on {}:{} ({})", host, port, ::gai_strerror(rc));
        return false;
    }
    std::string why = "no address";
    // Tries the resolved addresses in order and keeps the first that binds, so a name with several
    // addresses is listened to on one.
    for (addrinfo* a = found; a && listener_ < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, kBacklog) == 0) {
            listener_ = fd;
        } else {
            // Read before close, which may change errno.
            why = std::strerror(errno);
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    if (listener_ < 0) {
        error = fmt::format("cannot listen on {}:{} ({})", host, port, why);
        return false;
    }
    // Asks the kernel which port was bound, as the caller may have passed 0.
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &len);
    std::string ignored;
    AddressText(bound, ignored, port_);
    return true;
}

// Needs a successful Listen. The descriptors are made before the threads, since the loop waits on
// epoll_ and the workers write to wake_.
void HttpFront::Start() {
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = listener_;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, listener_, &e);
    e.data.fd = wake_;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &e);
    loop_ = std::thread([this] { Loop(); });
    // At least one, or whole requests would sit in complete_ for ever.
    for (int i = 0; i < std::max(1, options_.workers); ++i) workers_.emplace_back([this] { Work(); });
}

// Lets answers under way finish, as join waits for each worker's serve_ call, but closes queued
// requests unanswered. A second call finds loop_ no longer joinable and returns.
void HttpFront::Stop() {
    if (!loop_.joinable()) return;
    {
        std::lock_guard lock(mutex_);  // so that no worker misses the news between its look and its wait
        stop_ = true;
    }
    const std::uint64_t one = 1;
    (void)::write(wake_, &one, sizeof one);
    ready_.notify_all();
    loop_.join();
    for (auto& w : workers_) w.join();
    workers_.clear();
    // The threads are gone, so the queues need no lock here, and Close must find mutex_ free
    // because it takes it itself.
    for (auto& c : complete_) Close(c.get());
    complete_.clear();
    for (auto& c : back_) Close(c.get());
    back_.clear();
    ::close(epoll_);
    ::close(wake_);
    ::close(listener_);
    epoll_ = wake_ = listener_ = -1;
}

std::size_t HttpFront::connections() const {
    std::lock_guard lock(mutex_);
    // Counts connections being read, queued or with a worker, and refused ones still draining;
    // those turned away in Accept were never added.
    return open_;
}

void HttpFront::Loop() {
    epoll_event events[256];
    auto lastSweep = Clock::now();
    while (!stop_) {
        // A return of -1, for example on a signal, skips the events and still reaches the sweep.
        const int n = ::epoll_wait(epoll_, events, 256, kTickMs);
        for (int i = 0; i < n && !stop_; ++i) {
            const int fd = events[i].data.fd;
            if (fd == listener_) {
                Accept();
            } else if (fd == wake_) {
                // One read empties the counter however many workers wrote to it, so all of back_
                // is taken in one go.
                std::uint64_t count = 0;
                (void)::read(wake_, &count, sizeof count);
                std::vector<std::unique_ptr<Connection>> back;
                {
                    std::lock_guard lock(mutex_);
                    // Swapped out so that mutex_ is free during Watch, which may reach Complete
                    // and lock it again.
                    back.swap(back_);
                }
                for (auto& c : back) {
                    Connection& ref = *c;
                    // Has to be in reading_ before Watch: a pipelined request may be whole
                    // already, and Complete looks the connection up there to move it on.
                    reading_[ref.fd] = std::move(c);
                    Watch(ref);
                }
            } else if (auto it = reading_.find(fd); it != reading_.end()) {
                Read(*it->second);
            }
        }
        const auto now = Clock::now();
        // Under load epoll_wait returns far more often than once a tick, and each sweep walks all
        // of reading_.
        if (now - lastSweep >= std::chrono::milliseconds(kTickMs)) {
            Sweep(now);
            lastSweep = now;
        }
    }
    for (auto& [fd, c] : reading_) Close(c.get());
    reading_.clear();
}

void HttpFront::Accept() {
    for (;;) {
        sockaddr_storage peer{};
        socklen_t len = sizeof peer;
        const int fd = ::accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // This client left while still queued; others may be waiting behind it.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE) {
                // Out of files: stop listening a moment (the sweep listens again) rather than spin.
                ::epoll_ctl(epoll_, EPOLL_CTL_DEL, listener_, nullptr);
            }
            return;
        }
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        AddressText(peer, c->address, c->port);
        sockaddr_storage local{};
        len = sizeof local;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) == 0) AddressText(local, c->localAddress, c->localPort);
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);  // small answers: no delayed acknowledgement
        const bool trusted = options_.trustedProxy && options_.trustedProxy(c->address);
        bool tooMany = false, full = false;
        {
            // Both limits are tested and counted under one lock, because workers lower the same
            // counts in Close. With perAddress 64, the 64th connection finds mine at 63 and is
            // counted; the 65th finds 64 and is refused.
            std::lock_guard lock(mutex_);
            full = open_ >= static_cast<std::size_t>(std::max(1, options_.maxConnections));
            if (!full && !trusted && options_.perAddress > 0) {
                int& mine = perAddress_[c->address];
                tooMany = mine >= options_.perAddress;
                if (!tooMany) ++mine, c->counted = true;
            }
            if (!full && !tooMany) ++open_;
        }
        // A connection turned away here was added to neither count, so it is closed directly and
        // not through Close, which would lower them.
        if (full || tooMany) {
            const std::string body =
                full ? refusal_(503, "busy", "The leaderboard has too many connections open; try again in a moment.")
                     : refusal_(429, "too_many_connections",
                                fmt::format("This address has {} connections open to the leaderboard already; close "
                                            "one, or wait a moment and try again.",
                                            options_.perAddress));
            SendNow(fd, fmt::format("HTTP/1.1 {} {}\r\nContent-Type: application/json\r\nContent-Length: {}\r\n"
                                    "Retry-After: 1\r\nConnection: close\r\n\r\n{}",
                                    full ? 503 : 429, StatusText(full ? 503 : 429), body.size(), body));
            ::close(fd);
            continue;
        }
        c->deadline = Clock::now() + options_.idleTime;
        reading_[fd] = std::move(c);
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.fd = fd;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e);
    }
}

// A connection back from a worker: read on, and a request already in its buffer (pipelined) goes at once.
void HttpFront::Watch(Connection& c) {
    c.scanned = c.headerEnd = c.bodyLength = 0;
    c.started = !c.in.empty();
    c.begun = Clock::now();
    // Bytes left over from the last read count as a started request and get requestTime; an empty
    // buffer gets idleTime.
    c.deadline = c.begun + (c.started ? options_.requestTime : options_.idleTime);
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = c.fd;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, c.fd, &e);
    // Comes last, since Complete takes the socket out of epoll again, which must follow the add,
    // and may give c away to a worker.
    if (c.started) Complete(c);  // hands it over when it is whole
}

void HttpFront::Read(Connection& c) {
    char buffer[kReadChunk];
    const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n <= 0) {  // gone, half-way or between requests
        // Looked up first, because Close sets fd to -1 and the entry could no longer be found by
        // it.
        auto it = reading_.find(c.fd);
        Close(&c);
        reading_.erase(it);
        return;
    }
    // The deadline is not moved, so a client that keeps sending is still closed once kDrainTime is
    // over.
    if (c.draining) return;
    if (!c.started) {
        c.started = true;
        c.begun = Clock::now();
        // Later bytes do not extend this, so a trickle runs out of time too. Complete sets it anew
        // once the body's length is known: by default 1 MiB at 64 KiB a second adds 16 s to the 10
        // s.
        c.deadline = c.begun + options_.requestTime;
    }
    c.in.append(buffer, static_cast<std::size_t>(n));
    Hold(c, static_cast<std::size_t>(n));
    // After true the connection belongs to a worker, which may already have destroyed it, so c
    // must not be touched.
    if (Complete(c)) return;
    // The length is known only once the header is in. held_ counts all connections, so the large
    // upload refused is the one that reads next once the budget is passed, not necessarily the
    // largest.
    if (!c.draining && c.headerEnd && c.bodyLength > options_.smallBody && held_.load() > options_.memoryBudget)
        Refuse(c, 503, "busy", "The leaderboard holds as many uploads as it can just now; send yours again in a moment.");
}

// A refusal returns false too, with c.draining set, so false alone does not mean that more bytes
// are wanted.
bool HttpFront::Complete(Connection& c) {
    if (c.headerEnd == 0) {
        // Steps back three bytes because the four-byte end mark may be split between reads: if one
        // read ends in CR LF CR and the next begins with LF, a search from `scanned` would miss
        // it.
        const std::size_t from = c.scanned >= 3 ? c.scanned - 3 : 0;
        const auto end = c.in.find("\r\n\r\n", from);
        if (end == std::string::npos) {
            c.scanned = c.in.size();
            if (c.in.size() > options_.maxHeader) {
                Refuse(c, 431, "header_too_large", "The request's header is larger than the leaderboard takes.");
            }
            return false;
        }
        // One read can bring a whole oversized header, which never meets the size check above.
        if (end + 4 > options_.maxHeader) {
            Refuse(c, 431, "header_too_large", "The request's header is larger than the leaderboard takes.");
            return false;
        }
        c.headerEnd = end + 4;
        // The few header fields that say where the request ends.
        bool lengthSeen = false, expect = false;
        std::size_t expectAt = 0, expectLen = 0;
        // Starts after the request line. The last field ends at `end`, so `at` becomes end + 2 and
        // the loop stops; with no fields it starts there.
        for (std::size_t at = c.in.find("\r\n") + 2; at < end;) {
            std::size_t eol = c.in.find("\r\n", at);
            const std::string_view line(c.in.data() + at, eol - at);
            const auto colon = line.find(':');
            const std::string_view name = colon == std::string_view::npos ? line : Trim(line.substr(0, colon));
            const std::string_view value = colon == std::string_view::npos ? std::string_view() : Trim(line.substr(colon + 1));
            if (SameWord(name, "Content-Length")) {
                std::size_t length = 0;
                auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
                // from_chars must use up the whole value, so signs, lists such as "5, 5" and
                // numbers too large for size_t are refused. A repeated field passes if it agrees;
                // two different lengths would leave two readings of where the body ends.
                if (value.empty() || ec != std::errc() || p != value.data() + value.size() ||
                    (lengthSeen && length != c.bodyLength)) {
                    Refuse(c, 400, "bad_request", "The request's Content-Length is not one number.");
                    return false;
                }
                c.bodyLength = length;
                lengthSeen = true;
            } else if (SameWord(name, "Transfer-Encoding")) {
                // A request is judged whole by its length alone, so the end of a chunked body
                // could not be found here.
                Refuse(c, 411, "length_required", "Send the request's body with a Content-Length, not in chunks.");
                return false;
            } else if (SameWord(name, "Expect") && SameWord(value, "100-continue")) {
                expect = true;
                expectAt = at;
                // The line with its CR LF: "Expect: 100-continue" is 20 bytes, so 22.
                expectLen = eol + 2 - at;
            }
            at = eol + 2;
        }
        // Judged on the announced length, before a 100 Continue could invite the body.
        if (c.bodyLength > options_.maxBody) {
            Refuse(c, 413, "payload_too_large", "The request body is larger than the leaderboard takes.");
            return false;
        }
        if (expect) {
            // Answered here, so the worker, which gets the request whole, does not answer it again.
            c.in.erase(expectAt, expectLen);
            // The counts shrink with the buffer; with the old headerEnd the request would seem 22
            // bytes longer than it is and wait for bytes that never come.
            c.headerEnd -= expectLen;
            c.held -= expectLen;
            held_ -= expectLen;
            if (c.in.size() < c.headerEnd + c.bodyLength) SendNow(c.fd, "HTTP/1.1 100 Continue\r\n\r\n");
        }
        // A large body on a slow line gets the time it needs at the least rate taken.
        c.deadline = c.begun + options_.requestTime +
                     std::chrono::milliseconds(static_cast<long long>(
                         1000.0 * static_cast<double>(c.bodyLength) / std::max(1.0, options_.minimumRate)));
    }
    if (c.in.size() < c.headerEnd + c.bodyLength) return false;
    // Whole: to a worker.
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
    // Leaves reading_ before it is queued: once a worker has it, the fd may be closed and its
    // number given to a new client.
    auto it = reading_.find(c.fd);
    std::unique_ptr<Connection> whole = std::move(it->second);
    reading_.erase(it);
    {
        std::lock_guard lock(mutex_);
        complete_.push_back(std::move(whole));
    }
    ready_.notify_one();
    return true;
}

// Leaves the connection in reading_, so c stays valid for the caller; Read closes it when the
// client hangs up, or Sweep when the drain time is over.
void HttpFront::Refuse(Connection& c, int status, const std::string& code, const std::string& message) {
    const std::string body = refusal_(status, code, message);
    SendNow(c.fd, fmt::format("HTTP/1.1 {} {}\r\nContent-Type: application/json\r\nContent-Length: {}\r\n{}"
                              "Connection: close\r\n\r\n{}",
                              status, StatusText(status), body.size(), status == 503 ? "Retry-After: 1\r\n" : "", body));
    ::shutdown(c.fd, SHUT_WR);
    c.draining = true;
    // A fresh string gives the memory back; clear would keep the capacity while held_ no longer
    // counted it.
    c.in = std::string();
    Release(c);
    c.deadline = Clock::now() + kDrainTime;
}

void HttpFront::Sweep(Clock::time_point now) {
    // Collected first, since erasing while walking reading_ would invalidate the loop's iterator.
    std::vector<Connection*> late;
    for (auto& [fd, c] : reading_)
        if (now >= c->deadline) late.push_back(c.get());
    for (Connection* c : late) {
        // A late request gets its 408 and a new deadline for draining; an idle or already draining
        // connection is closed without an answer.
        if (c->started && !c->draining)
            Refuse(*c, 408, "request_timeout", "The request took too long to arrive; send it again.");
        else {
            auto it = reading_.find(c->fd);
            Close(c);
            reading_.erase(it);
        }
    }
    // Listening again after running out of files.
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = listener_;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, listener_, &e);  // EEXIST when it never stopped
}

void HttpFront::Hold(Connection& c, std::size_t bytes) {
    c.held += bytes;
    held_ += bytes;
}

void HttpFront::Release(Connection& c) {
    held_ -= c.held;
    c.held = 0;
}

// Call without holding mutex_, which is locked below. The fd test makes a second call do nothing,
// so the counts fall once; destroying the object is left to its owner.
void HttpFront::Close(Connection* c) {
    if (c->fd < 0) return;
    ::close(c->fd);  // also leaves the epoll set
    c->fd = -1;
    Release(*c);
    std::lock_guard lock(mutex_);
    --open_;
    if (c->counted) {
        auto it = perAddress_.find(c->address);
        // An address with no counted connection left is dropped, so the table does not grow with
        // every client ever seen.
        if (it != perAddress_.end() && --it->second <= 0) perAddress_.erase(it);
    }
}

void HttpFront::Work() {
    for (;;) {
        std::unique_ptr<Connection> c;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stop_ || !complete_.empty(); });
            // Tested before the queue is touched, so requests still waiting at a stop are left for
            // Stop to close.
            if (stop_) return;
            c = std::move(complete_.front());
            complete_.pop_front();
        }
        const std::size_t length = c->headerEnd + c->bodyLength;
        const bool closeAfter = ++c->served >= kKeepAliveRequests;
        // The stream sees the current request only: with 700 bytes in `in` and a length of 500,
        // the 200 after it stay out of its reach.
        RequestStream stream(*c, std::string_view(c->in).substr(0, length), options_.writeTime);
        const bool keep = serve_(stream, closeAfter) && !closeAfter;
        // The request's bytes go; any that came after it are the next request's.
        c->in.erase(0, length);
        // Gives back just the answered request: 700 held less 200 left lowers held_ by 500.
        held_ -= c->held - c->in.size();
        c->held = c->in.size();
        if (!keep || stop_) {
            Close(c.get());
            continue;
        }
        {
            std::lock_guard lock(mutex_);
            // From here the reading thread owns it. The wake-up is written after the push, so the
            // loop finds the connection in back_.
            back_.push_back(std::move(c));
        }
        const std::uint64_t one = 1;
        (void)::write(wake_, &one, sizeof one);
    }
}

}  // namespace leaderboard

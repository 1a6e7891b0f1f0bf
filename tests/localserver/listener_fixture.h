// What the listener's tests share: raw connections from loopback addresses, and a service whose requests can be held
// until the test lets them go.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "localserver/http/limit_log.h"
#include "localserver/http/listener.h"
#include "localserver/server_test.h"
#include "support/temp_dir.h"

namespace vintaro::test {

/// Far more than any answer takes, so that only a server that does not answer at all fails.
inline constexpr int kPatienceMs = 10'000;

/// Whether `holds` comes true within the patience, looking again every few milliseconds, for what another thread of
/// the server does in its own time.
inline bool Eventually(const std::function<bool()>& holds, int patienceMs = kPatienceMs) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
    while (!holds()) {
        if (std::chrono::steady_clock::now() >= giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

/// A raw connection from loopback, from 127.0.0.1 unless told which of its addresses.
class Connection {
public:
    enum When { Now, Later };

    /// A small receive buffer keeps most of a large answer with the server until it is read. `Later` leaves the
    /// connecting to `Connect`.
    explicit Connection(int port, const char* from = nullptr, int receiveBufferBytes = 0, When when = Now)
        : socket_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), port_(port) {
        if (receiveBufferBytes > 0) {
            setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof receiveBufferBytes);
        }
        sockaddr_in source{.sin_family = AF_INET};
        bound_ = from == nullptr || (inet_pton(AF_INET, from, &source.sin_addr) == 1 &&
                                     bind(socket_, reinterpret_cast<const sockaddr*>(&source), sizeof source) == 0);
        if (when == Now) Connect();
    }

    void Connect() {
        const sockaddr_in address{
            .sin_family = AF_INET, .sin_port = htons(port_), .sin_addr = {htonl(INADDR_LOOPBACK)}};
        connected_ = bound_ && connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Close(); }

    /// False once the server has closed or reset the connection.
    bool Send(std::string_view bytes) {
        while (connected_ && !bytes.empty()) {
            const ssize_t count = send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (count <= 0) connected_ = false;
            if (count > 0) bytes.remove_prefix(count);
        }
        return connected_;
    }

    /// As `Send`, a byte at a time, each in a packet of its own, as a head that is cut into pieces on its way arrives.
    bool SendBytewise(std::string_view bytes) {
        const int on = 1;
        setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            if (!Send(bytes.substr(at, 1))) return false;
        }
        return true;
    }

    /// Whether the server has answered or closed, without reading it.
    bool HasAnswered(int patienceMs) {
        pollfd ready{.fd = socket_, .events = POLLIN};
        return poll(&ready, 1, patienceMs) > 0;
    }

    /// Whether the server closes the connection within the patience without a byte of answer.
    bool ClosedUnanswered(int patienceMs = kPatienceMs) {
        if (!HasAnswered(patienceMs)) return false;
        char byte = 0;
        return recv(socket_, &byte, 1, MSG_DONTWAIT) <= 0;
    }

    /// All that comes until the server closes, or the status 0 when it stays silent for the patience.
    ServerAnswer Answer(int patienceMs = kPatienceMs) {
        const std::string text = Text(patienceMs);
        const std::size_t endOfHeaders = text.find("\r\n\r\n");
        if (!text.starts_with("HTTP/1.1 ") || endOfHeaders == std::string::npos) return {};
        const std::string body = text.substr(endOfHeaders + 4);
        return {ParseInt(text.substr(9, 3)).value_or(0), body, Json::TryParse(body).value_or(Json()),
                text.substr(0, endOfHeaders + 2)};
    }

    /// All that comes until the server closes, or nothing when it stays silent for the patience.
    std::string Text(int patienceMs = kPatienceMs) {
        std::string text;
        std::array<char, 16384> buffer{};
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !HasAnswered(static_cast<int>(left.count()))) return {};
            const ssize_t count = recv(socket_, buffer.data(), buffer.size(), 0);
            if (count <= 0) return text;
            text.append(buffer.data(), count);
        }
    }

    /// What has arrived once the first byte has, without waiting for the close; nothing when it stays silent.
    std::string Arrived(int patienceMs = kPatienceMs) {
        std::array<char, 16384> buffer{};
        if (!HasAnswered(patienceMs)) return {};
        const ssize_t count = recv(socket_, buffer.data(), buffer.size(), MSG_DONTWAIT);
        return count > 0 ? std::string(buffer.data(), count) : std::string();
    }

    /// All that comes until the server closes, read `piece` bytes at a time with a pause between, as a client on a slow
    /// link takes it; nothing when the server stays silent for the patience.
    std::string ReadSlowly(std::size_t piece, std::chrono::milliseconds pause) {
        std::string text;
        std::vector<char> buffer(piece);
        for (;;) {
            if (!HasAnswered(kPatienceMs)) return {};
            const ssize_t count = recv(socket_, buffer.data(), buffer.size(), 0);
            if (count <= 0) return text;
            text.append(buffer.data(), count);
            std::this_thread::sleep_for(pause);
        }
    }

    int Descriptor() const { return socket_; }

    /// Ends the sending side only, as a client does that has nothing more to send and waits for its answer.
    void HalfClose() { shutdown(socket_, SHUT_WR); }

    void Close() {
        if (socket_ >= 0) close(socket_);
        socket_ = -1;
    }

    /// Resets the connection, as a client does that gives up waiting.
    void Abort() {
        const linger now{.l_onoff = 1, .l_linger = 0};
        setsockopt(socket_, SOL_SOCKET, SO_LINGER, &now, sizeof now);
        Close();
    }

private:
    int socket_ = -1;
    int port_ = 0;
    bool bound_ = false;
    bool connected_ = false;
};

inline std::string Get(std::string_view path, std::string_view headers = {}) {
    return fmt::format("GET {} HTTP/1.1\r\nHost: 127.0.0.1\r\n{}\r\n", path, headers);
}

inline std::string Post(std::string_view path, std::string_view headers, std::string_view body = {}) {
    return fmt::format("POST {} HTTP/1.1\r\nHost: 127.0.0.1\r\n{}\r\n{}", path, headers, body);
}

inline constexpr std::size_t kLargeBodyBytes = std::size_t{200} << 20;
inline constexpr std::size_t kBigAnswerBytes = std::size_t{8} << 20;

/// "/now" is immediate, "/slow..." slow and the rest ordinary; "/held..." waits until the test lets it go; "/large..."
/// takes a large body, and so does "/known...", but only from a sender whose head shows `kKnownSender`; "/big" answers
/// `kBigAnswerBytes`, and so does "/big-at-the-last-descriptor" once it has left the process room for one file more;
/// "/file" answers the file that the test names.
class HeldService : public localserver::Service {
public:
    static constexpr std::string_view kKnownSender = "Bearer known";

    localserver::RequestTraits TraitsOf(std::string_view /*method*/, std::string_view path) const override {
        using localserver::Lane;
        if (path == "/now") return {.lane = Lane::Immediate, .maxBodyBytes = 0};
        if (path.starts_with("/large")) return {.lane = Lane::Ordinary, .maxBodyBytes = kLargeBodyBytes};
        if (path.starts_with("/known")) {
            return {.lane = Lane::Ordinary, .maxBodyBytes = kLargeBodyBytes, .sender = localserver::Sender::Known};
        }
        return {.lane = path.starts_with("/slow") ? Lane::Slow : Lane::Ordinary, .maxBodyBytes = 100};
    }

    std::optional<localserver::Response> RefuseAtHead(const localserver::Request& head) const override {
        if (head.authorization == kKnownSender) return std::nullopt;
        return localserver::Response::Error(localserver::Status::Unauthorized, "Not authenticated");
    }

    /// Marks the refusals that the listener lets the service word.
    static constexpr std::string_view kWordedBy = "X-Worded-By: the service\r\n";
    localserver::Response RefusalAnswer(const localserver::Request& /*request*/,
                                        localserver::Response refusal) const override {
        refusal.headers.emplace_back("X-Worded-By", "the service");
        return refusal;
    }

    localserver::Response Handle(const localserver::Request& request) override {
        std::unique_lock lock(mutex_);
        if (request.path.find("/held") != std::string::npos) {
            ++held_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
        }
        seen_.push_back(request);
        seen_.back().clientGone = nullptr;
        workers_.insert(std::this_thread::get_id());
        niceness_[request.path] = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        gone_.push_back(request.ClientGone());
        changed_.notify_all();
        if (request.path == "/big") return {.body = std::string(kBigAnswerBytes, 'x')};
        if (request.path == "/big-at-the-last-descriptor") {
            // The process may then open one file more, until the test restores its limit.
            const int lowest = open("/dev/null", O_RDONLY | O_CLOEXEC);
            close(lowest);
            rlimit limit{};
            getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = static_cast<rlim_t>(lowest) + 1;
            setrlimit(RLIMIT_NOFILE, &limit);
            return {.body = std::string(kBigAnswerBytes, 'x')};
        }
        if (request.path == "/file") return localserver::Response::File(file_, "application/octet-stream");
        return localserver::Response::Of(
            Json::Object({{"path", request.path}, {"bytes", static_cast<std::int64_t>(request.body.size())}}));
    }

    void Rest() override {
        const std::lock_guard lock(mutex_);
        rested_.push_back(std::this_thread::get_id());
        changed_.notify_all();
    }

    /// The threads that rested, in order, once as many have as have handled a request, or after the patience.
    std::vector<std::thread::id> AwaitRested() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::milliseconds(kPatienceMs),
                          [&] { return !workers_.empty() && rested_.size() >= workers_.size(); });
        return rested_;
    }
    std::set<std::thread::id> Workers() {
        const std::lock_guard lock(mutex_);
        return workers_;
    }

    /// What the listener calls once a request waits in its lane.
    void Queued(std::string_view path) {
        const std::lock_guard lock(mutex_);
        queued_.emplace(path);
        changed_.notify_all();
    }

    /// True once a request for `path` waits in its lane, so that the next one waits behind it.
    bool AwaitQueued(const std::string& path) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(kPatienceMs), [&] { return queued_.contains(path); });
    }

    /// True once that many wait.
    bool AwaitHeld(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(kPatienceMs), [&] { return held_ >= count; });
    }

    /// True once that many have been carried out.
    bool AwaitSeen(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(kPatienceMs), [&] { return seen_.size() >= count; });
    }

    void Release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

    void ServeFile(std::string path) {
        const std::lock_guard lock(mutex_);
        file_ = std::move(path);
    }

    std::vector<localserver::Request> Seen() {
        const std::lock_guard lock(mutex_);
        return seen_;
    }
    std::vector<std::string> SeenPaths() {
        std::vector<std::string> paths;
        for (const localserver::Request& request : Seen()) paths.push_back(request.path);
        return paths;
    }
    std::vector<bool> Gone() {
        const std::lock_guard lock(mutex_);
        return gone_;
    }
    /// The nice value of the thread that last carried out each path.
    std::map<std::string, int> Niceness() {
        const std::lock_guard lock(mutex_);
        return niceness_;
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::set<std::string> queued_;
    int held_ = 0;
    bool released_ = false;
    std::string file_;
    std::vector<localserver::Request> seen_;
    std::vector<bool> gone_;
    std::map<std::string, int> niceness_;
    std::set<std::thread::id> workers_;
    std::vector<std::thread::id> rested_;
};

/// A refusal that the service worded, as the listener must have it word every refusal.
MATCHER_P2(IsWordedRefusal, status, detail, "") {
    *result_listener << arg.status << ' ' << arg.body << '\n' << arg.head;
    return arg.status == status && arg.json["detail"].Text() == detail &&
           arg.head.find(HeldService::kWordedBy) != std::string::npos;
}

/// A listener on loopback with the server's figures, or those a test gives it, that logs its limits.
class ListenerTest : public testing::Test {
protected:
    ListenerTest() { Restart({}); }
    ~ListenerTest() override {
        service.Release();
        listener.reset();
    }

    void Restart(localserver::ListenerOptions options) {
        listener.reset();
        options.limitLog = &limitLog;
        if (options.spoolFolder.empty()) options.spoolFolder = spool.Path();
        options.queued = [this](std::string_view path) { service.Queued(path); };
        listener = std::make_unique<localserver::Listener>("127.0.0.1", 0, std::move(options));
        listener->Start(service);
    }

    std::unique_ptr<Connection> Ask(std::string_view request, const char* from = nullptr) const {
        auto connection = std::make_unique<Connection>(listener->Port(), from);
        connection->Send(request);
        return connection;
    }

    /// Whether the log tells that `limit` refused or cut a request.
    bool Logged(std::string_view limit) const { return log.Contains(fmt::format("limit \"{}\"", limit)); }

    LogCapture log;
    localserver::LimitLog limitLog;
    TempDir spool;
    HeldService service;
    std::unique_ptr<localserver::Listener> listener;
};

}  // namespace vintaro::test

#include "localserver/http/listener.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/bytes.h"
#include "base/text.h"

namespace vintaro::localserver {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxPathBytes = 512;
/// A longer address is refused with advice, since a browser shows it for the share link of a long list.
constexpr std::size_t kMaxTargetBytes = 8192;
constexpr const char* kLongAddressAdvice =
    "This address is too long to be shown here. If it is a Vintaro link, copy it and paste it into the game's library.";
/// All that one connection may hold of the request line, the header lines and its read buffer. A request
/// whose head does not fit is refused, and its connection closed, before the rest is read.
constexpr std::size_t kConnectionMemoryBytes = std::size_t{64} << 10;
constexpr std::size_t kMaxHeaderLines = 100;
/// With the request line.
constexpr std::size_t kMaxHeaderBytes = std::size_t{16} << 10;
/// Each may hold its memory above, and a small body.
constexpr unsigned kMaxConnections = 2048;
/// A body up to this size is left out of the bound below, since the number of connections bounds those.
constexpr std::size_t kSmallBodyBytes = std::size_t{64} << 10;
/// What the larger bodies may hold at once, from the head that declares one until its answer has left, so that many
/// large uploads together cannot exhaust the memory. One address may hold half of it.
constexpr std::size_t kMaxLargeBodyBytes = std::size_t{512} << 20;
constexpr std::size_t kMaxLargeBodyBytesPerAddress = kMaxLargeBodyBytes / 2;
/// So that one address cannot take them all, yet a household behind one router, or a proxy, has room.
constexpr unsigned kMaxConnectionsPerAddress = kMaxConnections / 2;
/// A connection that sends nothing for so long is closed.
constexpr unsigned kIdleSeconds = 10;
/// From the first byte of a request to its last, however steadily it trickles in.
constexpr auto kMaxReceiveTime = std::chrono::seconds(30);
constexpr auto kWatchInterval = std::chrono::milliseconds(250);
/// On shutdown, how long the answers already made may take to leave.
constexpr auto kMaxDrainTime = std::chrono::seconds(1);
/// Ordinary requests mostly wait for the database's turn, so more workers would only queue there.
constexpr std::size_t kOrdinaryWorkers = 4;
/// Large bodies are parsed a core each, and take short turns in between.
constexpr std::size_t kBulkWorkers = 2;
/// Long enough that a lane which is merely between requests keeps what it holds for the next one.
constexpr std::chrono::seconds kRestAfter{2};

/// The methods passed on to the service; the router refuses those it does not serve.
constexpr std::array<std::string_view, 8> kKnownMethods{"GET",   "HEAD",   "POST",    "PUT",
                                                        "PATCH", "DELETE", "OPTIONS", "TRACE"};

/// One request, from its request line to the end of its answer.
struct Exchange {
    /// Set once the head has been read.
    MHD_Connection* connection = nullptr;
    Request request;
    RequestTraits traits;
    /// Answered before its body was read; whatever else arrives is dropped.
    bool answered = false;
    /// With the workers of its lane, its connection suspended.
    bool handedOver = false;
    /// Left by a worker for the network thread.
    std::optional<Response> answer;
    /// Counted against the bound on large bodies.
    std::size_t largeBodyBytes = 0;
};

/// One connection, for the bound on how long a request may take to arrive.
struct Watch {
    int socket = -1;
    /// Until the request being received is complete; none while it is with the workers.
    std::optional<Clock::time_point> deadline;
};

/// Threads that carry out the requests of one lane in order of arrival.
class Workers {
public:
    Workers(std::size_t count, Service& service) : service_(service) {
        for (std::size_t i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
    }

    ~Workers() { Stop(); }

    /// Suspends the connection and queues the request; false once stopping, with nothing done.
    bool Take(Exchange& exchange) {
        const std::lock_guard lock(mutex_);
        if (stopping_) return false;
        // Before it is queued, since a worker resumes it.
        MHD_suspend_connection(exchange.connection);
        queue_.push_back(&exchange);
        wake_.notify_one();
        return true;
    }

    /// Ends the threads once the requests under way are carried out, and returns those never begun.
    std::deque<Exchange*> Stop() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) {
            if (thread.joinable()) thread.join();
        }
        return std::exchange(queue_, {});
    }

private:
    void Work() {
        bool rested = true;
        const auto ready = [this] { return stopping_ || !queue_.empty(); };
        for (;;) {
            Exchange* exchange = nullptr;
            {
                std::unique_lock lock(mutex_);
                if (!rested && !wake_.wait_for(lock, kRestAfter, ready)) {
                    lock.unlock();
                    service_.Rest();
                    rested = true;
                    continue;
                }
                wake_.wait(lock, ready);
                if (stopping_) return;
                exchange = queue_.front();
                queue_.pop_front();
            }
            // Not carried out once it cannot be answered, which spares the time of a crowd that gave up waiting.
            const Request& request = exchange->request;
            exchange->answer =
                request.ClientGone() ? Response::Error(Status::BadRequest, "Client gone") : service_.Handle(request);
            MHD_resume_connection(exchange->connection);
            rested = false;
        }
    }

    Service& service_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Exchange*> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

std::string Header(MHD_Connection* connection, const char* name) {
    const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
    return value == nullptr ? std::string() : std::string(value);
}

std::size_t HeaderLineCount(MHD_Connection* connection) {
    const int count = MHD_get_connection_values(connection, MHD_HEADER_KIND, nullptr, nullptr);
    return count < 0 ? 0 : static_cast<std::size_t>(count);
}

std::string ClientAddressOf(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (info == nullptr || info->client_addr == nullptr) return {};
    const sockaddr* address = info->client_addr;
    const void* bytes = nullptr;
    if (address->sa_family == AF_INET) bytes = &reinterpret_cast<const sockaddr_in*>(address)->sin_addr;
    if (address->sa_family == AF_INET6) bytes = &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
    if (bytes == nullptr || inet_ntop(address->sa_family, bytes, text.data(), text.size()) == nullptr) return {};
    return text.data();
}

int SocketOf(MHD_Connection* connection) {
    return MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD)->connect_fd;
}

Watch& WatchOf(MHD_Connection* connection) {
    return *static_cast<Watch*>(
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT)->socket_context);
}

/// Without waiting: whether the peer has closed its side or the connection has failed.
bool PeerHasGone(int socket) {
    char byte = 0;
    const ssize_t count = recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return count == 0 || (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

/// The path unescaped, and the query's parameters with "+" for a space; the first of repeated names counts.
void ReadTarget(Request& request) {
    const std::string_view target = request.target;
    const std::size_t queryStart = target.find('?');
    request.path = UnescapeUriComponent(target.substr(0, queryStart));
    if (queryStart == std::string_view::npos) return;
    for (const std::string& pair : Split(target.substr(queryStart + 1), "&", EmptyPieces::Drop)) {
        const std::size_t equals = pair.find('=');
        const auto decode = [](std::string_view text) { return UnescapeUriComponent(ReplaceAll(text, "+", " ")); };
        request.query.emplace(decode(std::string_view(pair).substr(0, equals)),
                              equals == std::string::npos ? std::string() : decode(pair.substr(equals + 1)));
    }
}

/// Refusals that need nothing of the service, in the order in which they are found.
std::optional<Response> Screen(MHD_Connection* connection, const Request& request, std::string_view method) {
    if (method == "PRI") return Response::Error(Status::MethodNotAllowed, "Method not allowed");
    if (std::find(kKnownMethods.begin(), kKnownMethods.end(), method) == kKnownMethods.end()) {
        return Response::Error(Status::BadRequest, "Malformed request");
    }
    if (request.target.size() > kMaxTargetBytes) return Response::Error(Status::UriTooLong, kLongAddressAdvice);
    if (request.path.size() > kMaxPathBytes) return Response::Error(Status::UriTooLong, "Path too long");
    const MHD_ConnectionInfo* head = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE);
    if (HeaderLineCount(connection) > kMaxHeaderLines || (head != nullptr && head->header_size > kMaxHeaderBytes)) {
        return Response::Error(Status::HeaderFieldsTooLarge, "Header lines too large");
    }
    if (StartsWithIgnoreCase(Header(connection, "Content-Type"), "multipart/") ||
        MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Content-Encoding") != nullptr) {
        return Response::Error(Status::UnsupportedMediaType, "Unsupported body format");
    }
    return std::nullopt;
}

std::optional<std::uint64_t> DeclaredLength(MHD_Connection* connection) {
    const std::string text = Header(connection, "Content-Length");
    std::uint64_t length = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return length;
}

void DeleteText(void* text) {
    delete static_cast<std::string*>(text);
}

/// Without byte ranges or compression; every connection serves one request.
MHD_Result Send(MHD_Connection* connection, Response response) {
    auto* body = new std::string(std::move(response.body));
    MHD_Response* answer =
        MHD_create_response_from_buffer_with_free_callback_cls(body->size(), body->data(), DeleteText, body);
    if (answer == nullptr) {
        delete body;
        return MHD_NO;
    }
    if (!response.contentType.empty()) MHD_add_response_header(answer, "Content-Type", response.contentType.c_str());
    MHD_add_response_header(answer, "X-Content-Type-Options", "nosniff");
    MHD_add_response_header(answer, "Referrer-Policy", "no-referrer");
    MHD_add_response_header(answer, "Connection", "close");
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(response.status), answer);
    MHD_destroy_response(answer);
    return queued;
}

addrinfo* Resolve(const std::string& host, int port) {
    const addrinfo hints{.ai_flags = AI_PASSIVE | AI_NUMERICSERV, .ai_family = AF_UNSPEC, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    if (getaddrinfo(host.empty() ? nullptr : host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return nullptr;
    }
    return found;
}

/// Listening, or -1. SO_REUSEADDR and not SO_REUSEPORT, which would let a second server share the port unnoticed.
int Listen(const std::string& host, int port) {
    addrinfo* const found = Resolve(host, port);
    int listening = -1;
    for (const addrinfo* address = found; address != nullptr && listening < 0; address = address->ai_next) {
        const int candidate = socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (candidate < 0) continue;
        const int on = 1;
        setsockopt(candidate, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // The full backlog, so that a burst of picture downloads does not wait for a TCP retry.
        if (bind(candidate, address->ai_addr, address->ai_addrlen) == 0 && ::listen(candidate, SOMAXCONN) == 0) {
            listening = candidate;
        } else {
            close(candidate);
        }
    }
    if (found != nullptr) freeaddrinfo(found);
    return listening;
}

int BoundPort(int socket) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) return -1;
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
    return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
}

}  // namespace

class Listener::Server {
public:
    explicit Server(int socket) : socket_(socket) {}

    ~Server() {
        if (daemon_ == nullptr) {
            close(socket_);
            return;
        }
        MHD_quiesce_daemon(daemon_);
        {
            const std::lock_guard lock(watchMutex_);
            stopping_ = true;
        }
        watchWake_.notify_all();
        watchdog_.join();
        for (Workers* workers : {ordinary_.get(), slow_.get(), bulk_.get()}) {
            for (Exchange* waiting : workers->Stop()) {
                waiting->answer = Response::Error(Status::Unavailable, "The server is stopping");
                MHD_resume_connection(waiting->connection);
            }
        }
        const Clock::time_point giveUp = Clock::now() + kMaxDrainTime;
        while (handedOver_ > 0 && Clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        MHD_stop_daemon(daemon_);
        close(socket_);
    }

    void Start(Service& service) {
        service_ = &service;
        ordinary_ = std::make_unique<Workers>(kOrdinaryWorkers, service);
        slow_ = std::make_unique<Workers>(SlowLaneWorkers(), service);
        bulk_ = std::make_unique<Workers>(kBulkWorkers, service);
        daemon_ = MHD_start_daemon(
            MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME, 0, nullptr, nullptr, &Server::OnRequest, this,
            MHD_OPTION_LISTEN_SOCKET, socket_, MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemoryBytes,
            MHD_OPTION_CONNECTION_LIMIT, kMaxConnections, MHD_OPTION_PER_IP_CONNECTION_LIMIT, kMaxConnectionsPerAddress,
            MHD_OPTION_CONNECTION_TIMEOUT, kIdleSeconds, MHD_OPTION_URI_LOG_CALLBACK, &Server::OnRequestLine, this,
            MHD_OPTION_NOTIFY_COMPLETED, &Server::OnCompleted, this, MHD_OPTION_NOTIFY_CONNECTION,
            &Server::OnConnection, this, MHD_OPTION_END);
        if (daemon_ == nullptr) throw std::runtime_error("Cannot start the HTTP server");
        watchdog_ = std::thread([this] { WatchReceiving(); });
    }

private:
    /// Once the request line is read. Keeps the target as sent: the handler is given it unescaped and cut at a NUL.
    static void* OnRequestLine(void* /*self*/, const char* target, MHD_Connection* /*connection*/) {
        auto* exchange = new Exchange;
        exchange->request.target = target;
        return exchange;
    }

    static MHD_Result OnRequest(void* self, MHD_Connection* connection, const char* /*path*/, const char* method,
                                const char* /*version*/, const char* data, size_t* size, void** context) {
        auto& server = *static_cast<Server*>(self);
        Exchange& exchange = *static_cast<Exchange*>(*context);
        if (exchange.connection == nullptr) return server.Begin(connection, method, exchange);
        if (exchange.answered) {
            *size = 0;
            return MHD_YES;
        }
        if (*size != 0) return server.Receive(exchange, data, size);
        if (exchange.answer) return Send(connection, *std::exchange(exchange.answer, std::nullopt));
        return server.Dispatch(exchange);
    }

    /// The head is read, the body not yet.
    MHD_Result Begin(MHD_Connection* connection, std::string_view method, Exchange& exchange) {
        exchange.connection = connection;
        Request& request = exchange.request;
        request.method = method == "HEAD" ? "GET" : std::string(method);
        ReadTarget(request);
        request.authorization = Header(connection, "Authorization");
        request.host = Header(connection, "Host");
        request.acceptLanguage = Header(connection, "Accept-Language");
        request.clientAddress = ClientAddressOf(connection);
        if (std::optional<Response> refusal = Screen(connection, request, method)) return Refuse(exchange, *refusal);

        exchange.traits = service_->TraitsOf(request.method, request.path);
        const std::optional<std::uint64_t> declared = DeclaredLength(connection);
        if (declared && *declared > exchange.traits.maxBodyBytes) return Refuse(exchange, TooLarge());
        if (declared && !HoldBody(exchange, *declared)) return Refuse(exchange, TooManyLarge());
        if (declared) request.body.reserve(*declared);
        return MHD_YES;
    }

    MHD_Result Receive(Exchange& exchange, const char* data, size_t* size) {
        const std::size_t grown = exchange.request.body.size() + *size;
        if (grown > exchange.traits.maxBodyBytes || !HoldBody(exchange, grown)) {
            *size = 0;
            return Refuse(exchange, grown > exchange.traits.maxBodyBytes ? TooLarge() : TooManyLarge());
        }
        exchange.request.body.append(data, *size);
        *size = 0;
        return MHD_YES;
    }

    /// The whole request is read.
    MHD_Result Dispatch(Exchange& exchange) {
        if (exchange.traits.lane == Lane::Immediate)
            return Send(exchange.connection, service_->Handle(exchange.request));

        const int socket = SocketOf(exchange.connection);
        exchange.request.clientGone = [socket] { return PeerHasGone(socket); };
        Workers& workers = exchange.traits.lane == Lane::Slow   ? *slow_
                           : exchange.traits.lane == Lane::Bulk ? *bulk_
                                                                : *ordinary_;
        // Marked first, since a worker may finish before this returns.
        exchange.handedOver = true;
        ++handedOver_;
        SetDeadline(exchange.connection, std::nullopt);
        if (!workers.Take(exchange)) {
            exchange.handedOver = false;
            --handedOver_;
            return Send(exchange.connection, Response::Error(Status::Unavailable, "The server is stopping"));
        }
        return MHD_YES;
    }

    static MHD_Result Refuse(Exchange& exchange, Response refusal) {
        exchange.answered = true;
        return Send(exchange.connection, std::move(refusal));
    }

    static Response TooLarge() { return Response::Error(Status::PayloadTooLarge, "Request too large"); }
    /// For now: the same body fits once others have been carried out.
    static Response TooManyLarge() { return Response::Error(Status::Unavailable, "Request too large"); }

    /// Counts a body of `bytes` against the bounds on large bodies; false, counting nothing, when it would pass one.
    /// Like all that follows, on the network thread only.
    bool HoldBody(Exchange& exchange, std::size_t bytes) {
        if (bytes <= kSmallBodyBytes || bytes <= exchange.largeBodyBytes) return true;
        const std::size_t more = bytes - exchange.largeBodyBytes;
        const std::string& address = exchange.request.clientAddress;
        std::size_t& ofAddress = largeBodyBytesByAddress_[address];
        if (largeBodyBytes_ + more > kMaxLargeBodyBytes || ofAddress + more > kMaxLargeBodyBytesPerAddress) {
            if (ofAddress == 0) largeBodyBytesByAddress_.erase(address);
            return false;
        }
        largeBodyBytes_ += more;
        ofAddress += more;
        exchange.largeBodyBytes = bytes;
        return true;
    }

    void ReleaseBody(const Exchange& exchange) {
        if (exchange.largeBodyBytes == 0) return;
        largeBodyBytes_ -= exchange.largeBodyBytes;
        const auto ofAddress = largeBodyBytesByAddress_.find(exchange.request.clientAddress);
        ofAddress->second -= exchange.largeBodyBytes;
        if (ofAddress->second == 0) largeBodyBytesByAddress_.erase(ofAddress);
    }

    static void OnCompleted(void* self, MHD_Connection* connection, void** context,
                            MHD_RequestTerminationCode /*reason*/) {
        auto& server = *static_cast<Server*>(self);
        auto* exchange = static_cast<Exchange*>(*context);
        if (exchange != nullptr && exchange->handedOver) --server.handedOver_;
        if (exchange != nullptr) server.ReleaseBody(*exchange);
        delete exchange;
        *context = nullptr;
        server.SetDeadline(connection, Clock::now() + kMaxReceiveTime);
    }

    static void OnConnection(void* self, MHD_Connection* connection, void** context,
                             MHD_ConnectionNotificationCode event) {
        auto& server = *static_cast<Server*>(self);
        const std::lock_guard lock(server.watchMutex_);
        if (event == MHD_CONNECTION_NOTIFY_STARTED) {
            auto* watch = new Watch{SocketOf(connection), Clock::now() + kMaxReceiveTime};
            server.watches_.insert(watch);
            *context = watch;
        } else {
            // Before MHD closes the socket, so that the watchdog never shuts one that has been handed out again.
            auto* watch = static_cast<Watch*>(*context);
            server.watches_.erase(watch);
            delete watch;
            *context = nullptr;
        }
    }

    void SetDeadline(MHD_Connection* connection, std::optional<Clock::time_point> deadline) {
        const std::lock_guard lock(watchMutex_);
        WatchOf(connection).deadline = deadline;
    }

    /// Ends the connections whose request takes too long to arrive: shutting the socket down makes MHD see the end
    /// of the stream and close it on its own thread.
    void WatchReceiving() {
        std::unique_lock lock(watchMutex_);
        while (!watchWake_.wait_for(lock, kWatchInterval, [this] { return stopping_; })) {
            const Clock::time_point now = Clock::now();
            for (Watch* watch : watches_) {
                if (watch->deadline && *watch->deadline < now) {
                    shutdown(watch->socket, SHUT_RDWR);
                    watch->deadline.reset();
                }
            }
        }
    }

    const int socket_;
    Service* service_ = nullptr;
    std::unique_ptr<Workers> ordinary_;
    std::unique_ptr<Workers> slow_;
    std::unique_ptr<Workers> bulk_;
    /// Requests with the workers, or answered by them and not yet sent.
    std::atomic<int> handedOver_ = 0;
    /// Held by large bodies, in all and by client address.
    std::size_t largeBodyBytes_ = 0;
    std::unordered_map<std::string, std::size_t> largeBodyBytesByAddress_;
    std::mutex watchMutex_;
    std::condition_variable watchWake_;
    std::unordered_set<Watch*> watches_;
    bool stopping_ = false;
    std::thread watchdog_;
    MHD_Daemon* daemon_ = nullptr;
};

std::size_t SlowLaneWorkers() {
    // The machine's count where the set does not fit (over 1024 cores).
    cpu_set_t allowed;
    const unsigned cores = sched_getaffinity(0, sizeof(allowed), &allowed) == 0
                               ? static_cast<unsigned>(CPU_COUNT(&allowed))
                               : std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(std::max(cores, 2u) - 1, 2, 8);
}

Listener::Listener(const std::string& host, int port, ListenerOptions /*options*/) : port_(port) {
    const int socket = Listen(host, port);
    port_ = socket < 0 ? -1 : BoundPort(socket);
    if (port_ < 0) {
        if (socket >= 0) close(socket);
        throw std::runtime_error("Cannot listen on " + host + " port " + std::to_string(port));
    }
    server_ = std::make_unique<Server>(socket);
}

Listener::~Listener() = default;

void Listener::Start(Service& service) {
    server_->Start(service);
}

}  // namespace vintaro::localserver

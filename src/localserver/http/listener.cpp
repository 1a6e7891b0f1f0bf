// The listener's facade over the library: starts and stops the daemon and routes its callbacks to the connection
// bounds, the receive watch, the memory budget, the body spool, the lanes and the sending of answers, each in a file of
// its own.
#include "localserver/http/listener.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include <microhttpd.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "localserver/http/acceptor.h"
#include "localserver/http/connection_counts.h"
#include "localserver/http/exchange.h"
#include "localserver/http/lane_workers.h"
#include "localserver/http/lingering_close.h"
#include "localserver/http/listen_socket.h"
#include "localserver/http/request_head.h"
#include "localserver/http/sending.h"

namespace vintaro::localserver {
namespace {

using Clock = std::chrono::steady_clock;

/// The library's own bound lies above the listener's, so that it takes every connection that the listener admits; the
/// slack covers connections that it has closed and yet to clean up.
constexpr unsigned kLibraryConnectionSlack = 256;
/// File descriptors left to the database, the files being sent and the log.
constexpr rlim_t kSpareDescriptors = 256;
/// On shutdown, how long the answers already made may take to leave.
constexpr auto kMaxDrainTime = std::chrono::seconds(1);
/// Ordinary requests mostly wait for the database's turn, so more workers would only queue there.
constexpr std::size_t kOrdinaryWorkers = 4;
/// Large bodies are parsed a core each, and take short turns in between.
constexpr std::size_t kBulkWorkers = 2;
/// Hashing a password takes a core for a long while; behind the network thread and the other lanes, it only waits
/// while they have work, and the connections are still accepted and answered while every hashing worker is busy.
constexpr int kSlowLaneNiceness = 10;
/// What a worker builds while it runs, beside the body that the budget counts until the answer is made. A bulk one:
/// the values of the largest body, and the answer of a full library, which may escape each of its 32 MiB as six
/// bytes. An ordinary one: a picture upload's values, the picture decoded, and its copy for the database.
constexpr std::size_t kBulkWorkBytes = std::size_t{256} << 20;
constexpr std::size_t kOrdinaryWorkBytes = std::size_t{32} << 20;

/// The listener's own bound on connections, within what the process may have open.
unsigned ConnectionBound(unsigned wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return wanted;
    const rlim_t room =
        limit.rlim_cur > 2 * kSpareDescriptors ? limit.rlim_cur - kSpareDescriptors : limit.rlim_cur / 2;
    return static_cast<unsigned>(std::min<rlim_t>(wanted, room));
}

/// What the listener keeps for one connection.
struct ConnectionContext {
    /// What it counts against in the bound on connections; empty for a trusted proxy, counted only in all.
    std::string countedKey;
    ReceiveWatch::Entry* watch = nullptr;
    /// Refused before its request had fully arrived.
    bool linger = false;
};

int SocketOf(MHD_Connection* connection) {
    return MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD)->connect_fd;
}

ConnectionContext& ContextOf(MHD_Connection* connection) {
    return *static_cast<ConnectionContext*>(
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT)->socket_context);
}

/// Without waiting: whether the connection has failed or been reset. A peer that has closed only its sending side
/// may still be reading, and is not gone.
bool PeerHasGone(int socket) {
    char byte = 0;
    const ssize_t count = recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
}

Response TooLarge() {
    return Response::Error(Status::PayloadTooLarge, "Request too large");
}

/// The same body fits once others have been carried out.
Response TooManyLarge() {
    return Response::Error(Status::Unavailable, "Request too large");
}

}  // namespace

class Listener::Server {
public:
    Server(int socket, ListenerOptions options)
        : socket_(socket),
          options_(std::move(options)),
          connectionBound_(ConnectionBound(options_.maxConnections)),
          connections_(connectionBound_, options_.maxConnectionsPerClient),
          budget_(options_.memoryBytes, options_.memoryBytesPerClient),
          spool_(options_.spoolFolder,
                 {.bodyBytes = options_.spoolBytes,
                  .bodyBytesPerClient = options_.spoolBytesPerClient,
                  .answerBytes = options_.answerSpoolBytes,
                  .answerBytesPerClient = options_.answerSpoolBytesPerClient},
                 options_.spoolLeavesFree, options_.spoolFreeDisk) {}

    ~Server() {
        if (daemon_ == nullptr) {
            close(socket_);
            return;
        }
        acceptor_.reset();
        watch_->Stop();
        for (LaneWorkers* workers : {ordinary_.get(), slow_.get(), bulk_.get()}) {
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
        watch_ = std::make_unique<ReceiveWatch>(options_.receiveTimes, options_.limitLog);
        const auto run = [this](Exchange& exchange) { return Run(exchange); };
        ordinary_ = std::make_unique<LaneWorkers>(kOrdinaryWorkers, connectionBound_, service, run);
        slow_ = std::make_unique<LaneWorkers>(options_.slowWorkers, options_.maxSlowWaitingPerClient, service, run,
                                              kSlowLaneNiceness);
        // What one client may have waiting here is bounded by its share of the disk for bodies.
        bulk_ = std::make_unique<LaneWorkers>(kBulkWorkers, connectionBound_, service, run);
        // The listener accepts the connections itself and hands them over, which the library's signal to its own
        // thread makes safe from another.
        daemon_ = MHD_start_daemon(
            MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_NO_LISTEN_SOCKET | MHD_USE_ITC | MHD_ALLOW_SUSPEND_RESUME, 0,
            nullptr, nullptr, &Server::OnRequest, this, MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemoryBytes,
            MHD_OPTION_CONNECTION_LIMIT, connectionBound_ + kLibraryConnectionSlack, MHD_OPTION_CONNECTION_TIMEOUT,
            options_.idleSeconds, MHD_OPTION_URI_LOG_CALLBACK, &Server::OnRequestLine, this,
            MHD_OPTION_NOTIFY_COMPLETED, &Server::OnCompleted, this, MHD_OPTION_NOTIFY_CONNECTION,
            &Server::OnConnection, this, MHD_OPTION_END);
        if (daemon_ == nullptr) throw std::runtime_error("Cannot start the HTTP server");
        acceptor_ = std::make_unique<Acceptor>(
            socket_, [this](int socket, const sockaddr* address, socklen_t length) { Admit(socket, address, length); });
    }

private:
    void Note(std::string_view limit, std::string_view key) const {
        if (options_.limitLog != nullptr) options_.limitLog->Note(limit, key);
    }

    /// What a connection from `peer` counts against: a trusted proxy's only the total.
    std::string CountedKey(std::string_view peer) const {
        return options_.trustedProxies.Contains(peer) ? std::string() : LimitKey(peer);
    }

    /// Each accepted connection, on the acceptor's thread: counted and handed to the library, or closed at once. All
    /// that follows but the workers' `Run` is on the network thread.
    void Admit(int socket, const sockaddr* address, socklen_t length) {
        const std::string peer = PeerAddressOf(address);
        const std::string key = CountedKey(peer);
        switch (connections_.Admit(key)) {
            case ConnectionCounts::Verdict::Admitted:
                // The library closes the socket when it cannot take it.
                if (MHD_add_connection(daemon_, socket, address, length) != MHD_YES) connections_.Remove(key);
                return;
            case ConnectionCounts::Verdict::PastTotal:
                Note("connections in all", peer);
                break;
            case ConnectionCounts::Verdict::PastClient:
                Note("connections per address", key);
                break;
        }
        close(socket);
    }

    /// The count of a connection, taken when it was admitted, is released when the library closes it.
    static void OnConnection(void* self, MHD_Connection* connection, void** context,
                             MHD_ConnectionNotificationCode event) {
        auto& server = *static_cast<Server*>(self);
        if (event == MHD_CONNECTION_NOTIFY_STARTED) {
            const std::string peer = PeerAddressOf(connection);
            auto* counted = new ConnectionContext{.countedKey = server.CountedKey(peer)};
            counted->watch = server.watch_->Add(SocketOf(connection), LimitKey(peer));
            *context = counted;
        } else {
            auto* counted = static_cast<ConnectionContext*>(*context);
            if (counted->linger) server.lingering_.Take(SocketOf(connection));
            server.connections_.Remove(counted->countedKey);
            server.watch_->Remove(counted->watch);
            delete counted;
            *context = nullptr;
        }
    }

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
        if (exchange.answer) return server.Send(exchange, *std::exchange(exchange.answer, std::nullopt));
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
        request.accept = Header(connection, "Accept");
        request.acceptLanguage = Header(connection, "Accept-Language");
        request.origin = Header(connection, "Origin");
        request.serverAddress = OwnAddressOf(SocketOf(connection));
        const std::string peer = PeerAddressOf(connection);
        request.clientAddress = options_.trustedProxies.ClientOf(peer, Header(connection, "X-Forwarded-For"));
        if (options_.trustedProxies.Contains(peer)) {
            const std::string forwardedHost = Header(connection, "X-Forwarded-Host");
            request.forwardedOrigin = ForwardedOrigin(Header(connection, "X-Forwarded-Proto"),
                                                      forwardedHost.empty() ? request.host : forwardedHost);
        }
        exchange.clientKey = LimitKey(request.clientAddress);
        exchange.memory.key = exchange.clientKey;
        watch_->BodyBegins(ContextOf(connection).watch, exchange.clientKey);
        if (std::optional<Response> refusal = Screen(connection, request, method)) {
            if (refusal->status == Status::UriTooLong || refusal->status == Status::HeaderFieldsTooLarge) {
                Note("head size", exchange.clientKey);
            }
            return Refuse(exchange, *refusal);
        }

        exchange.traits = service_->TraitsOf(request.method, request.path);
        exchange.declaredLength = FramingOf(connection).declaredLength;
        const std::optional<std::size_t>& declared = exchange.declaredLength;
        if (declared && *declared > exchange.traits.maxBodyBytes) {
            Note("body size", exchange.clientKey);
            return Refuse(exchange, TooLarge());
        }
        if (declared && *declared > spool_.PerClient()) {
            Note("disk for bodies", exchange.clientKey);
            return Refuse(exchange, TooManyLarge());
        }
        return MHD_YES;
    }

    /// A body that fits the small size stays in memory, in a buffer made once and counted in the memory budget; a
    /// larger one goes to its file as it arrives, counted in the spool's bounds, so that a declared length holds
    /// nothing until it has been sent.
    MHD_Result Receive(Exchange& exchange, const char* data, size_t* size) {
        const std::string_view piece(data, *size);
        *size = 0;
        const std::size_t received = exchange.received + piece.size();
        if (received > exchange.traits.maxBodyBytes) {
            Note("body size", exchange.clientKey);
            return Cut(exchange, TooLarge());
        }
        exchange.received = received;
        std::string& body = exchange.request.body;
        const std::size_t expected = exchange.declaredLength.value_or(options_.smallBodyBytes);
        if (!exchange.spooled && received <= options_.smallBodyBytes && expected <= options_.smallBodyBytes) {
            if (body.capacity() < received) {
                if (!budget_.Grow(exchange.memory, expected)) {
                    Note("memory for bodies", exchange.clientKey);
                    return Cut(exchange, TooManyLarge());
                }
                body.reserve(expected);
            }
            body.append(piece);
        } else {
            if (!exchange.spooled) {
                exchange.spooled = std::make_unique<BodySpool::File>(spool_, exchange.clientKey);
                std::string held = std::move(body);
                body = {};
                budget_.Release(exchange.memory);
                if (!Spool(exchange, held)) return MHD_NO;
            }
            if (!Spool(exchange, piece)) return MHD_NO;
        }
        watch_->BodyGrew(ContextOf(exchange.connection).watch, received);
        return MHD_YES;
    }

    /// False once the body has been cut.
    bool Spool(Exchange& exchange, std::string_view bytes) {
        if (bytes.empty()) return true;
        switch (exchange.spooled->Append(bytes)) {
            case BodySpool::File::Written::Done:
                return true;
            case BodySpool::File::Written::PastShare:
                Note("disk for bodies", exchange.clientKey);
                Cut(exchange, TooManyLarge());
                return false;
            case BodySpool::File::Written::NoRoom:
                if (options_.limitLog != nullptr) options_.limitLog->NoteForAll("disk full");
                Cut(exchange, Response::Error(Status::InsufficientStorage, std::string(kNoRoomDetail)));
                return false;
            case BodySpool::File::Written::Failed:
                Note("disk for bodies", exchange.clientKey);
                Cut(exchange, Response::Error(Status::Unavailable, "The server is busy; try again in a minute"));
                return false;
        }
        return false;
    }

    /// On a worker of the request's lane. A body that waited in its file is read into memory only now, counted in the
    /// budget, and the file goes. An answer past the small size leaves the memory for a file of its own, from which it
    /// is sent; a smaller one, or one that finds no room on disk, is counted from the moment it is made.
    Response Run(Exchange& exchange) {
        Request& request = exchange.request;
        // Not carried out once it cannot be answered, which spares the time of a crowd that gave up waiting.
        if (request.ClientGone()) return Response::Error(Status::BadRequest, "Client gone");
        if (exchange.spooled) {
            if (!budget_.Grow(exchange.memory, exchange.spooled->Size())) {
                Note("memory for bodies", exchange.clientKey);
                return TooManyLarge();
            }
            if (!exchange.spooled->ReadAll(request.body)) {
                return Response::Error(Status::Unavailable, "The server is busy; try again in a minute");
            }
            exchange.spooled.reset();
        }
        Response answer = service_->Handle(request);
        std::string().swap(request.body);
        budget_.Release(exchange.memory);
        if (answer.filePath.empty() && answer.body.size() > options_.smallBodyBytes) SpoolAnswer(exchange, answer);
        CountAnswer(answer, budget_, exchange.memory, options_.limitLog);
        return answer;
    }

    /// Where it fits the spool's bounds, `answer` is sent from its file, which goes with the exchange.
    void SpoolAnswer(Exchange& exchange, Response& answer) {
        auto file = std::make_unique<BodySpool::File>(spool_, exchange.clientKey, BodySpool::Holds::Answer);
        const BodySpool::File::Written written = file->Append(answer.body);
        if (written != BodySpool::File::Written::Done) {
            if (written == BodySpool::File::Written::NoRoom && options_.limitLog != nullptr) {
                options_.limitLog->NoteForAll("disk full");
            } else {
                Note("disk for answers", exchange.clientKey);
            }
            return;
        }
        answer.filePath = file->Path();
        std::string().swap(answer.body);
        exchange.spooledAnswer = std::move(file);
    }

    /// The whole request is read.
    MHD_Result Dispatch(Exchange& exchange) {
        if (!watch_->Claim(ContextOf(exchange.connection).watch)) return MHD_NO;
        if (exchange.traits.lane == Lane::Immediate) return Send(exchange, service_->Handle(exchange.request));

        const int socket = SocketOf(exchange.connection);
        exchange.request.clientGone = [socket] { return PeerHasGone(socket); };
        LaneWorkers& workers = exchange.traits.lane == Lane::Slow   ? *slow_
                               : exchange.traits.lane == Lane::Bulk ? *bulk_
                                                                    : *ordinary_;
        // Marked first, since a worker may finish before this returns.
        exchange.handedOver = true;
        ++handedOver_;
        const LaneWorkers::Taken taken = workers.Take(exchange);
        if (taken == LaneWorkers::Taken::Queued) return MHD_YES;
        exchange.handedOver = false;
        --handedOver_;
        if (taken == LaneWorkers::Taken::Stopping) {
            return Send(exchange, Response::Error(Status::Unavailable, "The server is stopping"));
        }
        Note("waiting requests per address", exchange.clientKey);
        return Send(exchange,
                    Response::Error(Status::TooManyRequests, "Too many requests at once; try again in a minute"));
    }

    /// What the body held in memory goes first. An answer in the spool is sent from the file as it was written, which
    /// cannot fail for want of a descriptor as opening it again could.
    MHD_Result Send(Exchange& exchange, Response response) {
        if (!exchange.handedOver) {
            std::string().swap(exchange.request.body);
            budget_.Release(exchange.memory);
        }
        const bool spooled = exchange.spooledAnswer && response.filePath == exchange.spooledAnswer->Path();
        return localserver::Send(exchange.connection, std::move(response), budget_, std::move(exchange.memory),
                                 options_.limitLog, spooled ? exchange.spooledAnswer->TakeDescriptor() : -1);
    }

    /// Before the body is read; unless the receive watch has already cut the request.
    MHD_Result Refuse(Exchange& exchange, Response refusal) {
        exchange.answered = true;
        ConnectionContext& context = ContextOf(exchange.connection);
        if (!watch_->Claim(context.watch)) return MHD_NO;
        context.linger = true;
        return Send(exchange, service_->RefusalAnswer(exchange.request, std::move(refusal)));
    }

    /// While the body arrives. The library sends no answer queued then, so the listener writes it to the socket
    /// itself, which is safe since the library writes nothing while a body arrives, and has the library close the
    /// connection.
    MHD_Result Cut(Exchange& exchange, const Response& refusal) {
        exchange.answered = true;
        ConnectionContext& context = ContextOf(exchange.connection);
        if (!watch_->Claim(context.watch)) return MHD_NO;
        const std::string bare = BareAnswer(refusal);
        const int socket = SocketOf(exchange.connection);
        send(socket, bare.data(), bare.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        shutdown(socket, SHUT_WR);
        context.linger = true;
        return MHD_NO;
    }

    static void OnCompleted(void* self, MHD_Connection* /*connection*/, void** context,
                            MHD_RequestTerminationCode reason) {
        auto& server = *static_cast<Server*>(self);
        auto* exchange = static_cast<Exchange*>(*context);
        if (exchange == nullptr) return;
        if (reason == MHD_REQUEST_TERMINATED_TIMEOUT_REACHED) server.Note("idle time", exchange->clientKey);
        if (exchange->handedOver) --server.handedOver_;
        server.budget_.Release(exchange->memory);
        delete exchange;
        *context = nullptr;
    }

    const int socket_;
    const ListenerOptions options_;
    const unsigned connectionBound_;
    ConnectionCounts connections_;
    ByteBudget budget_;
    BodySpool spool_;
    LingeringClose lingering_;
    Service* service_ = nullptr;
    std::unique_ptr<ReceiveWatch> watch_;
    std::unique_ptr<LaneWorkers> ordinary_;
    std::unique_ptr<LaneWorkers> slow_;
    std::unique_ptr<LaneWorkers> bulk_;
    std::unique_ptr<Acceptor> acceptor_;
    /// Requests with the workers, or answered by them and not yet sent.
    std::atomic<int> handedOver_ = 0;
    MHD_Daemon* daemon_ = nullptr;
};

std::size_t MemoryBound(const ListenerOptions& options) {
    // A connection's head and buffer in the library, and as much again for the parts of the head that its request
    // carries and the listener's records of it.
    return std::size_t{ConnectionBound(options.maxConnections)} * 2 * kConnectionMemoryBytes +
           options.slowWorkers * options.slowWorkerBytes + kBulkWorkers * kBulkWorkBytes +
           kOrdinaryWorkers * kOrdinaryWorkBytes + options.memoryBytes;
}

std::size_t SlowLaneWorkers() {
    // The machine's count where the set does not fit (over 1024 cores).
    cpu_set_t allowed;
    const unsigned cores = sched_getaffinity(0, sizeof(allowed), &allowed) == 0
                               ? static_cast<unsigned>(CPU_COUNT(&allowed))
                               : std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(std::max(cores, 2u) - 1, 2, 8);
}

Listener::Listener(const std::string& host, int port, ListenerOptions options) : port_(port) {
    const int socket = Listen(host, port);
    port_ = socket < 0 ? -1 : BoundPort(socket);
    if (port_ < 0) {
        if (socket >= 0) close(socket);
        throw std::runtime_error("Cannot listen on " + host + " port " + std::to_string(port));
    }
    server_ = std::make_unique<Server>(socket, std::move(options));
}

Listener::~Listener() = default;

void Listener::Start(Service& service) {
    server_->Start(service);
}

}  // namespace vintaro::localserver

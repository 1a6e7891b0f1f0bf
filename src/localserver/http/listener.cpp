// The listener's facade over the library: starts and stops the daemon and routes its callbacks to the admission of
// connections, the receive watch, the intake of bodies, the memory budget, the body spool, the lanes, the sending of
// answers and the reading of those sent from files, each in a file of its own.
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
#include <sys/socket.h>
#include <unistd.h>

#include "localserver/http/admission.h"
#include "localserver/http/body_intake.h"
#include "localserver/http/connection_counts.h"
#include "localserver/http/exchange.h"
#include "localserver/http/first_bytes.h"
#include "localserver/http/lane_workers.h"
#include "localserver/http/lingering_close.h"
#include "localserver/http/listen_socket.h"
#include "localserver/http/request_head.h"
#include "localserver/http/send_watch.h"
#include "localserver/http/sending.h"

namespace vintaro::localserver {
namespace {

using Clock = std::chrono::steady_clock;

/// The library's own bound lies above the listener's, so that it takes every connection that the listener admits; the
/// slack covers connections that it has closed and yet to clean up.
constexpr unsigned kLibraryConnectionSlack = 256;

/// What the listener keeps for one connection.
struct ConnectionContext {
    ReceiveWatch::Entry* watch = nullptr;
    /// Once its answer is queued.
    SendWatch::Entry* sending = nullptr;
    /// Refused before its request had fully arrived.
    bool linger = false;
    /// What it counts as among the connections.
    ConnectionCounts::Token counted = ConnectionCounts::kNone;
};

int SocketOf(MHD_Connection* connection) {
    return MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD)->connect_fd;
}

ConnectionContext& ContextOf(MHD_Connection* connection) {
    return *static_cast<ConnectionContext*>(
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT)->socket_context);
}

}  // namespace

class Listener::Server {
public:
    Server(int socket, ListenerOptions options)
        : socket_(socket),
          options_(std::move(options)),
          connectionBound_(ConnectionBound(options_.maxConnections)),
          budget_(options_.memoryBytes, options_.memoryBytesPerClient),
          spool_(options_.spoolFolder,
                 {.bodyBytes = options_.spoolBytes,
                  .bodyBytesPerClient = options_.spoolBytesPerClient,
                  .strangersBodyBytes = options_.strangersSpoolBytes,
                  .answerBytes = options_.answerSpoolBytes,
                  .answerBytesPerClient = options_.answerSpoolBytesPerClient},
                 options_.spoolLeavesFree, options_.spoolFreeDisk, options_.spoolBeforeWrite) {}

    ~Server() {
        if (daemon_ == nullptr) {
            close(socket_);
            return;
        }
        admission_->Stop();
        spool_.Stop();
        watch_->Stop();
        sendWatch_->Stop();
        for (LaneWorkers* workers : {ordinary_.get(), slow_.get(), bulk_.get()}) {
            for (Exchange* waiting : workers->Stop()) {
                waiting->answer = Response::Error(Status::Unavailable, "The server is stopping");
                MHD_resume_connection(waiting->connection);
            }
        }
        const Clock::time_point giveUp = Clock::now() + kMaxDrainTime;
        while (handedOver_ > 0 && Clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        reader_->Stop();
        MHD_stop_daemon(daemon_);
        close(socket_);
    }

    void Start(Service& service) {
        service_ = &service;
        watch_ = std::make_unique<ReceiveWatch>(options_.receiveTimes, options_.limitLog);
        intake_ = std::make_unique<BodyIntake>(
            options_.smallBodyBytes, options_.limitLog, budget_, spool_, *watch_,
            [this](Exchange& exchange, const Response& refusal) { Cut(exchange, refusal); });
        sendWatch_ = std::make_unique<SendWatch>(std::chrono::seconds(options_.idleSeconds), options_.limitLog);
        const auto run = [this](Exchange& exchange) { return Run(exchange); };
        ordinary_ = std::make_unique<LaneWorkers>(kOrdinaryWorkers, connectionBound_, service, run, trimDue_);
        slow_ = std::make_unique<LaneWorkers>(options_.slowWorkers, options_.maxSlowWaitingPerClient, service, run,
                                              trimDue_, kSlowLaneNiceness);
        // What one client may have waiting here is bounded by its share of the disk for bodies.
        bulk_ = std::make_unique<LaneWorkers>(kBulkWorkers, connectionBound_, service, run, trimDue_);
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
        admission_ = std::make_unique<Admission>(connectionBound_, options_, service, lingering_);
        admission_->Start(socket_, [this](int socket, const sockaddr* address, socklen_t length) {
            return MHD_add_connection(daemon_, socket, address, length) == MHD_YES;
        });
    }

private:
    void Note(std::string_view limit, std::string_view key) const {
        if (options_.limitLog != nullptr) options_.limitLog->Note(limit, key);
    }

    /// The count of a connection, taken when it was admitted, is released when the library closes it, unless it has
    /// been let go already as gone.
    static void OnConnection(void* self, MHD_Connection* connection, void** context,
                             MHD_ConnectionNotificationCode event) {
        auto& server = *static_cast<Server*>(self);
        if (event == MHD_CONNECTION_NOTIFY_STARTED) {
            const std::string peer = PeerAddressOf(connection);
            auto* counted = new ConnectionContext;
            counted->watch = server.watch_->Add(SocketOf(connection), LimitKey(peer));
            // Its socket is open, and so its own number, until the library closes it.
            counted->counted = server.admission_->Counts().TokenOf(SocketOf(connection));
            *context = counted;
        } else {
            auto* counted = static_cast<ConnectionContext*>(*context);
            if (counted->linger) server.lingering_.Take(SocketOf(connection));
            server.admission_->Counts().Remove(counted->counted);
            server.watch_->Remove(counted->watch);
            if (counted->sending != nullptr) server.sendWatch_->Remove(counted->sending);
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
                                const char* version, const char* data, size_t* size, void** context) {
        auto& server = *static_cast<Server*>(self);
        Exchange& exchange = *static_cast<Exchange*>(*context);
        if (exchange.connection == nullptr) return server.Begin(connection, method, version, exchange);
        if (exchange.answered) {
            *size = 0;
            return MHD_YES;
        }
        if (*size != 0) {
            const std::string_view piece(data, *size);
            *size = 0;
            return server.intake_->Take(exchange, piece, ContextOf(connection).watch) ? MHD_YES : MHD_NO;
        }
        if (exchange.answer) return server.Send(exchange, *std::exchange(exchange.answer, std::nullopt));
        return server.Dispatch(exchange);
    }

    /// The head is read, the body not yet.
    MHD_Result Begin(MHD_Connection* connection, std::string_view method, std::string_view version,
                     Exchange& exchange) {
        exchange.connection = connection;
        Request& request = exchange.request;
        request.method = method == "HEAD" ? "GET" : std::string(method);
        ReadTarget(request);
        request.authorization = Header(connection, "Authorization");
        request.host = Header(connection, "Host");
        request.accept = Header(connection, "Accept");
        request.acceptLanguage = Header(connection, "Accept-Language");
        request.origin = Header(connection, "Origin");
        request.contentType = Header(connection, "Content-Type");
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
        if (std::optional<Response> refusal = Screen(connection, request, method, version)) {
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
        if (exchange.traits.sender == Sender::Known) {
            if (std::optional<Response> refusal = service_->RefuseAtHead(request)) return Refuse(exchange, *refusal);
        }
        if (declared && *declared > spool_.PerClient()) {
            Note("disk for bodies", exchange.clientKey);
            return Refuse(exchange, TooManyLarge());
        }
        // Made now, on this thread, for the watch that may have to tell it later.
        if (declared.value_or(0) > 0 || FramingOf(connection).chunked) {
            watch_->AnswerLateWith(
                ContextOf(connection).watch,
                BareAnswer(service_->RefusalAnswer(
                    request, Response::Error(Status::RequestTimeout, "The request arrived too slowly"))));
        }
        return MHD_YES;
    }

    /// On a worker of the request's lane. A body that waited in its file is read into memory only now, counted in the
    /// budget, and the file goes. An answer past the small size leaves the memory for a file of its own, from which it
    /// is sent; a smaller one, or one that finds no room on disk, is counted from the moment it is made.
    Response Run(Exchange& exchange) {
        Request& request = exchange.request;
        // Not carried out once it cannot be answered, which spares the time of a crowd that gave up waiting.
        if (request.ClientGone()) return Response::Error(Status::BadRequest, "Client gone");
        if (exchange.spooled) {
            if (const BodySpool::File::Written written = exchange.spooled->Settle();
                written != BodySpool::File::Written::Done) {
                return intake_->SpoolRefusal(exchange, written);
            }
            if (!budget_.Grow(exchange.memory, exchange.spooled->Size())) {
                Note("memory for bodies", exchange.clientKey);
                return TooManyLarge();
            }
            if (!exchange.spooled->ReadAll(request.body)) {
                return Response::Error(Status::Unavailable, std::string(kBusyDetail));
            }
            exchange.spooled.reset();
        }
        Response answer = service_->Handle(request);
        std::string().swap(request.body);
        budget_.Release(exchange.memory);
        if (!answer.filePath.empty()) {
            if (const std::optional<AnswerFile> file = OpenAnswerFile(answer.filePath)) {
                exchange.answerFile = *file;
            } else {
                // Gone since the route found it.
                answer = Response::Error(Status::NotFound, "Not found");
            }
        } else if (answer.body.size() > options_.smallBodyBytes) {
            SpoolAnswer(exchange, answer);
        }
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
        // Sent from the file as it was written, which cannot fail for want of a descriptor as opening it again could.
        exchange.answerFile = {.descriptor = file->TakeDescriptor(), .size = file->Size()};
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
        // Marked first, since a worker may finish before this returns, and the path kept for the same reason.
        exchange.handedOver = true;
        ++handedOver_;
        const std::string path = options_.queued ? exchange.request.path : std::string();
        const LaneWorkers::Taken taken = workers.Take(exchange);
        if (taken == LaneWorkers::Taken::Queued) {
            if (options_.queued) options_.queued(path);
            return MHD_YES;
        }
        exchange.handedOver = false;
        --handedOver_;
        if (taken == LaneWorkers::Taken::Stopping) {
            return Send(exchange, Response::Error(Status::Unavailable, "The server is stopping"));
        }
        Note("waiting requests per address", exchange.clientKey);
        return Send(exchange,
                    Response::Error(Status::TooManyRequests, "Too many requests at once; try again in a minute"));
    }

    /// What the body held in memory goes first. An answer from a file is sent from the one that its worker opened.
    MHD_Result Send(Exchange& exchange, Response response) {
        if (!exchange.handedOver) {
            std::string().swap(exchange.request.body);
            budget_.Release(exchange.memory);
        }
        const AnswerFile file = response.filePath.empty() ? AnswerFile{} : std::exchange(exchange.answerFile, {});
        const MHD_Result queued =
            localserver::Send(exchange.connection, std::move(response), budget_, std::move(exchange.memory),
                              options_.limitLog, *reader_, trimDue_, file);
        // From now on the client is idle only while it takes nothing of the answer, which the library cannot see.
        ConnectionContext& context = ContextOf(exchange.connection);
        if (queued == MHD_YES && context.sending == nullptr) {
            MHD_set_connection_option(exchange.connection, MHD_CONNECTION_OPTION_TIMEOUT, 0U);
            context.sending = sendWatch_->Add(SocketOf(exchange.connection), exchange.clientKey);
        }
        return queued;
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
        RefuseAndHalfClose(SocketOf(exchange.connection), service_->RefusalAnswer(exchange.request, refusal));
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
        if (exchange->spooledAnswer) server.trimDue_ = true;
        server.reader_->Close(exchange->answerFile.descriptor);
        server.budget_.Release(exchange->memory);
        delete exchange;
        *context = nullptr;
    }

    const int socket_;
    const ListenerOptions options_;
    const unsigned connectionBound_;
    ByteBudget budget_;
    BodySpool spool_;
    LingeringClose lingering_;
    Service* service_ = nullptr;
    /// Reads the answers sent from files; stops after the library, which hands it the files to close.
    std::unique_ptr<AnswerReader> reader_ = std::make_unique<AnswerReader>(kAnswerReaders, options_.answerBeforeRead);
    std::unique_ptr<ReceiveWatch> watch_;
    std::unique_ptr<BodyIntake> intake_;
    std::unique_ptr<SendWatch> sendWatch_;
    /// Set where much memory has been freed outside the workers, which the next to rest gives back to the system;
    /// before the lanes, which read it until they end.
    std::atomic<bool> trimDue_ = false;
    std::unique_ptr<LaneWorkers> ordinary_;
    std::unique_ptr<LaneWorkers> slow_;
    std::unique_ptr<LaneWorkers> bulk_;
    std::unique_ptr<Admission> admission_;
    /// Requests with the workers, or answered by them and not yet sent.
    std::atomic<int> handedOver_ = 0;
    MHD_Daemon* daemon_ = nullptr;
};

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

#include "localserver/http/listener.h"

#include <atomic>
#include <stdexcept>
#include <thread>

#include <httplib.h>

namespace vintaro::localserver {
namespace {

constexpr std::size_t kWorkerCount = 6;
constexpr std::size_t kMaxPathBytes = 512;
constexpr int kSecondsToFirstByte = 2;
constexpr const char* kAnyPath = R"([\s\S]*)";
/// The library takes addresses of up to 8 KiB, so this is what a browser shows for the share link of a long list.
constexpr const char* kLongAddressAdvice =
    "This address is too long to be shown here. If it is a Vintaro link, copy it and paste it into the game's library.";

using HandlerResponse = httplib::Server::HandlerResponse;

Request ToRequest(const httplib::Request& from) {
    Request request;
    request.method = from.method == "HEAD" ? "GET" : from.method;
    request.path = from.path;
    request.target = from.target;
    request.query.insert(from.params.begin(), from.params.end());
    request.authorization = from.get_header_value("Authorization");
    request.host = from.get_header_value("Host");
    request.acceptLanguage = from.get_header_value("Accept-Language");
    request.clientAddress = from.remote_addr;
    return request;
}

void Write(Response response, httplib::Response& to) {
    to.status = static_cast<int>(response.status);
    to.set_header("Content-Type", response.contentType);
    to.body = std::move(response.body);
}

/// Keeps from the library what it handles badly: it matches paths by a recursive regex, trusts byte ranges,
/// compresses so slowly that a large answer would take seconds, and reads the body of a PRI request without any cap.
HandlerResponse Screen(const httplib::Request& request, httplib::Response& response) {
    auto& editable = const_cast<httplib::Request&>(request);
    editable.ranges.clear();
    editable.headers.erase("Accept-Encoding");

    if (request.method == "PRI") {
        Write(Response::Error(Status::MethodNotAllowed, "Method not allowed"), response);
        return HandlerResponse::Handled;
    }
    if (request.path.size() > kMaxPathBytes) {
        Write(Response::Error(Status::UriTooLong, "Path too long"), response);
        return HandlerResponse::Handled;
    }
    if (request.is_multipart_form_data() || request.has_header("Content-Encoding")) {
        Write(Response::Error(Status::UnsupportedMediaType, "Unsupported body format"), response);
        return HandlerResponse::Handled;
    }
    return HandlerResponse::Unhandled;
}

/// Gives the refusals that the library makes by itself the same shape as ours.
HandlerResponse ExplainRefusal(const httplib::Request& request, httplib::Response& response) {
    const_cast<httplib::Request&>(request).ranges.clear();
    if (response.body.empty()) {
        const auto status = static_cast<Status>(response.status);
        Write(Response::Error(status, status == Status::UriTooLong ? kLongAddressAdvice : "Malformed request"),
              response);
    }
    return HandlerResponse::Handled;
}

Response HandleWithBody(Service& service, const httplib::Request& from, const httplib::ContentReader& read) {
    Request request = ToRequest(from);
    if (!from.has_header("Content-Length") && !from.has_header("Transfer-Encoding")) {
        return service.Handle(request);
    }

    // The library's own cap does not cover chunked bodies.
    const std::size_t limit = service.TraitsOf(request.method, request.path).maxBodyBytes;
    bool tooLarge = from.get_header_value<std::uint64_t>("Content-Length") > limit;
    const bool complete = !tooLarge && read([&](const char* data, std::size_t size) {
        request.body.append(data, size);
        tooLarge = request.body.size() > limit;
        return !tooLarge;
    });
    if (tooLarge) {
        return Response::Error(Status::PayloadTooLarge, "Request too large");
    }
    return complete ? service.Handle(request) : Response::Error(Status::BadRequest, "Incomplete body");
}

/// In place of the library's SO_REUSEPORT, which would let a second server share the port unnoticed.
void AllowRebinding(socket_t socket) {
    const int on = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    fcntl(socket, F_SETFD, FD_CLOEXEC);
}

}  // namespace

class Listener::Server : public httplib::Server {
public:
    ~Server() override {
        if (thread_.joinable()) {
            stop();
            thread_.join();
        } else if (svr_sock_ != INVALID_SOCKET) {
            close(svr_sock_);
        }
    }

    void ServeInBackground() {
        // The library's backlog of five would make a burst of picture downloads wait for a TCP retry.
        ::listen(svr_sock_, SOMAXCONN);
        thread_ = std::thread([this] {
            listen_after_bind();
            ended_ = true;
        });
        // Until the loop runs, stop() has no effect.
        while (!is_running() && !ended_) {
            std::this_thread::yield();
        }
    }

private:
    std::thread thread_;
    std::atomic<bool> ended_ = false;
};

Listener::Listener(const std::string& host, int port) : server_(std::make_unique<Server>()), port_(port) {
    server_->set_socket_options(AllowRebinding);
    server_->set_tcp_nodelay(true);
    if (port == 0) {
        port_ = server_->bind_to_any_port(host);
    } else if (!server_->bind_to_port(host, port)) {
        port_ = -1;
    }
    if (port_ < 0) {
        throw std::runtime_error("Cannot listen on " + host + " port " + std::to_string(port));
    }
}

Listener::~Listener() = default;

void Listener::Start(Service& service) {
    server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkerCount); };
    // An idle connection would hold a worker and delay the shutdown, so each one serves a single request.
    server_->set_keep_alive_max_count(1);
    server_->set_keep_alive_timeout(kSecondsToFirstByte);
    server_->set_default_headers({{"X-Content-Type-Options", "nosniff"}, {"Referrer-Policy", "no-referrer"}});
    server_->set_pre_routing_handler(Screen);
    server_->set_error_handler(httplib::Server::HandlerWithResponse(ExplainRefusal));
    // Our handler never throws, so this is the library failing to read the request.
    server_->set_exception_handler([](const httplib::Request&, httplib::Response& response, const std::exception_ptr&) {
        Write(Response::Error(Status::BadRequest, "Malformed request"), response);
    });

    server_->Get(kAnyPath, [&service](const httplib::Request& request, httplib::Response& response) {
        Write(service.Handle(ToRequest(request)), response);
    });
    const httplib::Server::HandlerWithContentReader withBody =
        [&service](const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& read) {
            Write(HandleWithBody(service, request, read), response);
        };
    server_->Post(kAnyPath, withBody).Put(kAnyPath, withBody).Patch(kAnyPath, withBody).Delete(kAnyPath, withBody);
    server_->ServeInBackground();
}

}  // namespace vintaro::localserver

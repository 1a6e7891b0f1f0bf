// HTTP requests that never block a frame.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/routine.h"

namespace vintaro {

enum class HttpMethod { Get, Post, Put, Patch, Delete };

/// "GET", "POST" and so on.
std::string_view HttpMethodName(HttpMethod method);

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    double timeoutSeconds = 30;
    /// A longer answer fails the transfer.
    size_t maxResponseBytes = size_t{64} << 20;
};

struct HttpResponse {
    /// 0 when no whole answer came: no connection, a time-out, a transfer cut short.
    int status = 0;
    std::string body;
    /// Why, for status 0.
    std::string error;

    bool IsSuccess() const { return status >= 200 && status < 300; }
};

/// Destroying a transfer cancels it.
class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;

    /// Set once the transfer has ended.
    std::optional<HttpResponse> response;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;

    virtual std::unique_ptr<HttpTransfer> Start(HttpRequest request) = 0;
    /// Moves the transfers on; called once a frame.
    virtual void Poll() = 0;
};

/// Sends a request through the device's client. Never throws; stopping the routine cancels the transfer.
Routine<HttpResponse> Fetch(HttpRequest request);

/// Begins with "http://" or "https://".
bool IsWebUrl(std::string_view url);
/// The address names this machine, which can be reached without any network.
bool IsLoopbackUrl(std::string_view url);

}  // namespace vintaro

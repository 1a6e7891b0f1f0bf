/*
 * Fetches over HTTP without blocking, and sorts addresses by scheme and host. Fetch starts a
 * transfer on the device's client and looks once a frame for its response.
 */
#include "platform/http.h"

#include <array>

#include <arpa/inet.h>

#include "base/text.h"
#include "platform/device.h"

namespace vintaro {
namespace {

std::string HostOf(std::string_view url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    std::string_view authority = url.substr(scheme + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const size_t user = authority.rfind('@'); user != std::string_view::npos) authority.remove_prefix(user + 1);
    const size_t end = authority.starts_with('[') ? authority.find(']') + 1 : authority.find(':');
    return ToLower(authority.substr(0, end));
}

}  // namespace

std::string_view HttpMethodName(HttpMethod method) {
    // In the order of HttpMethod, whose value is the index.
    constexpr std::array<std::string_view, 5> kNames{"GET", "POST", "PUT", "PATCH", "DELETE"};
    return kNames.at(static_cast<size_t>(method));
}

Routine<HttpResponse> Fetch(HttpRequest request) {
    const std::unique_ptr<HttpTransfer> transfer = Device::Get().Http().Start(std::move(request));
    do {
        co_await NextFrame();
    } while (!transfer->response);
    co_return std::move(*transfer->response);
}

bool IsWebUrl(std::string_view url) {
    return StartsWithIgnoreCase(url, "http://") || StartsWithIgnoreCase(url, "https://");
}

bool IsLoopbackUrl(std::string_view url) {
    const std::string host = HostOf(url);
    in_addr address{};
    // inet_pton accepts only a full dotted address, so "127.example.com" is not taken for this
    // machine.
    return host == "localhost" || host == "[::1]" ||
           (host.starts_with("127.") && inet_pton(AF_INET, host.c_str(), &address) == 1);
}

}  // namespace vintaro

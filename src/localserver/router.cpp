#include "localserver/router.h"

#include <algorithm>

#include "base/text.h"
#include "localserver/storage/storage_room.h"

namespace vintaro::localserver {
namespace {

/// The non-empty segments of a path in turn, without copying them.
class SegmentCursor {
public:
    explicit SegmentCursor(std::string_view path) : rest_(path) {}

    std::optional<std::string_view> Next() {
        while (rest_.starts_with('/')) rest_.remove_prefix(1);
        if (rest_.empty()) return std::nullopt;
        const std::string_view segment = rest_.substr(0, rest_.find('/'));
        rest_.remove_prefix(segment.size());
        return segment;
    }

private:
    std::string_view rest_;
};

/// Whether the path fits the pattern; each path segment that stands for a "*" goes to `arguments` when given.
bool Match(const std::vector<std::string>& pattern, std::string_view path,
           std::vector<std::string>* arguments = nullptr) {
    SegmentCursor cursor(path);
    for (const std::string& expected : pattern) {
        const std::optional<std::string_view> segment = cursor.Next();
        if (!segment) return false;
        if (expected == "*") {
            if (arguments) arguments->emplace_back(*segment);
        } else if (expected != *segment) {
            return false;
        }
    }
    return !cursor.Next();
}

/// An API request that may carry a body. The API's bodies are JSON, and nothing else is read as one.
bool ReadsJson(std::string_view method, std::string_view pattern) {
    return pattern.starts_with("/api/") && method != "GET";
}

/// A body in JSON says so. A form or text body, which a page of any site may post without asking first, is refused
/// before it is read as JSON; a request without a body needs no type.
bool IsJsonBody(const Request& request) {
    if (request.contentType.empty()) return request.body.empty();
    const std::string_view type = std::string_view(request.contentType).substr(0, request.contentType.find(';'));
    return EqualsIgnoreCase(Trim(type), "application/json");
}

/// Whether a browser sent the request from one of the server's own pages, or from none: its Origin is absent (an
/// older browser, or a client that is no browser), the server's own address, or its public one where the operator named
/// it. Where none is named, the place where a browser sent the request, which no page of another site can make agree
/// with its own origin unless it has its own name lead to the server's address: behind a trusted proxy where the proxy
/// says the request was sent, and otherwise "http://" and the request's Host.
bool FromOwnSite(const Request& request, const Site& site) {
    const std::string& origin = request.origin;
    if (origin.empty() || EqualsIgnoreCase(origin, site.address)) return true;
    // A name of another site that leads here comes with its own origin, and the Host and forwarded host that match it.
    if (!site.publicAddress.empty()) return EqualsIgnoreCase(origin, site.publicAddress);
    if (!request.forwardedOrigin.empty()) return EqualsIgnoreCase(origin, request.forwardedOrigin);
    return !request.host.empty() && EqualsIgnoreCase(origin, "http://" + request.host);
}

}  // namespace

std::int64_t Call::Id(std::size_t index) const {
    const std::optional<std::int64_t> id = ParseInt64(arguments.at(index));
    if (!id) throw Refusal(Status::NotFound, "Not found");
    return *id;
}

void Router::Added::StoresContent() {
    router_.routes_[index_].storesContent = true;
}

Router::Added& Router::Added::NeedsAccount() {
    router_.routes_[index_].traits.sender = Sender::Known;
    return *this;
}

Router::Added Router::Add(std::string_view method, std::string_view pattern, Handler handler,
                          std::size_t maxBodyBytes) {
    routes_.push_back({.method = std::string(method),
                       .segments = Split(pattern, "/", EmptyPieces::Drop),
                       .traits = {.lane = Lane::Ordinary, .maxBodyBytes = maxBodyBytes},
                       .handler = std::move(handler),
                       .readsJson = ReadsJson(method, pattern)});
    return {*this, routes_.size() - 1};
}

Router::Added Router::Add(std::string_view method, std::string_view pattern, OutsideHandler handler, Lane lane,
                          std::size_t maxBodyBytes) {
    routes_.push_back({.method = std::string(method),
                       .segments = Split(pattern, "/", EmptyPieces::Drop),
                       .traits = {.lane = lane, .maxBodyBytes = maxBodyBytes},
                       .outsideHandler = std::move(handler),
                       .readsJson = ReadsJson(method, pattern)});
    return {*this, routes_.size() - 1};
}

Router::Added Router::AddApi(std::string_view method, std::string_view pattern, Handler handler,
                             std::size_t maxBodyBytes) {
    return Add(method, "/api/v1" + std::string(pattern), std::move(handler), maxBodyBytes);
}

Router::Added Router::AddApi(std::string_view method, std::string_view pattern, OutsideHandler handler, Lane lane,
                             std::size_t maxBodyBytes) {
    return Add(method, "/api/v1" + std::string(pattern), std::move(handler), lane, maxBodyBytes);
}

const Router::Route* Router::Find(std::string_view method, std::string_view path) const noexcept {
    for (const Route& route : routes_) {
        if (route.method == method && Match(route.segments, path)) return &route;
    }
    return nullptr;
}

RequestTraits Router::TraitsOf(std::string_view method, std::string_view path) const noexcept {
    const Route* route = Find(method, path);
    return route ? route->traits : RequestTraits{.lane = Lane::Ordinary, .maxBodyBytes = kOrdinaryBodyBytes};
}

Response Router::Dispatch(const Request& request, const Site& site, Turns& turns) const {
    const Route* route = Find(request.method, request.path);
    if (!route) {
        const bool pathExists = std::any_of(routes_.begin(), routes_.end(),
                                            [&](const Route& other) { return Match(other.segments, request.path); });
        if (pathExists) throw Refusal(Status::MethodNotAllowed, "Method not allowed");
        throw Refusal(Status::NotFound, "Not found");
    }

    // Before anything is counted or stored: a page of another site may send a request to the server from a player's
    // browser without asking, and so from the player's address.
    const bool guarded = request.method != "GET" || request.path.starts_with("/api/");
    if (guarded && !FromOwnSite(request, site)) {
        throw Refusal(Status::Forbidden, "Request sent from another site");
    }
    if (route->readsJson && !IsJsonBody(request)) {
        throw Refusal(Status::UnsupportedMediaType, "Unsupported body format");
    }
    if (route->storesContent) RequireRoom(site);
    std::vector<std::string> arguments;
    Match(route->segments, request.path, &arguments);
    if (route->outsideHandler) return route->outsideHandler({request, site, turns, arguments});

    Response response;
    turns.Take(request, arguments, [&](const Call& call) { response = route->handler(call); });
    return response;
}

Json TimeJson(std::optional<UnixMs> time) {
    return time ? Json(FormatIsoUtc(*time)) : Json();
}

}  // namespace vintaro::localserver

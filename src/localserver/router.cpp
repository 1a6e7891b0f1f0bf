#include "localserver/router.h"

#include "base/text.h"

namespace vintaro::localserver {
namespace {

using Segments = std::vector<std::string>;

Segments SplitPath(std::string_view path) {
    return Split(path, "/", EmptyPieces::Drop);
}

/// The path's arguments when it fits the pattern.
std::optional<Segments> Match(const Segments& pattern, const Segments& path) {
    if (pattern.size() != path.size()) return std::nullopt;
    Segments arguments;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (pattern[i] == "*") {
            arguments.push_back(path[i]);
        } else if (pattern[i] != path[i]) {
            return std::nullopt;
        }
    }
    return arguments;
}

}  // namespace

std::int64_t Call::Id(std::size_t index) const {
    const std::optional<std::int64_t> id = ParseInt64(arguments.at(index));
    if (!id) throw Refusal(Status::NotFound, "Not found");
    return *id;
}

void Router::Add(std::string_view method, std::string_view pattern, Handler handler) {
    routes_.push_back({std::string(method), SplitPath(pattern), handler});
}

void Router::AddApi(std::string_view method, std::string_view pattern, Handler handler) {
    Add(method, "/api/v1" + std::string(pattern), handler);
}

Response Router::Dispatch(Call call) const {
    const Segments path = SplitPath(call.request.path);
    bool pathExists = false;
    for (const Route& route : routes_) {
        std::optional<Segments> arguments = Match(route.segments, path);
        if (!arguments) continue;
        pathExists = true;
        if (route.method == call.request.method) {
            call.arguments = std::move(*arguments);
            return route.handler(call);
        }
    }
    if (pathExists) throw Refusal(Status::MethodNotAllowed, "Method not allowed");
    throw Refusal(Status::NotFound, "Not found");
}

Json TimeJson(std::optional<UnixMs> time) {
    return time ? Json(FormatIsoUtc(*time)) : Json();
}

}  // namespace vintaro::localserver

/*
 * Builds the answers that routes return: the JSON ones go through Of, which serializes the body at
 * once, while File carries only a path; a Refusal keeps its status and detail until ToResponse
 * makes an Error of them.
 */
#include "localserver/http/message.h"

namespace vintaro::localserver {

std::string Request::Query(const std::string& name) const {
    const auto found = query.find(name);
    return found == query.end() ? std::string() : found->second;
}

Response Response::Of(const Json& body, Status status) {
    return {status, "application/json", body.Dump()};
}

Response Response::Done() {
    return Of(Json::Object({{"status", "ok"}}));
}

Response Response::Items(Json::ItemList items) {
    return Of(Json::Object().Set("items", Json::Array(std::move(items))));
}

Response Response::Error(Status status, Json detail) {
    return Of(Json::Object({{"detail", std::move(detail)}}), status);
}

Response NoRoom() {
    return Response::Error(Status::InsufficientStorage, "The server has no room to store more");
}

Response Response::File(std::string path, std::string contentType) {
    return {.status = Status::Ok, .contentType = std::move(contentType), .body = {}, .filePath = std::move(path)};
}

// The base class is initialized first, so the exception's text is dumped before detail is moved
// from.
Refusal::Refusal(Status status, Json detail)
    : std::runtime_error(detail.Dump()), status_(status), detail_(std::move(detail)) {}

}  // namespace vintaro::localserver

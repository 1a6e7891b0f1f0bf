// An HTTP request and its answer, as the routes see them.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"

namespace vintaro::localserver {

/// Admits a full sync batch of the largest game lists.
inline constexpr std::size_t kMaxBodyBytes = std::size_t{64} << 20;

/// Which workers carry a request out. Each lane has workers of its own, so that one kind of work cannot hold up
/// another.
enum class Lane {
    /// On the network thread, without waiting for anything.
    Immediate,
    /// Short work inside the database's turn.
    Ordinary,
    /// Hashes a password, or does other slow work outside the database's turn.
    Slow,
    /// Reads a large body outside the database's turn, so that a few large ones hold up no short request.
    Bulk,
};

/// Who may send a request. The body of one for a known sender is read only once the service has vouched for its head,
/// and waits on disk apart from those of anyone, so that bodies nobody vouched for cannot take its room.
enum class Sender {
    Anyone,
    Known,
};

/// What the listener must know of a request before it reads the body.
struct RequestTraits {
    Lane lane = Lane::Ordinary;
    /// A body declared larger is refused before it is read, and one that grows larger while it is read.
    std::size_t maxBodyBytes = kMaxBodyBytes;
    Sender sender = Sender::Anyone;
};

enum class Status {
    Ok = 200,
    Created = 201,
    SeeOther = 303,
    BadRequest = 400,
    Unauthorized = 401,
    Forbidden = 403,
    NotFound = 404,
    MethodNotAllowed = 405,
    RequestTimeout = 408,
    Conflict = 409,
    Gone = 410,
    PayloadTooLarge = 413,
    UriTooLong = 414,
    UnsupportedMediaType = 415,
    Unprocessable = 422,
    TooManyRequests = 429,
    HeaderFieldsTooLarge = 431,
    InternalError = 500,
    NotImplemented = 501,
    Unavailable = 503,
    InsufficientStorage = 507,
};

/// The detail of every 507, which the game shows in the player's language.
inline constexpr std::string_view kNoRoomDetail = "The server has no room to store more";
/// The detail of a 503 for what the same request finds room for in a while.
inline constexpr std::string_view kBusyDetail = "The server is busy; try again in a minute";

struct Request {
    std::string method;
    /// Unescaped, without the query.
    std::string path;
    /// Path and query as they were sent.
    std::string target;
    std::map<std::string, std::string> query;
    std::string authorization;
    std::string host;
    /// The Accept and Accept-Language headers; empty when absent.
    std::string accept;
    std::string acceptLanguage;
    /// The Origin header: the site whose page sent the request; empty when absent.
    std::string origin;
    /// The Content-Type header as sent; empty when absent.
    std::string contentType;
    /// "SCHEME://HOST" where the client sent the request, as a trusted proxy names it; empty for a request that came
    /// by no trusted proxy, or whose proxy names no such place.
    std::string forwardedOrigin;
    /// "http://ADDRESS:PORT" of the server's own socket that the client's connection reached, which for a server
    /// listening on every address names the one that the client used; empty when unknown.
    std::string serverAddress;
    /// The peer's IP address, without the port.
    std::string clientAddress;
    std::string body;
    /// Tells without waiting whether the client is known to have closed its connection, so that a request which can
    /// no longer be answered changes nothing. Empty where the HTTP layer cannot tell.
    std::function<bool()> clientGone;

    /// Empty when absent.
    std::string Query(const std::string& name) const;
    bool ClientGone() const { return clientGone && clientGone(); }
};

struct Response {
    Status status = Status::Ok;
    std::string contentType;
    std::string body;
    /// When set, the body is this file's content, read as it is sent, and `body` is empty.
    std::string filePath;
    /// The request headers that chose this answer among others at the same address, such as "Accept-Language", so
    /// that a cache on the way keeps them apart. Empty for none.
    std::string vary;
    /// Further header lines, name and value.
    std::vector<std::pair<std::string, std::string>> headers;

    static Response Of(const Json& body, Status status = Status::Ok);
    /// For a success that has nothing to tell.
    static Response Done();
    static Response Items(Json::ItemList items);
    static Response Error(Status status, Json detail);
    /// Of a file that the server keeps, sent from the file rather than from memory.
    static Response File(std::string path, std::string contentType);
};

/// Thrown to refuse a request from any depth; its transaction is rolled back.
class Refusal : public std::runtime_error {
public:
    Refusal(Status status, Json detail);

    Response ToResponse() const { return Response::Error(status_, detail_); }

private:
    Status status_;
    Json detail_;
};

}  // namespace vintaro::localserver

// The outcome of one request to the game server.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vintaro {

class Json;

/// What an answer means for the request that drew it. Every caller decides by this alone: what the player asked for
/// is ended only by `Refused`, and kept and sent again on the other two failures.
enum class AnswerKind {
    /// A whole answer with a 2xx status whose body reads as the route promises.
    Accepted,
    /// The server refused this very request (a 4xx of its own, with its reason): sending it again will not help.
    Refused,
    /// 408, 429, every 5xx, a proxy's web page in place of the server's answer, or a 2xx whose body does not read.
    TryLater,
    /// No whole answer came.
    NoAnswer,
};

struct ApiResult {
    /// A failure made on the device, for an argument that is not worth sending.
    static ApiResult LocalFailure(std::string detail);

    /// The kind of this answer. A 2xx whose body does not read as its route promises is marked `Unreadable` where it
    /// is read, and is then one to try later.
    AnswerKind Kind() const;
    bool IsRefused() const { return Kind() == AnswerKind::Refused; }
    /// Refused, and with this status: for the few refusals that call for something of their own, such as a login to
    /// renew, a record that is gone or an address to verify.
    bool RefusedWith(int status) const { return IsRefused() && StatusCode == status; }
    /// To try later, and with this status: for a server that asks to wait (429) or is out of room (507), which the
    /// player is told apart from a busy one.
    bool TryLaterWith(int status) const { return Kind() == AnswerKind::TryLater && StatusCode == status; }
    /// The body is a web page, as a proxy in front of the server sends while the server restarts, and not an answer of
    /// the server's own: its markup is not for the player.
    bool IsPage() const;
    /// A 401 whose detail says that another device has taken the session over.
    bool IsSessionTakenOver() const;
    /// Whether what drew this answer is to be kept and sent again.
    bool ShouldRetry() const { return Kind() == AnswerKind::TryLater || Kind() == AnswerKind::NoAnswer; }
    /// One to try later that the server itself gave, asking to be asked less often (429) or having no room for what
    /// it was sent (507): what is kept for it waits longer than after a failure that may pass at once.
    bool AsksToWait() const;
    /// The server has no room to store what it was sent (507).
    bool IsOutOfRoom() const;
    /// The detail as a status line or the log can take it: empty when there is none, and cut when it is a whole page.
    std::string DetailText() const;
    /// The parsed body of a success; null for a failure and for a body that is not JSON.
    Json BodyJson() const;

    /// A whole answer came, with a status from 200 to 299, and a body that reads where the route has one to read.
    bool Success = false;
    /// 0 when no whole answer came.
    std::int64_t StatusCode = 0;
    std::string Body;
    /// Only for a failure with a body: the server's error text, or else the body itself.
    std::optional<std::string> ErrorDetail;
    /// Made on the device by `LocalFailure`: a refusal, although no answer came.
    bool MadeOnDevice = false;
    /// A 2xx whose body did not hold what its route promises, which is then no success: one to try later.
    bool Unreadable = false;
};

/// What an endpoint wrapper gives back. The record is there only when the request succeeded and its body held one.
template <typename Record>
struct ApiAnswer {
    ApiResult result;
    std::optional<Record> record;

    /// The result's: a success whose body held no record has been made one to try later as it was read.
    AnswerKind Kind() const { return result.Kind(); }
    bool ShouldRetry() const { return result.ShouldRetry(); }
};

/// The detail of a 401 that the server sends when another device has logged in to the account.
inline constexpr std::string_view kSessionTakenOverDetail = "SESSION_TAKEN_OVER";

namespace HttpStatus {
inline constexpr int kUnauthorized = 401;
inline constexpr int kForbidden = 403;
inline constexpr int kNotFound = 404;
inline constexpr int kRequestTimeout = 408;
inline constexpr int kPayloadTooLarge = 413;
inline constexpr int kTooManyRequests = 429;
inline constexpr int kInternalServerError = 500;
inline constexpr int kInsufficientStorage = 507;
}  // namespace HttpStatus

}  // namespace vintaro

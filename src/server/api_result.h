// The outcome of one request to the game server.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vintaro {

class Json;

struct ApiResult {
    /// A failure made on the device, for an argument that is not worth sending.
    static ApiResult LocalFailure(std::string detail);

    bool IsNetworkError() const { return !Success && StatusCode == 0; }
    /// The detail as a status line or the log can take it: empty when there is none, and cut when it is a whole page.
    std::string DetailText() const;
    /// The parsed body of a success; null for a failure and for a body that is not JSON.
    Json BodyJson() const;

    /// A whole answer came, with a status from 200 to 299.
    bool Success = false;
    /// 0 when no whole answer came.
    std::int64_t StatusCode = 0;
    std::string Body;
    /// Only for a failure with a body: the server's error text, or else the body itself.
    std::optional<std::string> ErrorDetail;
};

/// What an endpoint wrapper gives back. The record is there only when the request succeeded and its body held one.
template <typename Record>
struct ApiAnswer {
    ApiResult result;
    std::optional<Record> record;
};

namespace HttpStatus {
inline constexpr int kUnauthorized = 401;
inline constexpr int kForbidden = 403;
inline constexpr int kNotFound = 404;
inline constexpr int kPayloadTooLarge = 413;
inline constexpr int kTooManyRequests = 429;
inline constexpr int kInsufficientStorage = 507;
}  // namespace HttpStatus

}  // namespace vintaro

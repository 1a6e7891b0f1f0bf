#include "server/api_result.h"

#include <string_view>

#include "base/json.h"
#include "base/text.h"

namespace vintaro {
namespace {

constexpr size_t kMaxDetailLength = 200;
constexpr std::int64_t kFirstServerError = 500;

/// A web page, as a proxy in front of the server sends while the server restarts, in place of the server's own answer.
bool IsPage(std::string_view body) {
    return TrimStart(body).starts_with('<');
}

}  // namespace

ApiResult ApiResult::LocalFailure(std::string detail) {
    return {.ErrorDetail = std::move(detail)};
}

AnswerKind ApiResult::Kind() const {
    if (StatusCode == 0) return AnswerKind::NoAnswer;
    if (Success) return AnswerKind::Accepted;
    if (StatusCode == HttpStatus::kRequestTimeout || StatusCode == HttpStatus::kTooManyRequests ||
        StatusCode >= kFirstServerError || IsPage(Body)) {
        return AnswerKind::TryLater;
    }
    return AnswerKind::Refused;
}

bool ApiResult::AsksToWait() const {
    return !IsPage(Body) &&
           (StatusCode == HttpStatus::kTooManyRequests || StatusCode == HttpStatus::kInsufficientStorage);
}

bool ApiResult::IsOutOfRoom() const {
    return !IsPage(Body) && StatusCode == HttpStatus::kInsufficientStorage;
}

std::string ApiResult::DetailText() const {
    if (!ErrorDetail) return {};
    const std::string start = TruncateUtf16(*ErrorDetail, kMaxDetailLength);
    return SanitizeUtf8(start) + (start.size() < ErrorDetail->size() ? "…" : "");
}

Json ApiResult::BodyJson() const {
    if (!Success) return {};
    return Json::TryParse(Body).value_or(Json());
}

}  // namespace vintaro

/*
 * Sorts a request's outcome into the four answer kinds and prepares its error text for display.
 * The other checks build on `Kind` and `IsPage`, so a proxy's page is never taken for the server's
 * own refusal.
 */
#include "server/api_result.h"

#include <string_view>

#include "base/json.h"
#include "base/text.h"

namespace vintaro {
namespace {

constexpr size_t kMaxDetailLength = 200;
constexpr std::int64_t kFirstServerError = 500;

}  // namespace

ApiResult ApiResult::LocalFailure(std::string detail) {
    return {.ErrorDetail = std::move(detail), .MadeOnDevice = true};
}

AnswerKind ApiResult::Kind() const {
    // Must come before the status check: a local failure also has status 0 and would otherwise
    // count as no answer, to be sent again.
    if (MadeOnDevice) return AnswerKind::Refused;
    if (StatusCode == 0) return AnswerKind::NoAnswer;
    if (Unreadable) return AnswerKind::TryLater;
    if (Success) return AnswerKind::Accepted;
    if (StatusCode == HttpStatus::kRequestTimeout || StatusCode == HttpStatus::kTooManyRequests ||
        StatusCode >= kFirstServerError || IsPage()) {
        return AnswerKind::TryLater;
    }
    return AnswerKind::Refused;
}

bool ApiResult::IsPage() const {
    return TrimStart(Body).starts_with('<');
}

bool ApiResult::IsSessionTakenOver() const {
    // A 401 that comes as a web page is one to try later, so it never counts as a takeover.
    return RefusedWith(HttpStatus::kUnauthorized) && ErrorDetail == kSessionTakenOverDetail;
}

bool ApiResult::AsksToWait() const {
    return !IsPage() && (StatusCode == HttpStatus::kTooManyRequests || StatusCode == HttpStatus::kInsufficientStorage);
}

bool ApiResult::IsOutOfRoom() const {
    return !IsPage() && StatusCode == HttpStatus::kInsufficientStorage;
}

std::string ApiResult::DetailText() const {
    if (!ErrorDetail) return {};
    const std::string start = TruncateUtf16(*ErrorDetail, kMaxDetailLength);
    // The cut is judged on the text before it is sanitized, so that a change of size made by
    // sanitizing does not add or hide the ellipsis.
    return SanitizeUtf8(start) + (start.size() < ErrorDetail->size() ? "…" : "");
}

Json ApiResult::BodyJson() const {
    if (!Success) return {};
    return Json::TryParse(Body).value_or(Json());
}

}  // namespace vintaro

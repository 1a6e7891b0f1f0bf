#include "server/api_result.h"

#include "base/json.h"
#include "base/text.h"

namespace vintaro {
namespace {

constexpr size_t kMaxDetailLength = 200;

}  // namespace

ApiResult ApiResult::LocalFailure(std::string detail) {
    return {.ErrorDetail = std::move(detail)};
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

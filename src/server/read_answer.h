// What the endpoint wrappers share: waiting for a result and reading its record.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "base/json.h"
#include "base/routine.h"
#include "server/api_result.h"

namespace vintaro {

/// `read` is given the body of a success, and null for a failure or a body that is not JSON. A success whose body it
/// cannot read becomes one to try later.
template <typename Record>
Routine<ApiAnswer<Record>> ReadAnswer(Routine<ApiResult> request, std::optional<Record> (*read)(const Json&)) {
    ApiResult result = co_await request;
    std::optional<Record> record = read(result.BodyJson());
    if (result.Success && !record) {
        result.Success = false;
        result.Unreadable = true;
    }
    co_return ApiAnswer<Record>{std::move(result), std::move(record)};
}

/// A string as it is, a number or flag as it is written, and empty for anything else.
inline std::string ScalarText(const Json& value) {
    return value.IsNumber() || value.IsBool() ? value.Dump() : value.Text();
}

/// An answer for a request that is not worth sending.
template <typename Record>
Routine<ApiAnswer<Record>> FailLocally(std::string detail) {
    co_return ApiAnswer<Record>{ApiResult::LocalFailure(std::move(detail)), std::nullopt};
}

}  // namespace vintaro

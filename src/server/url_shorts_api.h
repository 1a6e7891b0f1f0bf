// Turns the query of a share link into a short id and back. A blank argument fails without a request.
#pragma once

#include <string>

#include "base/routine.h"
#include "server/api_result.h"

namespace vintaro::UrlShortsApi {

struct CreateResult {
    std::string short_id;
};

struct FetchResult {
    std::string short_id;
    /// The query without its leading "?"; never empty.
    std::string target;
};

Routine<ApiAnswer<CreateResult>> Create(const std::string& targetQuery);
Routine<ApiAnswer<FetchResult>> Get(const std::string& shortId);

}  // namespace vintaro::UrlShortsApi

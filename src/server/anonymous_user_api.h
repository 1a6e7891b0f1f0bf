// The endpoints of anonymous players. They store nothing; `AnonymousPlayer` acts on their answers.
#pragma once

#include <cstdint>
#include <string>

#include "base/routine.h"
#include "server/api_result.h"

namespace vintaro {

struct ApiAnonymousUserResponse {
    std::string short_name;
    std::string long_name;
    /// Never negative.
    std::int64_t total_score = 0;
};

/// The account after a merge.
struct ApiUserPrefsResponse {
    std::int64_t total_score = 0;
};

namespace AnonymousUserApi {

/// Registers a new installation or renames a known one.
Routine<ApiAnswer<ApiAnonymousUserResponse>> Register(std::string installationId, std::string shortName);
/// Status 404 means that the server no longer knows the installation.
Routine<ApiAnswer<ApiAnonymousUserResponse>> GetMe(const std::string& installationId);
Routine<ApiAnswer<ApiAnonymousUserResponse>> PutScore(std::string installationId, std::int64_t totalScore);
/// Moves the installation's score into the account that is logged in.
Routine<ApiAnswer<ApiUserPrefsResponse>> Merge(std::string installationId);

}  // namespace AnonymousUserApi
}  // namespace vintaro

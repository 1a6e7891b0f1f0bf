// The records that the account endpoints answer with. Their fields are named as on the wire.
#pragma once

#include <optional>
#include <string>

namespace vintaro {

class Json;

struct ApiTokenResponse {
    /// Nothing without an access token.
    static std::optional<ApiTokenResponse> FromJson(const Json& json);

    std::string access_token;
    std::string refresh_token;
    /// Given by a login, for the next one; empty from a refresh.
    std::string device_token;
};

struct ApiUserProfileResponse {
    /// Nothing without an id above 0.
    static std::optional<ApiUserProfileResponse> FromJson(const Json& json);
    Json ToJson() const;

    int id = 0;
    std::string username;
    std::string email;
    /// A new address that still waits for its verification.
    std::string pending_email;
    bool email_verified = false;
    std::string auth_provider;
    std::string terms_version;
    std::string terms_accepted_at;
    bool newsletter_opt_in = false;
};

}  // namespace vintaro

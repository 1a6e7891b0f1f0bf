/*
 * Converts the account records from JSON and, for the profile, back. The access token and the id
 * decide whether there is a record at all; other values may be absent.
 */
#include "server/account_records.h"

#include "base/json.h"

namespace vintaro {

std::optional<ApiTokenResponse> ApiTokenResponse::FromJson(const Json& json) {
    ApiTokenResponse tokens{.access_token = json["access_token"].Text(),
                            .refresh_token = json["refresh_token"].Text(),
                            .device_token = json["device_token"].Text()};
    // The access token goes into a header line, which a line break in it would end.
    const bool breaksHeader = tokens.access_token.find_first_of("\r\n") != std::string::npos;
    // A token such as "abc\r\nX: 1" would add a header line of its own, so the whole answer is
    // refused.
    if (tokens.access_token.empty() || breaksHeader) return std::nullopt;
    return tokens;
}

std::optional<ApiUserProfileResponse> ApiUserProfileResponse::FromJson(const Json& json) {
    // A missing id becomes 0 and is refused by the same test as a negative one.
    const int id = json["id"].AsInt().value_or(0);
    if (id <= 0) return std::nullopt;
    return ApiUserProfileResponse{
        .id = id,
        .username = json["username"].Text(),
        .email = json["email"].Text(),
        .pending_email = json["pending_email"].Text(),
        .email_verified = json["email_verified"].AsBool().value_or(false),
        .auth_provider = json["auth_provider"].Text(),
        .terms_version = json["terms_version"].Text(),
        .terms_accepted_at = json["terms_accepted_at"].Text(),
        .newsletter_opt_in = json["newsletter_opt_in"].AsBool().value_or(false),
    };
}

Json ApiUserProfileResponse::ToJson() const {
    // The keys are those that FromJson reads, so a written profile can be read back. A new field
    // has to be added in both places, or it is lost on the way.
    return Json::Object({
        {"id", id},
        {"username", username},
        {"email", email},
        {"pending_email", pending_email},
        {"email_verified", email_verified},
        {"auth_provider", auth_provider},
        {"terms_version", terms_version},
        {"terms_accepted_at", terms_accepted_at},
        {"newsletter_opt_in", newsletter_opt_in},
    });
}

}  // namespace vintaro

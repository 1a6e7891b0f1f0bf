/*
 * Turns each account action into one request and, where the answer carries tokens or a profile,
 * into a typed record. The functions share Post, RequestTokens and ReadProfile, and UseAuth says
 * whether the request is made with the session's authorisation. Login alone does more after the
 * answer, by keeping the device token. Changes to the session are left to the callers.
 */
#include "server/account_api.h"

#include "base/app_constants.h"
#include "server/anonymous_user_service.h"
#include "server/device_tokens.h"
#include "server/halden_api_client.h"
#include "server/read_answer.h"

namespace vintaro::AccountApi {
namespace {

Routine<ApiResult> Post(std::string path, Json::MemberList body, UseAuth useAuth) {
    return HaldenAPIClient::PostJson(std::move(path), Json::Object(std::move(body)).Dump(), useAuth);
}

/// Tokens are issued to one device and one app.
Routine<ApiAnswer<ApiTokenResponse>> RequestTokens(std::string path, Json::MemberList body) {
    // Added here so that Login and Refresh send the same two values. Both go out with UseAuth::No,
    // as they are what brings the access token.
    body.emplace_back("device_id", AnonymousUserService::EnsureInstallationId());
    body.emplace_back("app", ApplicationSettings::AppCode);
    return ReadAnswer(Post(std::move(path), std::move(body), UseAuth::No), ApiTokenResponse::FromJson);
}

Routine<ApiAnswer<ApiUserProfileResponse>> ReadProfile(Routine<ApiResult> request) {
    return ReadAnswer(std::move(request), ApiUserProfileResponse::FromJson);
}

}  // namespace

// `login` is copied into the body, not moved, because it is needed again after the wait to file
// the device token. As this is a coroutine, it takes its strings by value: a reference could
// dangle while it is suspended.
Routine<ApiAnswer<ApiTokenResponse>> Login(std::string login, std::string password) {
    Json::MemberList body{{"login", login}, {"password", password}};
    // Without a stored token the field is left out rather than sent empty.
    if (std::string deviceToken = DeviceTokens::For(login); !deviceToken.empty()) {
        body.emplace_back("device_token", std::move(deviceToken));
    }
    ApiAnswer<ApiTokenResponse> answer = co_await RequestTokens("/auth/login", std::move(body));
    // An answer without a device token leaves the stored one as it was.
    if (answer.record && !answer.record->device_token.empty()) DeviceTokens::Keep(login, answer.record->device_token);
    co_return answer;
}

Routine<ApiAnswer<ApiTokenResponse>> Refresh(std::string refreshToken) {
    return RequestTokens("/auth/refresh", {{"refresh_token", refreshToken}});
}

// The refresh token in the body names the session to end, so the request goes without
// authorisation.
Routine<ApiResult> Logout(std::string refreshToken) {
    return Post("/auth/logout", {{"refresh_token", refreshToken}}, UseAuth::No);
}

Routine<ApiResult> Register(std::string username, std::string email, std::string password) {
    return Post("/auth/register", {{"username", username}, {"email", email}, {"password", password}}, UseAuth::No);
}

Routine<ApiResult> VerifyEmail(std::string code) {
    return Post("/auth/verify-email", {{"token", code}}, UseAuth::No);
}

Routine<ApiResult> ResendVerification(std::string email) {
    return Post("/auth/resend-verification", {{"email", email}}, UseAuth::No);
}

Routine<ApiResult> ForgotPassword(std::string email) {
    return Post("/auth/forgot-password", {{"email", email}}, UseAuth::No);
}

Routine<ApiAnswer<ApiUserProfileResponse>> GetProfile() {
    return ReadProfile(HaldenAPIClient::Get("/users/me", UseAuth::Yes));
}

// Both fields go out each time, so a caller that changes one must pass the present value of the
// other; an empty string would be sent as empty.
Routine<ApiAnswer<ApiUserProfileResponse>> UpdateProfile(std::string username, std::string email) {
    const Json body = Json::Object({{"username", username}, {"email", email}});
    return ReadProfile(HaldenAPIClient::PatchJson("/users/me", body.Dump(), UseAuth::Yes));
}

Routine<ApiAnswer<ApiUserProfileResponse>> AcceptTerms(std::string version) {
    // The newsletter field is fixed to false, so a call that accepts the terms on the player's
    // behalf never asks for the newsletter as well.
    return ReadProfile(
        Post("/users/me/accept-terms", {{"terms_version", version}, {"newsletter_opt_in", false}}, UseAuth::Yes));
}

Routine<ApiResult> ChangePassword(std::string currentPassword, std::string newPassword) {
    return Post("/users/me/password", {{"current_password", currentPassword}, {"new_password", newPassword}},
                UseAuth::Yes);
}

Routine<ApiResult> DeleteAccount() {
    return HaldenAPIClient::Delete("/users/me", UseAuth::Yes);
}

}  // namespace vintaro::AccountApi

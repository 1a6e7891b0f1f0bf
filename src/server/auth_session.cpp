/*
 * Holds the account's tokens and profile in memory and mirrors them on the device: tokens in
 * secure storage, the profile and the offline flag in the preferences. Token changes go through
 * `SetTokens` to `StoreTokens`, and a failed write is repeated by a background routine. `SignIn`
 * leaves the session without a user, so the profile has to be set afterwards with
 * `SetCurrentUser`. An offline session runs on the stored profile alone.
 */
#include "server/auth_session.h"

#include "base/json.h"
#include "platform/device.h"
#include "platform/preferences.h"
#include "platform/secure_storage.h"
#include "server/agreement_services.h"
#include "server/auth_runtime.h"

namespace vintaro {
namespace {

// The two token keys name both the entry in secure storage and the older copy in the preferences,
// so changing one would lose sight of tokens already stored.
constexpr const char* kRefreshTokenKey = "AUTH_REFRESH_TOKEN";
constexpr const char* kLastAccessTokenKey = "AUTH_LAST_ACCESS_TOKEN";
constexpr const char* kProfileKey = "AUTH_LOCAL_PROFILE";
constexpr const char* kOfflineSessionKey = "AUTH_OFFLINE_SESSION";
constexpr const char* kPendingLocalImportKey = "AUTH_PENDING_LOCAL_IMPORT";

// Older versions kept the tokens in the preferences. Whatever touches a token removes that copy.

void DeletePlainToken(const char* key) {
    Device::Prefs().DeleteKey(key);
    Device::Prefs().Save();
}

bool WriteToken(const char* key, const std::string& token) {
    // The plain copy goes only after the secure write has succeeded, as it may be the only one
    // left.
    if (!Device::Get().Secrets().Write(key, token)) return false;
    DeletePlainToken(key);
    return true;
}

void EraseToken(const char* key) {
    Device::Get().Secrets().Erase(key);
    DeletePlainToken(key);
}

std::optional<std::string> ReadToken(const char* key) {
    if (auto token = Device::Get().Secrets().Read(key)) return token;
    if (!Device::Prefs().HasKey(key)) return std::nullopt;
    std::string token = Device::Prefs().GetString(key);
    // Moves an older copy into secure storage. If that fails, the token is still returned and the
    // copy stays for the next read to try again.
    WriteToken(key, token);
    return token;
}

std::optional<ApiUserProfileResponse> ReadStoredProfile() {
    return ApiUserProfileResponse::FromJson(Json::TryParse(Device::Prefs().GetString(kProfileKey)).value_or(Json()));
}

}  // namespace

AuthSession& AuthSession::Instance() {
    return Runtime::Service<AuthSession>();
}

bool AuthSession::PendingLocalImport() const {
    return Device::Prefs().GetInt(kPendingLocalImportKey) == 1;
}

void AuthSession::SetPendingLocalImport(bool pending) {
    Device::Prefs().SetInt(kPendingLocalImportKey, pending ? 1 : 0);
    Device::Prefs().Save();
}

void AuthSession::SignIn(const ApiTokenResponse& tokens, PersistSession persistSession) {
    players_.Renew();
    // A profile left by an earlier run may be another account's, whose queue must never go out with these tokens.
    SetCurrentUser(std::nullopt);
    SetTokens(tokens.access_token, tokens.refresh_token, persistSession);
    ExitOfflineSession();
}

void AuthSession::SetTokens(std::string accessToken, std::string refreshToken, PersistSession persistSession) {
    accessToken_ = std::move(accessToken);
    refreshToken_ = std::move(refreshToken);
    persist_ = persistSession;
    StoreTokens();
}

void AuthSession::StoreTokens() {
    bool stored = true;
    // Nothing is to be kept here, so `stored` stays true. That also ends a retry left over from an
    // earlier failed write.
    if (persist_ == PersistSession::No) {
        EraseToken(kRefreshTokenKey);
        EraseToken(kLastAccessTokenKey);
    } else {
        if (refreshToken_.empty()) {
            EraseToken(kRefreshTokenKey);
        } else {
            stored = WriteToken(kRefreshTokenKey, refreshToken_);
        }
        // The write stands on the left of `&&` so that it runs even when the refresh token could
        // not be stored.
        stored = WriteToken(kLastAccessTokenKey, accessToken_) && stored;
    }
    if (std::exchange(unstored_, !stored) != unstored_) StorageChanged.Fire();
    // A failure while the routine is already running, including one met by the routine itself,
    // does not start a second.
    if (unstored_ && !retry_.IsRunning()) retry_ = AuthRuntime::RoutineHost().Start(RetryStoringRoutine());
}

Routine<> AuthSession::RetryStoringRoutine() {
    while (unstored_) {
        co_await WaitSeconds(StoreRetrySeconds);
        // Checked again because the tokens may have been stored or cleared during the wait.
        // `StoreTokens` reads the members, so a retry writes the newest tokens and not those that
        // first failed.
        if (unstored_) StoreTokens();
    }
}

void AuthSession::SetCurrentUser(std::optional<ApiUserProfileResponse> user) {
    currentUser_ = std::move(user);
    if (currentUser_) {
        UserAgreementService::SyncFromProfile(*currentUser_);
        Device::Prefs().SetString(kProfileKey, currentUser_->ToJson().Dump());
    } else {
        Device::Prefs().DeleteKey(kProfileKey);
    }
    Device::Prefs().Save();
}

void AuthSession::EnterOfflineSession() {
    auto profile = ReadStoredProfile();
    // Without a readable profile nothing changes, and the access token is kept.
    if (!profile) return;
    currentUser_ = std::move(profile);
    // Only the token in memory is dropped; the stored ones stay, which is what
    // `RestoreForTakeoverUpload` relies on.
    accessToken_.clear();
    isOfflineSession_ = true;
    Device::Prefs().SetInt(kOfflineSessionKey, 1);
    Device::Prefs().Save();
}

void AuthSession::ExitOfflineSession() {
    isOfflineSession_ = false;
    Device::Prefs().DeleteKey(kOfflineSessionKey);
    Device::Prefs().Save();
}

void AuthSession::LoadOfflineSessionIfNeeded() {
    // Picks up the flag that `EnterOfflineSession` saved in an earlier run. If the profile no
    // longer reads, no offline session begins.
    if (Device::Prefs().GetInt(kOfflineSessionKey) != 1) return;
    if (auto profile = ReadStoredProfile()) {
        currentUser_ = std::move(profile);
        isOfflineSession_ = true;
    }
}

bool AuthSession::HasPersistedRefreshToken() const {
    // A stored but empty token counts as none.
    return !ReadToken(kRefreshTokenKey).value_or("").empty();
}

void AuthSession::LoadPersistedRefreshToken() {
    // When nothing is stored, the token in memory is left as it is.
    if (auto token = ReadToken(kRefreshTokenKey)) refreshToken_ = std::move(*token);
}

bool AuthSession::RestoreForTakeoverUpload() {
    std::string lastAccessToken = ReadToken(kLastAccessTokenKey).value_or("");
    if (lastAccessToken.empty()) return false;
    // A user already in memory wins over the stored profile. The token and the offline state
    // change only after both checks have passed, so a false leaves the session as it was.
    if (!currentUser_) currentUser_ = ReadStoredProfile();
    if (!currentUser_) return false;
    accessToken_ = std::move(lastAccessToken);
    isOfflineSession_ = false;
    return true;
}

void AuthSession::Clear() {
    players_.Renew();
    // With `PersistSession::No`, `StoreTokens` erases both stored tokens. The pending import flag
    // is not touched.
    SetTokens({}, {}, PersistSession::No);
    SetCurrentUser(std::nullopt);
    ExitOfflineSession();
}

}  // namespace vintaro

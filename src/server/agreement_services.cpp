/*
 * Decides whether an agreement is still due by comparing versions, and notes accepted ones in the
 * device preferences. For the account's terms the signed-in profile decides, and the stored value
 * merely follows it. AcceptAndSync is the path that changes the server: first the request, then
 * the session's profile, then the preference.
 */
#include "server/agreement_services.h"

#include "base/app_constants.h"
#include "platform/device.h"
#include "platform/preferences.h"
#include "server/account_api.h"
#include "server/auth_session.h"

namespace vintaro {

bool DeviceAgreementService::NeedsAcceptance() {
    // The test is for equality, so any other stored version, even a newer one, asks again.
    return !AuthSession::Instance().IsLoggedIn() &&
           Device::Prefs().GetString(AcceptedVersionKey) != AppConstants::CurrentDeviceAgreementVersion;
}

void DeviceAgreementService::AcceptLocally(std::string_view version) {
    Device::Prefs().SetString(AcceptedVersionKey, std::string(version));
    Device::Prefs().Save();
}

bool UserAgreementService::NeedsAcceptance() {
    const AuthSession& session = AuthSession::Instance();
    return session.IsLoggedIn() && NeedsAcceptance(session.CurrentUser());
}

bool UserAgreementService::NeedsAcceptance(const std::optional<ApiUserProfileResponse>& profile) {
    // A missing profile counts as not accepted. A match is also written to the preferences, so
    // asking has a side effect.
    if (!profile || profile->terms_version != AppConstants::CurrentUserAgreementVersion) return true;
    AcceptLocally(profile->terms_version);
    return false;
}

void UserAgreementService::SyncFromProfile(const ApiUserProfileResponse& profile) {
    if (profile.terms_version == AppConstants::CurrentUserAgreementVersion) AcceptLocally(profile.terms_version);
}

void UserAgreementService::AcceptLocally(std::string_view version) {
    Device::Prefs().SetString(AcceptedVersionKey, std::string(version));
    Device::Prefs().Save();
}

void UserAgreementService::ClearLocalAcceptance() {
    Device::Prefs().DeleteKey(AcceptedVersionKey);
    Device::Prefs().Save();
}

Routine<bool> UserAgreementService::AcceptAndSync(std::string version) {
    AuthSession& session = AuthSession::Instance();
    if (session.IsLoggedIn()) {
        // Taken before the wait: if the player changes meanwhile, the answer belongs to the former
        // one and must not become the current user's profile.
        const Ticket player = session.PlayerTicket();
        const auto profile = co_await AccountApi::AcceptTerms(version);
        if (!profile.record || !player.IsCurrent()) co_return false;
        session.SetCurrentUser(profile.record);
    }
    AcceptLocally(version);
    co_return true;
}

Routine<bool> UserAgreementService::AutoAcceptSilentlyIfNeeded() {
    // Also true with nobody signed in, so true means that nothing is left to accept, not that
    // something has just been accepted.
    if (!NeedsAcceptance()) co_return true;
    co_return co_await AcceptAndSync(std::string(AppConstants::CurrentUserAgreementVersion));
}

}  // namespace vintaro

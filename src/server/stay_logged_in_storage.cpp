#include "server/stay_logged_in_storage.h"

#include "platform/device.h"
#include "platform/preferences.h"

namespace vintaro::StayLoggedInStorage {
namespace {

constexpr std::string_view kEnabledKey = "STAY_LOGGED_IN";
constexpr std::string_view kOldLoginKey = "AUTH_SAVED_LOGIN";
constexpr std::string_view kOldPasswordKey = "AUTH_SAVED_PASSWORD";

void DeleteOldCredentialsAndSave() {
    Device::Prefs().DeleteKey(kOldLoginKey);
    Device::Prefs().DeleteKey(kOldPasswordKey);
    Device::Prefs().Save();
}

}  // namespace

bool IsEnabled() {
    return Device::Prefs().GetInt(kEnabledKey) == 1;
}

void Save() {
    Device::Prefs().SetInt(kEnabledKey, 1);
    DeleteOldCredentialsAndSave();
}

void Clear() {
    Device::Prefs().DeleteKey(kEnabledKey);
    DeleteOldCredentialsAndSave();
}

void ForgetOldLogin() {
    if (Device::Prefs().HasKey(kOldLoginKey) || Device::Prefs().HasKey(kOldPasswordKey)) DeleteOldCredentialsAndSave();
}

std::optional<Credentials> TryLoad() {
    Credentials credentials{Device::Prefs().GetString(kOldLoginKey), Device::Prefs().GetString(kOldPasswordKey)};
    // Half a login, or one of a player who chose not to stay, is never sent, and so is not kept either.
    if (!IsEnabled() || credentials.login.empty() || credentials.password.empty()) {
        ForgetOldLogin();
        return std::nullopt;
    }
    return credentials;
}

}  // namespace vintaro::StayLoggedInStorage

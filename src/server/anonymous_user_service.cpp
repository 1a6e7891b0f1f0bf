/*
 * Keeps the anonymous identity in the device preferences and checks the names typed for it. There
 * is no copy in memory: the getters read the preferences anew, and the functions that change them
 * save before returning. The registered flag, combined with the login state, decides whether a
 * name must be asked for or the anonymous player is in use.
 */
#include "server/anonymous_user_service.h"

#include <algorithm>

#include "base/text.h"
#include "platform/device.h"
#include "platform/preferences.h"
#include "server/auth_session.h"

namespace vintaro::AnonymousUserService {
namespace {

constexpr std::string_view kInstallationIdKey = "ANONYMOUS_INSTALLATION_ID";
constexpr std::string_view kShortNameKey = "ANONYMOUS_SHORT_NAME";
constexpr std::string_view kLongNameKey = "ANONYMOUS_LONG_NAME";
constexpr std::string_view kRegisteredKey = "ANONYMOUS_REGISTERED";

bool IsAllowedInName(char32_t c) {
    constexpr char32_t kLastOfBasicPlane = 0xFFFF;
    const bool isExtra = std::ranges::any_of(AllowedExtras, [c](char extra) { return c == char32_t(extra); });
    // A letter beyond the basic plane, such as U+10400, is refused even though it is a letter.
    return isExtra || (c <= kLastOfBasicPlane && IsLetterOrDigit(c));
}

}  // namespace

std::string EnsureInstallationId() {
    // An id is made only when none is stored, so repeated calls keep giving the same one.
    if (InstallationId().empty()) {
        Device::Prefs().SetString(kInstallationIdKey, Runtime::Current().Rng().NextGuidDigits());
        Device::Prefs().Save();
    }
    return InstallationId();
}

std::string InstallationId() {
    return Device::Prefs().GetString(kInstallationIdKey);
}

std::string ShortName() {
    return Device::Prefs().GetString(kShortNameKey);
}

std::string LongName() {
    return Device::Prefs().GetString(kLongNameKey);
}

bool IsRegistered() {
    return Device::Prefs().GetInt(kRegisteredKey) == 1;
}

bool NeedsRegistration() {
    return !AuthSession::Instance().IsLoggedIn() && !IsRegistered();
}

bool IsAnonymousActive() {
    return !AuthSession::Instance().IsLoggedIn() && IsRegistered();
}

void ApplyRegistration(std::string shortName, std::string longName) {
    Preferences& prefs = Device::Prefs();
    prefs.SetString(kShortNameKey, std::move(shortName));
    prefs.SetString(kLongNameKey, std::move(longName));
    prefs.SetInt(kRegisteredKey, 1);
    prefs.Save();
}

void ClearRegistrationForRePrompt() {
    Preferences& prefs = Device::Prefs();
    prefs.DeleteKey(kShortNameKey);
    prefs.DeleteKey(kLongNameKey);
    prefs.SetInt(kRegisteredKey, 0);
    prefs.Save();
}

// The first failing check decides. A name with blanks around it is not trimmed but refused: " Ann"
// gives the same key as an empty name. "Ann B" passes the first two checks and fails the last, as
// a space is neither a letter, a digit nor an extra.
std::optional<std::string> FindShortNameError(std::string_view name) {
    if (name.empty() || Trim(name) != name) return "anonymous_name.error_empty";
    if (Utf16Length(name) > ShortNameMaxLength) return "anonymous_name.error_too_long";
    if (!std::ranges::all_of(DecodeUtf8(name), IsAllowedInName)) return "anonymous_name.error_chars";
    return std::nullopt;
}

}  // namespace vintaro::AnonymousUserService

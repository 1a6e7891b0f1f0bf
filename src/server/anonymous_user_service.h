// The identity that every installation has on the game server even without an account, as the device stores it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vintaro::AnonymousUserService {

/// In UTF-16 units.
inline constexpr int ShortNameMaxLength = 20;
/// What a short name may hold besides letters and digits.
inline constexpr std::string_view AllowedExtras = "_-@.";

/// 32 hexadecimal digits, made on first use. It is also the device id of logins and of sync.
std::string EnsureInstallationId();
/// Empty until it has been made.
std::string InstallationId();

/// The name that the player chose, and the unique one that the server made of it.
std::string ShortName();
std::string LongName();
bool IsRegistered();

// Both are false while an account is logged in.
bool NeedsRegistration();
bool IsAnonymousActive();

void ApplyRegistration(std::string shortName, std::string longName);
/// Forgets the names, so that one is asked for again. The installation id stays.
void ClearRegistrationForRePrompt();

/// Checks a name as typed. Gives the text key of what is wrong with it, or nothing when it is acceptable.
std::optional<std::string> FindShortNameError(std::string_view name);

}  // namespace vintaro::AnonymousUserService

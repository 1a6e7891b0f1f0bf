// The two agreements: the device's, accepted once before playing without an account, and the account's terms, which
// the server records and the game accepts on the player's behalf.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/routine.h"
#include "server/account_records.h"

namespace vintaro {

namespace DeviceAgreementService {

inline constexpr std::string_view AcceptedVersionKey = "DEVICE_AGREEMENT_VERSION";

/// Never while signed in.
bool NeedsAcceptance();
void AcceptLocally(std::string_view version);

}  // namespace DeviceAgreementService

namespace UserAgreementService {

inline constexpr std::string_view AcceptedVersionKey = "USER_AGREEMENT_VERSION";

/// Somebody is signed in whose profile lacks the current terms.
bool NeedsAcceptance();
bool NeedsAcceptance(const std::optional<ApiUserProfileResponse>& profile);

/// Notes on the device that the profile carries the current terms, if it does.
void SyncFromProfile(const ApiUserProfileResponse& profile);
void AcceptLocally(std::string_view version);
void ClearLocalAcceptance();

/// Records the acceptance, on the server too when signed in. A failure gives false and stores nothing.
Routine<bool> AcceptAndSync(std::string version);
Routine<bool> AutoAcceptSilentlyIfNeeded();

}  // namespace UserAgreementService
}  // namespace vintaro

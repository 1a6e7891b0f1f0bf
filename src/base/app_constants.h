// Fixed facts about the program, and the addresses of its web pages.
#pragma once

#include <string>
#include <string_view>

namespace vintaro {

namespace ApplicationSettings {

inline constexpr std::string_view GameDisplayName = "VINTARO";
/// Names the game in every server request.
inline constexpr std::string_view AppCode = "vintaro";

/// Scheme and host in front of the addresses below. Start-up sets it to the root of the game server.
void SetWebsiteAddress(std::string_view address);

std::string LegalDocumentsBaseUrl();
std::string GameWebsiteUrl();
std::string HelpGuideUrl();
/// The page that share links point to.
std::string GameWebGlShareBaseUrl();
std::string GetEulaUrl(std::string_view languageCode);
std::string GetPrivacyPolicyUrl(std::string_view languageCode);

}  // namespace ApplicationSettings

namespace AppConstants {

inline constexpr std::string_view CurrentDeviceAgreementVersion = "2.0";
inline constexpr std::string_view CurrentUserAgreementVersion = "1.0";

inline constexpr float SplashHoldSeconds = 1.0F;
inline constexpr float SplashRiseSeconds = 1.5F;
inline constexpr float QuitSplashFallSeconds = 1.0F;
inline constexpr float QuitCurtainHoldSeconds = 0.0F;

std::string CompanyWebsiteUrl();

}  // namespace AppConstants

}  // namespace vintaro

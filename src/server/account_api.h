// The account endpoints of the game server. They send what they are given and store nothing but the device token
// that a login brings, which the next login to that account sends back.
#pragma once

#include <string>
#include <string_view>

#include "base/routine.h"
#include "server/account_records.h"
#include "server/api_result.h"

namespace vintaro::AccountApi {

// The server's error details that the game tells apart.
inline constexpr std::string_view kEmailNotVerified = "EMAIL_NOT_VERIFIED";
inline constexpr std::string_view kUsernameTaken = "Username already taken";
inline constexpr std::string_view kEmailTaken = "Email already registered";
inline constexpr std::string_view kInvalidCurrentPassword = "Invalid current password";

/// `login` is the user name or the e-mail address.
Routine<ApiAnswer<ApiTokenResponse>> Login(std::string login, std::string password);
Routine<ApiAnswer<ApiTokenResponse>> Refresh(std::string refreshToken);
Routine<ApiResult> Logout(std::string refreshToken);

Routine<ApiResult> Register(std::string username, std::string email, std::string password);
Routine<ApiResult> VerifyEmail(std::string code);
Routine<ApiResult> ResendVerification(std::string email);
Routine<ApiResult> ForgotPassword(std::string email);

// These act for the signed-in account.
Routine<ApiAnswer<ApiUserProfileResponse>> GetProfile();
Routine<ApiAnswer<ApiUserProfileResponse>> UpdateProfile(std::string username, std::string email);
Routine<ApiAnswer<ApiUserProfileResponse>> AcceptTerms(std::string version);
Routine<ApiResult> ChangePassword(std::string currentPassword, std::string newPassword);
Routine<ApiResult> DeleteAccount();

}  // namespace vintaro::AccountApi

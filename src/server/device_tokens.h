// The tokens that the server gives this device at each login to an account, to be sent with the next one: with it
// the server knows the device, and other players' failed logins from the same network do not bar it. Kept in the
// secure storage, like the session's tokens.
#pragma once

#include <string>
#include <string_view>

namespace vintaro::DeviceTokens {

/// Of the login as typed, a user name or an address; empty when there is none.
std::string For(std::string_view login);
/// In place of the one before. Only the logins used last are kept.
void Keep(std::string_view login, const std::string& token);

}  // namespace vintaro::DeviceTokens

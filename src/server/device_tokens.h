// The tokens that the server gives this device at each login to an account, to be sent with the next one: with it
// the server knows the device, and other players' failed logins from the same network do not bar it. Kept in the
// secure storage, like the session's tokens.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace vintaro::DeviceTokens {

/// Of the login as typed, a user name or an address; empty when there is none.
std::string For(std::string_view login);
/// In place of the one before. Only the logins used last are kept.
void Keep(std::string_view login, const std::string& token);
/// Gives the token of `login` to the other logins of its account too, its user name and its address, so that the next
/// login finds it whichever of them the player types.
void ShareWith(std::string_view login, std::initializer_list<std::string_view> sameAccount);

}  // namespace vintaro::DeviceTokens

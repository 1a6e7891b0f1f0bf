#include "server/device_tokens.h"

#include "base/json.h"
#include "base/text.h"
#include "platform/device.h"
#include "platform/secure_storage.h"

namespace vintaro::DeviceTokens {
namespace {

/// One secret holding an object of tokens by login, oldest first.
constexpr const char* kTokensKey = "AUTH_DEVICE_TOKENS";
/// A family sharing the device, or a player with a second account, each by user name and by address.
constexpr size_t kMaxLogins = 16;

/// As the server compares logins, so that "Ann" and "ann" share their token.
std::string KeyOf(std::string_view login) {
    return ToLower(ToUpper(Trim(login)));
}

Json Stored() {
    const std::optional<std::string> text = Device::Get().Secrets().Read(kTokensKey);
    Json tokens = text ? Json::TryParse(*text).value_or(Json()) : Json();
    return tokens.IsObject() ? tokens : Json::Object();
}

void ShareAll(std::initializer_list<std::string_view> logins, const std::string& token) {
    Json tokens = Stored();
    for (const std::string_view login : logins) {
        if (IsBlank(login)) continue;
        const std::string key = KeyOf(login);
        tokens.Erase(key);
        tokens.Set(key, token);
    }
    while (tokens.Members().size() > kMaxLogins) {
        const std::string oldest = tokens.Members().front().first;
        tokens.Erase(oldest);
    }
    Device::Get().Secrets().Write(kTokensKey, tokens.Dump());
}

}  // namespace

std::string For(std::string_view login) {
    const Json tokens = Stored();
    const Json& token = tokens[KeyOf(login)];
    return token.IsString() ? token.Text() : std::string();
}

void Keep(std::string_view login, const std::string& token) {
    ShareAll({login}, token);
}

void ShareWith(std::string_view login, std::initializer_list<std::string_view> sameAccount) {
    if (const std::string token = For(login); !token.empty()) ShareAll(sameAccount, token);
}

}  // namespace vintaro::DeviceTokens

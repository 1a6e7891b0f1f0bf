// Where the game server is and how long to wait for it: the "halden_api" resource, unless start-up names a server.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vintaro::HaldenAPIConfig {

inline constexpr int DefaultTimeoutSeconds = 30;
inline constexpr std::string_view ApiPathSuffix = "/api/v1";

struct Values {
    std::optional<std::string> baseUrl;
    std::optional<int> timeoutSeconds;
};

/// Reads KEY=VALUE lines with the keys API_BASE_URL and REQUEST_TIMEOUT_SECONDS; all else is ignored.
Values Parse(std::string_view text);
/// What the resource configures, if there is one. Needs no Runtime.
Values LoadFromResources();

/// Takes the server's root or its API address.
void SetServerAddress(std::string_view address);

/// The API address, without a trailing slash.
const std::string& BaseUrl();
/// `BaseUrl` without its "/api/v1": where pages and pictures are served.
std::string ServerRoot();
int TimeoutSeconds();

}  // namespace vintaro::HaldenAPIConfig

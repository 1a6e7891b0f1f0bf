#include "server/halden_api_config.h"

#include "base/resources.h"
#include "base/runtime.h"
#include "base/text.h"

namespace vintaro::HaldenAPIConfig {
namespace {

// Nothing listens here, so a game that was given no server and could not start its own is simply offline.
constexpr std::string_view kDefaultBaseUrl = "http://127.0.0.1:1/api/v1";

struct Config {
    Config() {
        const Values values = LoadFromResources();
        baseUrl = values.baseUrl.value_or(std::string(kDefaultBaseUrl));
        timeoutSeconds = values.timeoutSeconds.value_or(DefaultTimeoutSeconds);
    }

    std::string baseUrl;
    int timeoutSeconds;
};

}  // namespace

Values Parse(std::string_view text) {
    Values values;
    for (const std::string& line : Split(text, "\n")) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        // A comment needs no test of its own: its "#" makes the key an unknown one.
        const std::string key = Trim(line.substr(0, equals));
        const std::string value = Trim(line.substr(equals + 1));
        if (key == "API_BASE_URL" && !value.empty()) values.baseUrl = TrimEnd(value, "/");
        if (key == "REQUEST_TIMEOUT_SECONDS" && ParseInt(value) > 0) values.timeoutSeconds = ParseInt(value);
    }
    return values;
}

Values LoadFromResources() {
    return Parse(Resources::Load("halden_api").value_or(""));
}

void SetServerAddress(std::string_view address) {
    std::string baseUrl = TrimEnd(address, "/");
    if (!EndsWithIgnoreCase(baseUrl, ApiPathSuffix)) baseUrl += ApiPathSuffix;
    Runtime::Service<Config>().baseUrl = std::move(baseUrl);
}

const std::string& BaseUrl() {
    return Runtime::Service<Config>().baseUrl;
}

std::string ServerRoot() {
    const std::string& baseUrl = BaseUrl();
    if (!EndsWithIgnoreCase(baseUrl, ApiPathSuffix)) return baseUrl;
    return baseUrl.substr(0, baseUrl.size() - ApiPathSuffix.size());
}

int TimeoutSeconds() {
    return Runtime::Service<Config>().timeoutSeconds;
}

}  // namespace vintaro::HaldenAPIConfig

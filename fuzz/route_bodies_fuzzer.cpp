// The JSON bodies of the server's routes, from an account that is logged in and from no one: the first byte picks the
// route, the rest is the body. Each is accepted or refused with a 4xx that says why; none fails the server.
#include <array>

#include "localserver/http/listener.h"
#include "localserver/http/message.h"
#include "server_fuzz_support.h"

namespace vintaro::test {
namespace {

// One row of the table: the path goes below /api/v1, and asAccount decides whether the request
// carries a bearer token or no authorization at all.
struct Route {
    std::string_view method;
    std::string_view path;
    bool asAccount;
};

// The order is part of the corpus format, because a route is picked by its index. Adding, removing
// or moving a row sends stored inputs to other routes.
constexpr std::array kRoutes{
    Route{"POST", "/users/me/sync", true},         Route{"PATCH", "/users/me", true},
    Route{"POST", "/users/me/accept-terms", true}, Route{"POST", "/anonymous/merge", true},
    Route{"POST", "/tournaments", true},           Route{"PATCH", "/tournaments/1", true},
    Route{"POST", "/tournaments/join", true},      Route{"POST", "/prize-images", true},
    Route{"POST", "/competitions/1/start", true},  Route{"POST", "/competitions/1/games/1/solve", true},
    Route{"POST", "/anonymous/register", false},   Route{"PUT", "/anonymous/me/score", false},
    Route{"POST", "/url-shorts", false},           Route{"POST", "/games/archive/solve", false},
    Route{"POST", "/auth/register", false},        Route{"POST", "/auth/verify-email", false},
    Route{"POST", "/auth/login", false},           Route{"POST", "/auth/refresh", false},
    Route{"POST", "/auth/forgot-password", false},
};

// The account is made and logged in once, when an input first picks a route that needs it. Later
// inputs share the token, along with whatever earlier ones changed on the server.
const std::string& AccessToken() {
    static const std::string token = [] {
        const TestServer& server = SharedServer();
        server.CreateAccount("fuzz");
        return server.LogIn("fuzz", "phone").accessToken;
    }();
    return token;
}

void Check(std::string_view input) {
    // Without a first byte there is no route to pick, and front() needs one.
    if (input.empty()) return;
    // With 19 routes, the byte 'A' (65) picks index 8, the start of a competition. The cast keeps
    // bytes from 128 up positive where char is signed; otherwise they would pick other routes
    // there.
    const Route& route = kRoutes[static_cast<unsigned char>(input.front()) % kRoutes.size()];
    localserver::Request request{.method = std::string(route.method),
                                 .path = "/api/v1" + std::string(route.path),
                                 .authorization = route.asAccount ? "Bearer " + AccessToken() : std::string(),
                                 .contentType = "application/json",
                                 .clientAddress = "10.0.0.1",
                                 .body = std::string(input.substr(1))};
    request.target = request.path;
    // The request is handed over as a finished value, so no input is wasted on a malformed request
    // head.
    const localserver::Response answer = SharedServer().Direct().Handle(request);
    const int status = static_cast<int>(answer.status);
    Require(status != 500, "no body fails the server");
    if (status < 400) return;
    // Reached by every status from 400 up except 500. The body must be JSON with a "detail"
    // member; answers below 400 are not looked into.
    const std::optional<Json> refusal = Json::TryParse(answer.body);
    Require(refusal && refusal->Has("detail"), "a refusal says why");
}

}  // namespace
}  // namespace vintaro::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vintaro::test::Check(vintaro::test::AsText(data, size));
    return 0;
}

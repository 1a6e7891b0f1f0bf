// What a login costs at the standard hash, by what it names: a known account with a wrong password, one whose address
// is not verified yet, and no account at all. The three should take alike, so that the time tells nobody which
// accounts exist.
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "localserver/http/listener.h"
#include "localserver/local_server.h"
#include "support/temp_dir.h"

namespace vintaro::test {
namespace {

localserver::Status Post(localserver::Service& service, std::string path, std::string body, std::string address) {
    return service
        .Handle({.method = "POST",
                 .path = "/api/v1" + std::move(path),
                 .clientAddress = std::move(address),
                 .body = std::move(body)})
        .status;
}

void Login(benchmark::State& state, std::string_view login, std::string_view password, localserver::Status expected) {
    TempDir folder;
    LocalServer server(LocalServerOptions{.dataFolder = folder.Path()});
    localserver::Service& service = server.Direct();
    Post(service, "/auth/register", R"({"username":"ann","email":"ann@example.org","password":"correct horse"})",
         "10.0.0.1");
    int number = 0;
    for ([[maybe_unused]] auto iteration : state) {
        // Each from an address of its own, which no throttle holds back.
        const std::string address = fmt::format("10.1.{}.{}", number / 250, number % 250 + 1);
        ++number;
        const localserver::Status status =
            Post(service, "/auth/login",
                 fmt::format(R"({{"login":"{}","password":"{}","device_id":"d"}})", login, password), address);
        if (status != expected) state.SkipWithError("unexpected answer");
    }
}

BENCHMARK_CAPTURE(Login, WrongPassword, "ann", "wrong", localserver::Status::Unauthorized)
    ->Name("Server/login_wrong_password")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Login, NotVerified, "ann", "correct horse", localserver::Status::Forbidden)
    ->Name("Server/login_not_verified")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Login, UnknownName, "nobody", "wrong", localserver::Status::Unauthorized)
    ->Name("Server/login_unknown_name")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vintaro::test

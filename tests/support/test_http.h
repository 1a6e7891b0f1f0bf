// The HTTP client of tests. It records every request and lets a script decide its fate; by default a request goes to
// the real server on loopback, and its answer arrives in the next frame however long it really took.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/clock.h"
#include "platform/http.h"

namespace vintaro {
class CurlHttp;
}

namespace vintaro::test {

struct HttpFate {
    /// Goes to the real address.
    static HttpFate Forward();
    static HttpFate Answer(int status, std::string body = {});
    /// No connection.
    static HttpFate Fail();
    /// The real server acts on it, but the answer never arrives.
    static HttpFate LoseAnswer();
    /// Hangs until its time-out.
    static HttpFate Stall();

    /// The same outcome, reaching the game only after that much test time. The server still acts at once.
    HttpFate After(double seconds) const;

    bool reachesServer = false;
    /// In place of the server's answer.
    std::optional<HttpResponse> response;
    double delaySeconds = 0;
};

/// A script: what a server answers at /health once it has found its database damaged, while every other request goes on
/// to the real server.
HttpFate DamagedHealth(const HttpRequest& request);

class TestHttp final : public HttpClient {
public:
    explicit TestHttp(const Clock& clock);
    ~TestHttp() override;

    std::unique_ptr<HttpTransfer> Start(HttpRequest request) override;
    void Poll() override;

    /// Transfers that have neither ended nor been cancelled.
    size_t InFlight() const { return pending_.size(); }
    /// How many of the recorded requests have `part` in their address.
    int CountRequests(std::string_view part) const;

    std::function<HttpFate(const HttpRequest&)> script;
    std::vector<HttpRequest> requests;

private:
    class Transfer;

    HttpResponse SendForReal(const HttpRequest& request);

    const Clock& clock_;
    std::unique_ptr<CurlHttp> real_;
    std::vector<Transfer*> pending_;
};

}  // namespace vintaro::test

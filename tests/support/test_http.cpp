/*
 * Decides the outcome of each request at once in Start and holds it back until the test clock
 * reaches its due time. Start records the request, asks the script for a fate, sends the request
 * to the real server if that fate says so, and wraps the outcome in a Transfer. The Transfer lists
 * itself in pending_, and Poll hands over what is due.
 */
#include "support/test_http.h"

#include <algorithm>
#include <limits>

#include "base/text.h"
#include "platform/desktop/curl_http.h"

namespace vintaro::test {
namespace {

HttpResponse NoAnswer(std::string reason) {
    return {.error = std::move(reason)};
}

}  // namespace

HttpFate HttpFate::Forward() {
    return {.reachesServer = true};
}

HttpFate HttpFate::Answer(int status, std::string body) {
    return {.response = HttpResponse{.status = status, .body = std::move(body)}};
}

HttpFate HttpFate::Fail() {
    return {.response = NoAnswer("Couldn't connect to server")};
}

HttpFate HttpFate::LoseAnswer() {
    return {.reachesServer = true, .response = NoAnswer("Transferred a partial file")};
}

HttpFate HttpFate::Stall() {
    return Fail().After(std::numeric_limits<double>::infinity());
}

HttpFate HttpFate::After(double seconds) const {
    HttpFate later = *this;
    later.delaySeconds = seconds;
    return later;
}

class TestHttp::Transfer final : public HttpTransfer {
public:
    // Holds a raw pointer in pending_ and a reference to the client, so the TestHttp must outlive
    // its transfers.
    Transfer(TestHttp& client, HttpResponse outcome, double dueSeconds)
        : client_(client), outcome_(std::move(outcome)), dueSeconds_(dueSeconds) {
        client_.pending_.push_back(this);
    }
    // Destroying an unfinished transfer cancels it. After Poll has dropped it, this finds nothing
    // to erase.
    ~Transfer() override { std::erase(client_.pending_, this); }

    bool FinishIfDue(double now) {
        if (now >= dueSeconds_) response = std::move(outcome_);
        return response.has_value();
    }

private:
    TestHttp& client_;
    HttpResponse outcome_;
    double dueSeconds_;
};

TestHttp::TestHttp(const Clock& clock) : clock_(clock) {}

TestHttp::~TestHttp() = default;

std::unique_ptr<HttpTransfer> TestHttp::Start(HttpRequest request) {
    requests.push_back(request);
    const HttpFate fate = script ? script(request) : HttpFate::Forward();
    // The server acts before any scripted response replaces its answer, which is how LoseAnswer
    // changes server state yet reports an error.
    HttpResponse outcome = fate.reachesServer ? SendForReal(request) : HttpResponse();
    if (fate.response) outcome = *fate.response;
    // With a delay of 30 and a time-out of 10 the outcome becomes this error, due after 10
    // seconds. A delay equal to the time-out still delivers the answer. Stall's infinite delay is
    // capped by the min below.
    if (fate.delaySeconds > request.timeoutSeconds) outcome = NoAnswer("Timeout was reached");
    const double due = clock_.MonotonicSeconds() + std::min(fate.delaySeconds, request.timeoutSeconds);
    return std::make_unique<Transfer>(*this, std::move(outcome), due);
}

void TestHttp::Poll() {
    std::erase_if(pending_, [this](Transfer* transfer) { return transfer->FinishIfDue(clock_.MonotonicSeconds()); });
}

int TestHttp::CountRequests(std::string_view part) const {
    return static_cast<int>(
        std::ranges::count_if(requests, [part](const HttpRequest& request) { return Contains(request.url, part); }));
}

HttpResponse TestHttp::SendForReal(const HttpRequest& request) {
    if (!IsLoopbackUrl(request.url)) return NoAnswer("Tests reach only loopback addresses");
    if (!real_) real_ = std::make_unique<CurlHttp>();
    const auto transfer = real_->Start(request);
    // Blocks until the real answer is in. The test clock stands still meanwhile, so real latency
    // never counts towards the delay.
    for (real_->Poll(); !transfer->response; real_->Poll()) real_->WaitForActivity(100);
    return std::move(*transfer->response);
}

HttpFate DamagedHealth(const HttpRequest& request) {
    if (!request.url.ends_with("/health")) return HttpFate::Forward();
    return HttpFate::Answer(500, R"({"status":"database damaged"})");
}

}  // namespace vintaro::test

/*
 * Checks the HTTP client against real servers in the same process, and the routines and address
 * rules above it against the scripted platform of TestRuntime. Each OddServer listens on its own
 * loopback port from a background thread, so a test can use two at once to stand for different
 * servers. Send drives a CurlHttp by polling until its transfer has a response, and failures
 * arrive as responses too, with status 0.
 */
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/desktop/curl_http.h"
#include "support/test_platform.h"

namespace vintaro::test {
namespace {

/// Answers /echo with what it was sent, and misbehaves on its other paths.
class OddServer {
public:
    OddServer() {
        const auto echo = [](const httplib::Request& request, httplib::Response& response) {
            // An unusual success code, so that a test can tell the server's own status from one
            // that the client made up.
            response.status = 201;
            response.body = request.method + "|" + request.get_header_value("Authorization") + "|" + request.body;
        };
        server_.Get("/echo", echo).Post("/echo", echo).Put("/echo", echo).Patch("/echo", echo).Delete("/echo", echo);
        const auto redirect = [](const httplib::Request& request, httplib::Response& response) {
            response.set_redirect(request.get_param_value("to"));
        };
        server_.Get("/redirect", redirect).Post("/redirect", redirect);
        server_.Get("/cut", [](const httplib::Request&, httplib::Response& response) {
            // Promises 100 bytes, sends 4 and then breaks the connection off by returning false.
            response.set_content_provider(100, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
                sink.write("half", 4);
                return false;
            });
        });
        // Holds the request without an answer until the destructor sets the flag.
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response&) { stopping_.wait(false); });
        // The port is bound before the thread starts, so Url is correct as soon as the constructor
        // returns. The system picks a free one.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::jthread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }

    ~OddServer() {
        // The flag is set and announced before the server is stopped, since a handler still
        // waiting on it would keep the listening thread from ending.
        stopping_ = true;
        stopping_.notify_all();
        server_.stop();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::atomic<bool> stopping_ = false;
    int port_ = 0;
    // Declared last and so destroyed first: its destructor joins the thread while the server and
    // the flag that the thread uses still exist.
    std::jthread thread_;
};

HttpResponse Send(HttpRequest request) {
    CurlHttp client;
    const auto transfer = client.Start(std::move(request));
    // Polling does the work and waiting only spares the processor. The loop ends for failed
    // transfers as well, because they also set a response.
    for (client.Poll(); !transfer->response; client.Poll()) client.WaitForActivity(10);
    return *transfer->response;
}

TEST(CurlHttp, SendsEveryMethodWithItsHeadersAndBody) {
    using enum HttpMethod;
    const OddServer server;
    for (const HttpMethod method : {Get, Post, Put, Patch, Delete}) {
        const std::string body = method == Get ? "" : "{}";
        const HttpResponse response = Send({method, server.Url("/echo"), {{"Authorization", "Bearer t"}}, body});
        EXPECT_EQ(response.status, 201);
        EXPECT_EQ(response.body, std::string(HttpMethodName(method)) + "|Bearer t|" + body);
    }
}

TEST(CurlHttp, TakesNoTokenAlongToAnotherServer) {
    const OddServer first;
    const OddServer second;
    const std::string url = first.Url("/redirect?to=" + second.Url("/echo"));
    // The servers differ only in their port, and that already makes the second a stranger. The
    // redirect is followed, but the echo shows an empty Authorization.
    EXPECT_EQ(Send({.url = url, .headers = {{"Authorization", "Bearer t"}}}).body, "GET||");

    // Passwords and refresh tokens travel in the body.
    const HttpResponse elsewhere = Send({HttpMethod::Post, url, {}, "secret"});
    EXPECT_EQ(elsewhere.status, 0);
    EXPECT_EQ(elsewhere.body, "");
    // Within one server the redirect is followed with method and body intact, although many
    // clients turn a redirected POST into a GET.
    EXPECT_EQ(Send({HttpMethod::Post, first.Url("/redirect?to=/echo"), {}, "secret"}).body, "POST||secret");
}

TEST(CurlHttp, AnythingButAWholeAnswerIsStatusZero) {
    const OddServer server;
    // In order: an answer cut off after 4 of 100 bytes, one that never comes, one of 5 bytes
    // against a limit of 2, a header value whose line break would begin another header, and two
    // ways to a local file. The partial data of the first must not show up as a body.
    const HttpRequest requests[] = {
        {.url = server.Url("/cut")},
        {.url = server.Url("/stall"), .timeoutSeconds = 0.05},
        {.url = server.Url("/echo"), .maxResponseBytes = 2},
        {.url = server.Url("/echo"), .headers = {{"Authorization", "a\r\nHost: b"}}},
        {.url = server.Url("/redirect?to=file:///etc/passwd")},
        {.url = "file:///etc/passwd"},
    };
    for (const HttpRequest& request : requests) {
        const HttpResponse response = Send(request);
        EXPECT_EQ(response.status, 0) << request.url;
        EXPECT_EQ(response.body, "") << request.url;
        EXPECT_NE(response.error, "") << request.url;
    }
}

TEST(CurlHttp, AStalledTransferNeitherBlocksPollingNorOutlivesItsHandle) {
    const OddServer server;
    CurlHttp client;
    auto transfer = client.Start({.url = server.Url("/stall")});
    // The server will not answer, so these polls get through quickly only if Poll never waits for
    // it.
    for (int frame = 0; frame < 100; ++frame) client.Poll();
    EXPECT_FALSE(transfer->response);
    // Dropping the handle is how a caller cancels. The client lets go of the transfer by its next
    // Poll.
    transfer.reset();
    client.Poll();
    EXPECT_FALSE(client.IsBusy());
}

TEST(Fetch, StoppingTheRoutineCancelsItsTransfer) {
    TestRuntime runtime;
    runtime.platform.http.script = [](const HttpRequest&) { return HttpFate::Stall(); };
    RoutineHost host;
    const RoutineHandle handle = host.Start(Fetch({.url = "http://localhost/"}));
    runtime.RunFor(1);
    EXPECT_EQ(runtime.platform.http.InFlight(), 1);
    handle.Stop();
    // Nothing runs between stopping and this check, so Stop itself has to release the transfer,
    // not some later frame.
    EXPECT_EQ(runtime.platform.http.InFlight(), 0);
}

TEST(Addresses, OnlyThisMachineIsLoopbackAndOnlyWebPagesAreOpened) {
    for (const char* url : {"http://127.0.0.1:80/a", "http://LOCALHOST", "https://[::1]:9/"}) {
        EXPECT_TRUE(IsLoopbackUrl(url)) << url;
    }
    // The first merely begins like a loopback address, the second has localhost as a user name
    // before the real host, and the third has no scheme.
    for (const char* url : {"http://127.0.0.1.example.org/", "http://localhost@example.org/", "localhost"}) {
        EXPECT_FALSE(IsLoopbackUrl(url)) << url;
    }

    TestRuntime runtime;
    // The refused ones are dropped without an error. The second would look like an option to a
    // program that receives it as an argument.
    for (const char* url : {"file:///etc/passwd", "--help", "https://example.org/"}) Device::OpenUrl(url);
    EXPECT_EQ(runtime.platform.openedUrls, std::vector<std::string>{"https://example.org/"});
}

}  // namespace
}  // namespace vintaro::test

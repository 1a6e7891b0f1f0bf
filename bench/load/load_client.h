// Many players' requests to one server from a single thread: libcurl's multi interface on epoll, so that the load
// generator costs little beside the server it measures.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>

#include <curl/curl.h>

namespace vintaro::test {

struct LoadRequest {
    std::string method;
    /// Below the server's address, e.g. "/health".
    std::string path;
    /// JSON; none when empty.
    std::string body;
    std::string accessToken;
};

struct LoadAnswer {
    /// 0 when none came: refused, broken or timed out.
    int status = 0;
    std::string body;
    /// From handing the request over to the end of its answer, connecting included.
    double seconds = 0;

    bool Ok() const { return status >= 200 && status < 300; }
};

class LoadClient {
public:
    using Done = std::function<void(LoadAnswer)>;
    /// A request that is not answered within this time fails.
    static constexpr long kTimeoutMs = 60'000;
    /// Players that `Send` can tell apart by their address.
    static constexpr int kMostPlayers = 254 * 256 * 250;

    /// `address` is "http://HOST:PORT".
    explicit LoadClient(std::string address);
    LoadClient(const LoadClient&) = delete;
    LoadClient& operator=(const LoadClient&) = delete;
    ~LoadClient();

    /// Each player speaks from a loopback address of its own, as players on a network would, so that a connection
    /// is only ever reused by the player that opened it.
    void Send(int player, LoadRequest request, Done done);
    /// From a loopback address of the caller's choice, e.g. "127.0.0.2".
    void SendFrom(const std::string& source, LoadRequest request, Done done);
    void After(double seconds, std::function<void()> action);

    /// Until no request is under way and no action is due.
    void Run();
    /// The same, or until `keepGoing` says no; it is asked at least once a second. What is under way then is dropped.
    void Run(const std::function<bool()>& keepGoing);
    /// Monotonic.
    double Now() const;

private:
    struct Transfer;

    static int OnSocket(CURL* easy, curl_socket_t socket, int what, void* self, void* known);
    static int OnTimer(CURLM* multi, long timeoutMs, void* self);
    int WaitMs() const;
    void Drive(curl_socket_t socket, int events);
    void FinishTransfers();
    void RunDueActions();

    std::string address_;
    CURLM* multi_ = nullptr;
    int epoll_ = -1;
    /// Of libcurl's own timer; negative when none is set.
    double curlDeadline_ = -1;
    std::multimap<double, std::function<void()>> actions_;
    std::unordered_map<CURL*, Transfer*> transfers_;
};

}  // namespace vintaro::test

#include "load/load_client.h"

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>

#include <fmt/core.h>
#include <sys/epoll.h>
#include <unistd.h>

namespace vintaro::test {
namespace {

/// Players are numbered from 0; each gets 127.W.X.Y from 127.1.0.1 on, which Linux routes to the loopback device
/// without any set-up. 127.0.0.X stays free for the callers' own choice.
std::string SourceOf(int player) {
    constexpr int kHostsPerBlock = 250;
    constexpr int kBlocks = 256;
    if (player < 0 || player >= LoadClient::kMostPlayers)
        throw std::out_of_range("No loopback address for that player");
    const int block = player / kHostsPerBlock;
    return fmt::format("127.{}.{}.{}", block / kBlocks + 1, block % kBlocks, player % kHostsPerBlock + 1);
}

}  // namespace

struct LoadClient::Transfer {
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
    LoadRequest request;
    std::string source;
    std::string received;
    double start = 0;
    Done done;

    ~Transfer() {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    static size_t Receive(char* data, size_t /*one*/, size_t size, void* transfer) {
        static_cast<Transfer*>(transfer)->received.append(data, size);
        return size;
    }
};

LoadClient::LoadClient(std::string address) : address_(std::move(address)), epoll_(epoll_create1(EPOLL_CLOEXEC)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    if (multi_ == nullptr || epoll_ < 0) throw std::runtime_error("Cannot set up the load client");
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, OnSocket);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, OnTimer);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
}

LoadClient::~LoadClient() {
    for (const auto& [easy, transfer] : transfers_) {
        curl_multi_remove_handle(multi_, easy);
        delete transfer;
    }
    curl_multi_cleanup(multi_);
    close(epoll_);
    curl_global_cleanup();
}

void LoadClient::Send(int player, LoadRequest request, Done done) {
    SendFrom(SourceOf(player), std::move(request), std::move(done));
}

void LoadClient::SendFrom(const std::string& source, LoadRequest request, Done done) {
    auto transfer = std::make_unique<Transfer>();
    Transfer& t = *transfer;
    t.request = std::move(request);
    t.source = "host!" + source;
    t.done = std::move(done);
    const std::string url = address_ + t.request.path;

    curl_easy_setopt(t.easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(t.easy, CURLOPT_INTERFACE, t.source.c_str());
    curl_easy_setopt(t.easy, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, kTimeoutMs);
    curl_easy_setopt(t.easy, CURLOPT_CUSTOMREQUEST, t.request.method.c_str());
    curl_easy_setopt(t.easy, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, Transfer::Receive);
    // As the game sends them.
    t.headers = curl_slist_append(t.headers, "Expect:");
    if (!t.request.body.empty()) {
        curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
        curl_easy_setopt(t.easy, CURLOPT_POSTFIELDS, t.request.body.data());
        t.headers = curl_slist_append(t.headers, "Content-Type: application/json");
    }
    if (!t.request.accessToken.empty()) {
        t.headers = curl_slist_append(t.headers, ("Authorization: Bearer " + t.request.accessToken).c_str());
    }
    curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);

    t.start = Now();
    transfers_.emplace(t.easy, transfer.release());
    curl_multi_add_handle(multi_, t.easy);
}

void LoadClient::After(double seconds, std::function<void()> action) {
    actions_.emplace(Now() + seconds, std::move(action));
}

void LoadClient::Run() {
    Run([] { return true; });
}

void LoadClient::Run(const std::function<bool()>& keepGoing) {
    constexpr int kEventsAtOnce = 256;
    std::array<epoll_event, kEventsAtOnce> events{};
    while ((!transfers_.empty() || !actions_.empty()) && keepGoing()) {
        const int count = epoll_wait(epoll_, events.data(), kEventsAtOnce, WaitMs());
        for (int i = 0; i < count; ++i) {
            int flags = 0;
            if ((events[i].events & EPOLLIN) != 0) flags |= CURL_CSELECT_IN;
            if ((events[i].events & EPOLLOUT) != 0) flags |= CURL_CSELECT_OUT;
            if ((events[i].events & (EPOLLERR | EPOLLHUP)) != 0) flags |= CURL_CSELECT_ERR;
            Drive(events[i].data.fd, flags);
        }
        if (curlDeadline_ >= 0 && Now() >= curlDeadline_) {
            curlDeadline_ = -1;
            Drive(CURL_SOCKET_TIMEOUT, 0);
        }
        FinishTransfers();
        RunDueActions();
    }
}

double LoadClient::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int LoadClient::OnSocket(CURL* /*easy*/, curl_socket_t socket, int what, void* self, void* known) {
    auto& client = *static_cast<LoadClient*>(self);
    if (what == CURL_POLL_REMOVE) {
        epoll_ctl(client.epoll_, EPOLL_CTL_DEL, socket, nullptr);
        return 0;
    }
    epoll_event event{.events = 0, .data = {.fd = socket}};
    if ((what & CURL_POLL_IN) != 0) event.events |= EPOLLIN;
    if ((what & CURL_POLL_OUT) != 0) event.events |= EPOLLOUT;
    if (known != nullptr) {
        epoll_ctl(client.epoll_, EPOLL_CTL_MOD, socket, &event);
    } else {
        epoll_ctl(client.epoll_, EPOLL_CTL_ADD, socket, &event);
        curl_multi_assign(client.multi_, socket, &client);
    }
    return 0;
}

int LoadClient::OnTimer(CURLM* /*multi*/, long timeoutMs, void* self) {
    auto& client = *static_cast<LoadClient*>(self);
    client.curlDeadline_ = timeoutMs < 0 ? -1 : client.Now() + static_cast<double>(timeoutMs) / 1000;
    return 0;
}

int LoadClient::WaitMs() const {
    constexpr double kLongestWait = 1;
    double wait = kLongestWait;
    if (curlDeadline_ >= 0) wait = std::min(wait, curlDeadline_ - Now());
    if (!actions_.empty()) wait = std::min(wait, actions_.begin()->first - Now());
    return std::max(0, static_cast<int>(std::ceil(wait * 1000)));
}

void LoadClient::Drive(curl_socket_t socket, int events) {
    int running = 0;
    curl_multi_socket_action(multi_, socket, events, &running);
}

void LoadClient::FinishTransfers() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        const std::unique_ptr<Transfer> transfer(transfers_.at(easy));
        transfers_.erase(easy);
        curl_multi_remove_handle(multi_, easy);

        LoadAnswer answer{.seconds = Now() - transfer->start};
        if (result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            answer.status = static_cast<int>(status);
            answer.body = std::move(transfer->received);
        }
        transfer->done(std::move(answer));
    }
}

void LoadClient::RunDueActions() {
    const double now = Now();
    while (!actions_.empty() && actions_.begin()->first <= now) {
        const std::function<void()> action = std::move(actions_.begin()->second);
        actions_.erase(actions_.begin());
        action();
    }
}

}  // namespace vintaro::test

// What the fuzz targets of the bundled server share: one server for all inputs, on loopback, and the promise that a
// connection gets one answer at most.
#pragma once

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "base/log.h"
#include "base/text.h"
#include "fuzz_support.h"
#include "localserver/local_server.h"
#include "support/temp_dir.h"
#include "support/test_server.h"

namespace vintaro::test {

/// Made at the first input, since starting one takes longer than most runs; silent.
inline TestServer& SharedServer() {
    static TestServer& server = []() -> TestServer& {
        WriteInMemory();
        Log::Redirect([](Log::Level, std::string_view) {});
        return *new TestServer;
    }();
    return server;
}

/// A server whose patience with a request that stops short is brief, so that an input cut off in its head or body is
/// answered soon, in a data folder of its own.
struct BriefServer {
    TempDir folder;
    LocalServer server{
        {.dataFolder = folder.Path(), .disposable = true, .receivePatience = std::chrono::milliseconds(100)}};
};

/// The port of a brief server made at the first input, and silent.
inline int SharedServerPort() {
    static const BriefServer& served = []() -> const BriefServer& {
        WriteInMemory();
        Log::Redirect([](Log::Level, std::string_view) {});
        return *new BriefServer;
    }();
    return served.server.Port();
}

/// Sends `request` on a connection of its own and ends its sending side, as a client does that has sent all it will;
/// then all that comes back until the server closes, or gives up.
inline std::string Exchange(int port, std::string_view request) {
    const int connection = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    // Far past every time limit of the server, so that only a server that never ends the connection meets it.
    const timeval patience{.tv_sec = 30, .tv_usec = 0};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    std::string answer;
    Require(connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0,
            "the server takes a connection");
    // The fuzzer's own timer interrupts a wait now and then (EINTR), which says nothing of the server.
    while (!request.empty()) {
        const ssize_t count = send(connection, request.data(), request.size(), MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) continue;
        // The server may refuse and close before all is sent.
        if (count <= 0) break;
        request.remove_prefix(static_cast<std::size_t>(count));
    }
    shutdown(connection, SHUT_WR);
    std::array<char, 16384> buffer{};
    ssize_t count = 0;
    while ((count = recv(connection, buffer.data(), buffer.size(), 0)) != 0) {
        if (count > 0) {
            answer.append(buffer.data(), count);
        } else if (errno != EINTR) {
            break;
        }
    }
    Require(count == 0 || errno == ECONNRESET, "the server ends every connection");
    close(connection);
    return answer;
}

/// That `text` holds one answer at most, after any go-ahead, and whole: its body as long as its head declares, with
/// nothing after it; and no server error. A HEAD request's answer has no body.
inline void RequireOneAnswerAtMost(std::string_view text, bool toHead) {
    constexpr std::string_view kGoAhead = "HTTP/1.1 100 Continue\r\n\r\n";
    while (text.starts_with(kGoAhead)) text.remove_prefix(kGoAhead.size());
    if (text.empty()) return;
    Require(text.starts_with("HTTP/1.1 ") && text.size() > 12 && text[12] == ' ', "an answer starts with its status");
    Require(text.substr(9, 3) != "500", "no request fails the server");
    const std::size_t end = text.find("\r\n\r\n");
    Require(end != std::string_view::npos, "an answer's head ends");
    std::optional<std::int64_t> length;
    for (const std::string& line : Split(text.substr(0, end), "\r\n")) {
        if (StartsWithIgnoreCase(line, "Content-Length:")) length = ParseInt64(Trim(line.substr(15)));
    }
    Require(length.has_value(), "an answer declares its length");
    const std::size_t body = text.size() - end - 4;
    Require(body == static_cast<std::size_t>(*length) || (toHead && body == 0), "one answer, whole, and no more");
}

}  // namespace vintaro::test

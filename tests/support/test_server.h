// The real bundled server, in-process on a free loopback port with a temporary data folder and a clock that only the
// test moves. `Send` and its relatives act as another device would, without the game.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/json.h"
#include "support/temp_dir.h"

namespace vintaro {
class LocalServer;
namespace localserver {
class Service;
}
}  // namespace vintaro

namespace vintaro::test {

struct Mail {
    std::string to;
    std::string subject;
    /// The verification or reset code in it.
    std::string code;
    std::string text;
};

struct ServerAnswer {
    /// 0 when nothing answered.
    int status = 0;
    std::string body;
    /// Null unless the body is JSON.
    Json json;
    /// The status line and the header lines, each ending in CR LF; empty where no HTTP went between.
    std::string head;

    bool Ok() const { return status >= 200 && status < 300; }
};

/// The mail in a server's outbox folder, oldest first.
std::vector<Mail> OutboxIn(const std::string& folder);
/// The rows [x, y, v] that solve a generated task of the server with this data folder; see `TestServer::SolutionOf`.
Json SolutionIn(const std::string& folder, int64_t competitionId, int seq);

/// The server's database files, as a backup holds them: copied while the server is stopped.
void CopyDatabase(const std::string& fromFolder, const std::string& toFolder);

struct TestLogin {
    std::string accessToken;
    std::string refreshToken;
    std::string deviceToken;
};

class TestServer {
public:
    static constexpr std::string_view kPassword = "correct horse";

    /// Running, with its clock at 2030-01-15 12:00 UTC, where the test platform's starts too.
    TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;
    ~TestServer();

    /// While stopped it refuses connections and keeps its port and data.
    void Stop();
    void Start();
    bool IsRunning() const { return server_ != nullptr; }

    int Port() const { return port_; }
    /// "http://127.0.0.1:PORT".
    std::string Url() const;
    std::string ApiUrl() const { return Url() + "/api/v1"; }
    const std::string& DataFolder() const { return folder_.Path(); }

    UnixMs Now() const { return now_; }
    void SetNow(UnixMs time) { now_ = time; }
    void Advance(UnixMs duration) { now_ += duration; }

    /// What the server reads as the free disk under its data folder; far above its floor unless set.
    void SetFreeDisk(std::uint64_t bytes) { freeDisk_ = bytes; }
    /// The server's bound on its data folder from its next start.
    void SetMaxStorage(std::optional<std::uint64_t> bytes) { maxStorage_ = bytes; }
    /// Where players reach the server, as its operator names it, from its next start.
    void SetPublicUrl(std::string url) { publicUrl_ = std::move(url); }

    /// Oldest first.
    std::vector<Mail> Outbox() const;
    /// Empty when nothing was mailed to that address.
    std::string LastCodeFor(std::string_view address) const;

    /// A request below "/api/v1". A null body sends none; an empty language sends no Accept-Language.
    ServerAnswer Send(std::string_view method, std::string_view path, const Json& body = {},
                      std::string_view accessToken = {}, std::string_view language = {}) const;
    /// A request at the server's root with any body; each of the `headers` ends in CR LF.
    ServerAnswer SendText(std::string_view method, std::string_view path, std::string_view body = {},
                          std::string_view headers = {}) const;
    ServerAnswer SendBytes(std::string_view request) const;
    /// A request below "/api/v1" handed to the server as the HTTP layer would, from a client at `clientAddress`;
    /// `clientGone` tells whether that client has closed its connection.
    ServerAnswer SendDirect(std::string_view method, std::string_view path, const Json& body,
                            std::string_view clientAddress, std::function<bool()> clientGone = {}) const;

    /// Where the HTTP layer hands over its requests.
    localserver::Service& Direct() const;

    /// Registers and verifies USERNAME@example.org. These two throw when the server refuses.
    void CreateAccount(const std::string& username, std::string_view password = kPassword) const;
    TestLogin LogIn(std::string_view login, std::string_view deviceId, std::string_view password = kPassword) const;

    /// The rows [x, y, v] that solve a generated task, in an order in which they can be entered; `seq` counts from 1.
    /// Read from the database, since no request reveals them.
    Json SolutionOf(int64_t competitionId, int seq) const;
    /// How many solves the archive of solved games has counted, over all its games. Read from the database too.
    int64_t ArchivedSolves() const;

private:
    TempDir folder_;
    std::atomic<UnixMs> now_;
    std::atomic<std::uint64_t> freeDisk_ = std::uint64_t{1} << 40;
    std::optional<std::uint64_t> maxStorage_;
    std::string publicUrl_;
    /// Bound but never listening, so that no other program is given the port while the server is stopped.
    int reservation_ = -1;
    int port_ = 0;
    /// Seeds the server, so that a test always gets the same puzzles but a restart does not repeat them.
    uint64_t starts_ = 0;
    std::unique_ptr<LocalServer> server_;
};

}  // namespace vintaro::test

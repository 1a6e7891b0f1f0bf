// The bundled game server as one object: what vintaro-server runs, and what tests run in-process.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/random.h"

namespace vintaro {

namespace localserver {
class Passwords;
class Service;
}  // namespace localserver

struct LocalServerOptions {
    std::string dataFolder;
    std::string host = "127.0.0.1";
    /// 0 picks a free one.
    int port = 0;
    /// Called on the server's threads. The system's clock when empty.
    std::function<UnixMs()> clock;
    /// Of the generated puzzles.
    uint64_t seed = Random::FreshSeed();
    /// Proxies ("ADDRESS" or "ADDRESS/BITS") whose forwarded header names the client.
    std::vector<std::string> trustedProxies;
    /// "SCHEME://HOST[:PORT]" where players reach the server, such as a proxy's address, which the reset mail's link
    /// and the share page name; empty for the server's own address.
    std::string publicUrl;
    /// Free disk under the data folder, in bytes, below which nothing new is stored (507): room for what is on its
    /// way, the database's journal and the rest of the machine.
    std::uint64_t minFreeDisk = std::uint64_t{512} << 20;
    /// Of the data folder, in bytes, past which nothing new is stored; nothing for no bound.
    std::optional<std::uint64_t> maxStorage;
    /// For tests only: reads the free disk in place of the system.
    std::function<std::optional<std::uint64_t>()> freeDisk;
    /// For tests only: the cheapest password hashes, and no waiting for the disk.
    bool disposable = false;
    /// For tests only: how long a request's head may take to arrive and its body fall behind, in place of the server's
    /// own, so that a client that stops sending is answered soon.
    std::optional<std::chrono::milliseconds> receivePatience;
    /// For tests only: hashes and checks passwords in place of the server's own.
    std::shared_ptr<const localserver::Passwords> passwords;
};

/// The database below the data folder.
std::string DatabaseFileOf(const std::string& dataFolder);

/// Empty for an address that can name the server where players reach it, "http://" or "https://" and a host with an
/// optional port and nothing after it, else why not.
std::string PublicUrlProblem(std::string_view url);

/// Why the server cannot start on its data folder for want of room, or nothing. One whose database holds no player
/// needs its floor free and what its first start writes (`kFirstStartBytes`), since it could otherwise store nothing,
/// not even the first player. One that holds players starts below the floor all the same, serving what it holds and
/// refusing only what would store, so that its players can read and make room.
std::optional<std::string> WantOfRoomToStart(const LocalServerOptions& options);

/// Answers requests on threads of its own from construction to destruction.
class LocalServer {
public:
    /// Throws when the data folder or the port cannot be used.
    explicit LocalServer(LocalServerOptions options);
    ~LocalServer();

    int Port() const;
    /// "http://HOST:PORT".
    const std::string& Address() const;
    /// Where mail is written in place of being sent.
    std::string OutboxFolder() const;

    /// Where the HTTP layer hands over its requests, for tests that play its part.
    localserver::Service& Direct();

private:
    class Instance;
    std::unique_ptr<Instance> instance_;
};

}  // namespace vintaro

// The players of the usual mix, and the requests that they and their accounts send. docs/performance.md gives the
// mix.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/json.h"
#include "load/load_client.h"
#include "load/load_figures.h"
#include "load/outbox_codes.h"

namespace vintaro::test {

/// Between one /health answer and the next question.
inline constexpr double kHealthGapSeconds = 0.1;

LoadRequest Post(std::string path, const Json& body, std::string accessToken = {});
LoadRequest Register(const std::string& username);
LoadRequest Verify(const std::string& code);
LoadRequest Login(const std::string& username, int device);
std::optional<std::string> TokenIn(const LoadAnswer& answer);

/// Calls `then` with the code mailed to the address, or with nothing once a request would have timed out.
void AwaitCode(LoadClient& client, OutboxCodes& outbox, std::string address, double since,
               std::function<void(std::optional<std::string>)> then);

struct Level {
    LoadClient& client;
    OutboxCodes& outbox;
    LoadFigures& figures;
    std::string address;
    /// No request is sent after it.
    double end = 0;
    /// Every this many passes of a player, its account also sends a sync of 2 MiB and then asks for its whole
    /// library, as the player's new device would; never when 0.
    int largeEvery = 0;
};

/// One player repeating the mix: as a newly installed game, then as the account it makes. Each pass stands for
/// another player, on a machine of its own: it sends from an address that no other pass uses, so that no address
/// makes more installations, accounts and links than a real player would. The load client's players below
/// `kMostPlayers` stay free for the caller's own.
class MixPlayer {
public:
    static constexpr int kMostPlayers = 1000;

    /// `number` below `kMostPlayers`.
    MixPlayer(Level& level, int number);

    void Start() { BeginCycle(); }

private:
    void BeginCycle();
    void Perform();
    LoadRequest RequestFor(RequestKind kind);
    Json SyncOperations() const;
    /// Whether this pass also syncs 2 MiB and asks for the whole library; the other passes leave both out.
    bool LargePass() const;
    RequestKind KindOfStep() const;
    void Send(RequestKind kind, LoadRequest request);
    bool Take(RequestKind kind, const LoadAnswer& answer);
    void Advance(bool succeeded);

    Level& level_;
    int number_;
    std::size_t firstStep_;
    int cycle_ = 0;
    std::size_t step_ = 0;
    std::string name_;
    std::int64_t score_ = 0;
    std::string accessToken_;
    std::int64_t version_ = 0;
    int syncPass_ = 0;
    std::string shortId_;
};

}  // namespace vintaro::test

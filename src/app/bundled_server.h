// Runs vintaro-server beside the game, for a player who has not named a server.
#pragma once

#include <memory>
#include <string>

#include "platform/desktop/process.h"

namespace vintaro {

class BundledServer {
public:
    /// Starts it on a free loopback port, without waiting for it.
    explicit BundledServer(const std::string& dataFolder);

    /// Waits until it listens. When it does not, the log says why and the address is one where nothing answers, so
    /// that the game behaves as offline.
    std::string AwaitAddress();

private:
    std::unique_ptr<ChildProcess> process_;
};

}  // namespace vintaro

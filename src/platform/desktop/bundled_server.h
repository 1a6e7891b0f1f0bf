// Runs vintaro-server beside the game, for a player who has not named a server, on a free loopback port.
#pragma once

#include <memory>
#include <string>

#include "platform/desktop/process.h"
#include "platform/server_program.h"

namespace vintaro {

class BundledServer final : public ServerProgram {
public:
    /// Starts nothing yet. `program` is the path of the server program.
    explicit BundledServer(std::string dataFolder, std::string program = DefaultProgram());

    static std::string DefaultProgram();

    void Start() override;
    State Poll() override;
    void Stop() override;
    std::string DataFolder() const override { return dataFolder_; }
    std::uint64_t MinFreeDisk() const override;

    /// Waits until it listens or ends, or for that long: only while the game has no frames to run.
    State Await(int timeoutMs);
    /// The process id of the one started last.
    int Id() const { return process_ ? process_->Id() : 0; }

private:
    std::string dataFolder_;
    std::string program_;
    std::unique_ptr<ChildProcess> process_;
    State state_;
};

}  // namespace vintaro

// The game server that the game runs beside itself on this device, as the game watches it: started, listening at an
// address, or ended, and why it ended before it listened.
#pragma once

#include <cstdint>
#include <string>

#include "base/server_start_failure.h"

namespace vintaro {

class ServerProgram {
public:
    enum class Phase { Starting, Listening, Ended };

    struct State {
        Phase phase = Phase::Ended;
        /// The server's root while it listens.
        std::string address;
        /// For one that ended before it listened.
        ServerStartFailure failure = ServerStartFailure::Unknown;
    };

    virtual ~ServerProgram() = default;

    /// Ends the running one, if any, and starts it again, without waiting. A program that cannot be started at all
    /// is one that has ended.
    virtual void Start() = 0;
    /// Without waiting. An ended one has been waited for, so that no process is left behind.
    virtual State Poll() = 0;
    /// Ends the running one, if any, and waits for it.
    virtual void Stop() = 0;

    /// Where it keeps its data.
    virtual std::string DataFolder() const = 0;
    /// The free disk under its data folder, in bytes, that it needs to start and below which it stores nothing new.
    virtual std::uint64_t MinFreeDisk() const = 0;
};

}  // namespace vintaro

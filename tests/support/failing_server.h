// A server of the game's own that cannot start, for as long as it lives, for tests that show what the player reads.
#pragma once

#include "platform/server_program.h"

namespace vintaro::test {

class FailingServer final : public ServerProgram {
public:
    explicit FailingServer(ServerStartFailure failure) : failure_(failure) {}
    void Start() override { ++starts; }
    State Poll() override { return {.failure = failure_}; }
    void Stop() override {}
    std::string DataFolder() const override { return "/home/ada/.local/share/vintaro/server"; }
    std::uint64_t MinFreeDisk() const override { return std::uint64_t{64} << 20; }

    int starts = 0;

private:
    ServerStartFailure failure_;
};

}  // namespace vintaro::test

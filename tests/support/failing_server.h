// A server of the game's own that cannot start, for as long as it lives, for tests that show what the player reads.
#pragma once

#include "platform/server_program.h"

namespace vintaro::test {

class FailingServer final : public ServerProgram {
public:
    explicit FailingServer(ServerStartFailure failure) : failure_(failure) {}
    void Start() override {}
    State Poll() override { return {.failure = failure_}; }

private:
    ServerStartFailure failure_;
};

}  // namespace vintaro::test

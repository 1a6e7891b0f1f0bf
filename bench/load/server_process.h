// The real vintaro-server in a process of its own, with a fresh data folder and the standard password costs, so that
// its threads and those of the load are apart.
#pragma once

#include <string>

#include <benchmark/benchmark.h>

#include "platform/desktop/process.h"
#include "support/temp_dir.h"

namespace vintaro::test {

class ServerProcess {
public:
    /// Throws when it does not start.
    ServerProcess();

    /// "http://127.0.0.1:PORT".
    const std::string& Address() const { return address_; }
    int Port() const;
    std::string DataFolder() const;
    /// Exists from the start, so that it can be watched.
    std::string OutboxFolder() const;
    /// Of all its threads so far.
    double CpuSeconds() const;
    double ResidentMiB() const;
    /// The most since it started, or since the last `ForgetPeakResident`.
    double PeakResidentMiB() const;
    void ForgetPeakResident() const;

private:
    TempDir folder_;
    ChildProcess program_;
    std::string pid_;
    std::string address_;
};

/// Runs the benchmark against a server of its own, or says why it cannot.
void WithServer(benchmark::State& state, void (*measure)(benchmark::State&, const ServerProcess&));

}  // namespace vintaro::test

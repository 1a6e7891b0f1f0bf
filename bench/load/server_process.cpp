#include "load/server_process.h"

#include <optional>
#include <stdexcept>

#include "base/files.h"
#include "process_figures.h"
#include "support/program_output.h"

namespace vintaro::test {
namespace {

constexpr std::string_view kListening = "listening on ";

/// The data folder with its outbox made, before the server starts.
std::string PrepareData(const TempDir& folder) {
    std::string data = folder.PathOf("data");
    CreateFolder(JoinPath(data, "outbox"));
    return data;
}

}  // namespace

ServerProcess::ServerProcess()
    // Its log, a line for each mail, goes to a file, and the shell tells the server's process id before it becomes
    // the server.
    : program_({"/bin/sh", "-c", R"(echo $$; exec "$@" 2>"$0")", folder_.PathOf("server.log"),
                JoinPath(ProgramFolder(), "vintaro-server"), "--data-dir", PrepareData(folder_), "--port", "0"}) {
    pid_ = program_.ReadLine(kPatienceMs).value_or("");
    const std::string line = program_.ReadLine(kPatienceMs).value_or("");
    if (pid_.empty() || !line.starts_with(kListening)) {
        throw std::runtime_error("The server did not start: " +
                                 TryReadFile(folder_.PathOf("server.log")).value_or("no log"));
    }
    address_ = line.substr(kListening.size());
}

int ServerProcess::Port() const {
    return std::stoi(address_.substr(address_.rfind(':') + 1));
}

std::string ServerProcess::DataFolder() const {
    return folder_.PathOf("data");
}

std::string ServerProcess::OutboxFolder() const {
    return JoinPath(DataFolder(), "outbox");
}

double ServerProcess::CpuSeconds() const {
    return test::CpuSeconds(pid_);
}

double ServerProcess::ResidentMiB() const {
    return test::ResidentMiB(pid_);
}

double ServerProcess::PeakResidentMiB() const {
    return test::PeakResidentMiB(pid_);
}

void ServerProcess::ForgetPeakResident() const {
    test::ForgetPeakResident(pid_);
}

void WithServer(benchmark::State& state, void (*measure)(benchmark::State&, const ServerProcess&)) {
    std::optional<ServerProcess> server;
    try {
        server.emplace();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    measure(state, *server);
}

}  // namespace vintaro::test

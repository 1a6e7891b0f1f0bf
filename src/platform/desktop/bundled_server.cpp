#include "platform/desktop/bundled_server.h"

#include <poll.h>

#include "base/files.h"
#include "base/log.h"

namespace vintaro {
namespace {

constexpr std::string_view kAnnouncement = "listening on ";
/// The game's own server holds one player's data, so it keeps storing until the disk is nearly full, rather than
/// keeping back the room that a server shared by many needs. It starts only with this much free, so that what it
/// starts for it can also store.
constexpr std::uint64_t kOwnMinFreeDisk = std::uint64_t{64} << 20;

}  // namespace

BundledServer::BundledServer(std::string dataFolder, std::string program)
    : dataFolder_(std::move(dataFolder)), program_(std::move(program)) {}

std::string BundledServer::DefaultProgram() {
    return JoinPath(ProgramFolder(), "vintaro-server");
}

void BundledServer::Start() {
    process_.reset();
    state_ = {.phase = Phase::Starting};
    try {
        process_ = std::make_unique<ChildProcess>(std::vector<std::string>{
            program_, "--data-dir", dataFolder_, "--port", "0", "--min-free-disk", std::to_string(kOwnMinFreeDisk)});
    } catch (const std::exception& error) {
        Log::Error("BundledServer: cannot start {}", error.what());
        state_ = {};
    }
}

ServerProgram::State BundledServer::Poll() {
    if (!process_ || state_.phase == Phase::Ended) return state_;
    if (state_.phase == Phase::Starting) {
        if (const std::optional<std::string> line = process_->ReadLine(0); line && line->starts_with(kAnnouncement)) {
            state_ = {.phase = Phase::Listening, .address = line->substr(kAnnouncement.size())};
        }
    }
    if (const std::optional<int> exitCode = process_->ExitCode()) {
        const bool hadListened = state_.phase == Phase::Listening;
        state_ = {.failure = hadListened ? ServerStartFailure::Unknown : StartFailureOfExitCode(*exitCode)};
        Log::Warning("BundledServer: it {} with exit code {}.", hadListened ? "ended" : "did not come up", *exitCode);
    }
    return state_;
}

void BundledServer::Stop() {
    process_.reset();
    state_ = {};
}

std::uint64_t BundledServer::MinFreeDisk() const {
    return kOwnMinFreeDisk;
}

ServerProgram::State BundledServer::Await(int timeoutMs) {
    constexpr int kStepMs = 5;
    for (int waited = 0; Poll().phase == Phase::Starting && waited < timeoutMs; waited += kStepMs) {
        poll(nullptr, 0, kStepMs);
    }
    return state_;
}

}  // namespace vintaro

/*
 * Starts vintaro-server from the program's own folder and learns its address from the first line
 * it prints, since with port 0 that is known only once it listens. A failed start leaves process_
 * empty, which AwaitAddress treats like a server that stays silent or prints something else: it
 * logs the failure and returns kDeadAddress.
 */
#include "app/bundled_server.h"

#include "base/files.h"
#include "base/log.h"

namespace vintaro {
namespace {

constexpr std::string_view kAnnouncement = "listening on ";
constexpr int kStartTimeoutMs = 10'000;
/// No program can listen on port 0.
constexpr std::string_view kDeadAddress = "http://127.0.0.1:0";

}  // namespace

BundledServer::BundledServer(const std::string& dataFolder) {
    try {
        process_ = std::make_unique<ChildProcess>(std::vector<std::string>{JoinPath(ProgramFolder(), "vintaro-server"),
                                                                           "--data-dir", dataFolder, "--port", "0"});
    } catch (const std::exception& error) {
        Log::Error("BundledServer: cannot start {}", error.what());
    }
}

// Meant to be called once, as it reads a line of the server's output.
std::string BundledServer::AwaitAddress() {
    const std::string line = process_ ? process_->ReadLine(kStartTimeoutMs).value_or("") : "";
    if (line.starts_with(kAnnouncement)) return line.substr(kAnnouncement.size());
    Log::Error("BundledServer: it did not come up, so the game stays offline.");
    process_.reset();
    return std::string(kDeadAddress);
}

}  // namespace vintaro

// vintaro-server: the bundled game server as a program.
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include "base/build_info.h"
#include "base/files.h"
#include "base/log.h"
#include "base/server_start_failure.h"
#include "localserver/http/client_address.h"
#include "localserver/local_server.h"
#include "localserver/storage/database.h"

namespace {

using namespace vintaro;

constexpr int kDefaultPort = 8080;
constexpr int kHighestPort = 65535;
constexpr int kBadArgumentExitCode = 2;

/// Called before any thread exists, so that all inherit the mask and only sigwait receives these signals.
sigset_t BlockQuitSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

/// Each connection takes a file, and the usual soft limit of 1024 would be reached long before the server's own.
void RaiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

/// Empty for an entry that can be trusted, else why not.
std::string ProxyEntry(const std::string& entry) {
    try {
        const localserver::TrustedProxies proxies({entry});
        return {};
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
}

/// Kept open while the server runs: its lock keeps a second server off the same data.
constexpr const char* kLockFile = "server.lock";
/// Enough to need a block of its own, so that a full disk shows.
constexpr size_t kProbeBytes = 64 * 1024;

ServerStartFailure FailureOfWriteError(int error) {
    // A file size limit acts as a full disk does.
    return error == ENOSPC || error == EDQUOT || error == EFBIG ? ServerStartFailure::DiskFull
                                                                : ServerStartFailure::FolderNotWritable;
}

/// The error of writing a small file into the folder, or 0 when that works.
int WriteError(const std::string& folder) {
    const std::string probe = JoinPath(folder, ".write-probe");
    const int file = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) return errno;
    const std::string bytes(kProbeBytes, '\0');
    const ssize_t count = write(file, bytes.data(), bytes.size());
    // A short write is one that ran out of room.
    int error = count < 0 ? errno : count < static_cast<ssize_t>(bytes.size()) ? ENOSPC : 0;
    if (error == 0 && fsync(file) != 0) error = errno;
    close(file);
    unlink(probe.c_str());
    return error;
}

ServerStartFailure FailureOf(const std::exception& error, const std::string& folder) {
    if (localserver::IsNewer(error)) return ServerStartFailure::DatabaseNewer;
    if (localserver::IsDamage(error)) return ServerStartFailure::DatabaseDamaged;
    const int writeError = WriteError(folder);
    return writeError != 0 ? FailureOfWriteError(writeError) : ServerStartFailure::Unknown;
}

int Refuse(ServerStartFailure failure, const std::string& why) {
    Log::Error("Server: cannot start: {}", why);
    return ExitCodeOf(failure);
}

/// Its exit code: 0 after a signal to quit, else the reason why it could not start.
int Serve(const LocalServerOptions& options) {
    const sigset_t quitSignals = BlockQuitSignals();
    RaiseOpenFileLimit();

    std::error_code error;
    if (std::filesystem::create_directories(options.dataFolder, error)) {
        std::filesystem::permissions(options.dataFolder, std::filesystem::perms::owner_all, error);
    }
    if (error) return Refuse(FailureOfWriteError(error.value()), options.dataFolder + ": " + error.message());
    const int lock = open(JoinPath(options.dataFolder, kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) return Refuse(FailureOfWriteError(errno), options.dataFolder + ": " + std::strerror(errno));
    if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        return Refuse(ServerStartFailure::FolderInUse, "another server uses " + options.dataFolder);
    }

    if (const std::optional<std::string> why = WantOfRoomToStart(options)) {
        return Refuse(ServerStartFailure::DiskFull, *why);
    }

    std::optional<LocalServer> server;
    try {
        server.emplace(options);
    } catch (const std::exception& failure) {
        return Refuse(FailureOf(failure, options.dataFolder), failure.what());
    }

    // The game reads this line to learn the port.
    std::printf("listening on %s\n", server->Address().c_str());
    std::fflush(stdout);
    Log::Info("Server: data in {}, mail in {}", options.dataFolder, server->OutboxFolder());

    int received = 0;
    sigwait(&quitSignals, &received);
    return EXIT_SUCCESS;
}

int Run(int argc, char** argv) {
    LocalServerOptions options{.dataFolder = JoinPath(DefaultDataFolder(), "server"), .port = kDefaultPort};

    CLI::App app("The game server that comes with Vintaro.", "vintaro-server");
    app.set_version_flag("--version", "vintaro-server " + BuildInfo::BuildLabel());
    app.add_option("--data-dir", options.dataFolder, "Folder for the database, the mail outbox and hosted lists")
        ->capture_default_str();
    app.add_option("--host", options.host, "Address to listen on")->capture_default_str();
    app.add_option("--port", options.port, "Port to listen on; 0 picks a free one")
        ->check(CLI::Range(0, kHighestPort))
        ->capture_default_str();
    app.add_option("--trusted-proxy", options.trustedProxies,
                   "A proxy, or a network of them, whose X-Forwarded-For header names the client that the limits "
                   "count by; may be repeated. Requests from elsewhere count by their own address")
        ->type_name("ADDRESS[/BITS]")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->check(ProxyEntry);
    app.add_option("--public-url", options.publicUrl,
                   "Where players reach the server, such as https://vintaro.example.org behind a proxy, which the "
                   "links of reset mails and the share page name; the server's own address when not given")
        ->type_name("URL")
        ->check(PublicUrlProblem);
    app.add_option("--min-free-disk", options.minFreeDisk,
                   "Free disk below which the server stores nothing new, such as 512M or 2G")
        ->transform(CLI::AsSizeValue(false))
        ->default_str("512M");
    std::uint64_t maxStorage = 0;
    const CLI::Option* maxStorageOption =
        app.add_option("--max-storage", maxStorage,
                       "Size of the data folder past which the server stores nothing new, such as 10G; unbounded when "
                       "not given")
            ->transform(CLI::AsSizeValue(false));
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& helpOrVersion) {
        return app.exit(helpOrVersion);
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "vintaro-server: %s\n", error.what());
        return kBadArgumentExitCode;
    }
    if (maxStorageOption->count() > 0) options.maxStorage = maxStorage;

    return Serve(options);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        Log::Error("Server: cannot start: {}", error.what());
        return EXIT_FAILURE;
    }
}

// vintaro-server: the bundled game server as a program.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include <CLI/CLI.hpp>
#include <sys/resource.h>

#include "base/build_info.h"
#include "base/files.h"
#include "base/log.h"
#include "localserver/http/client_address.h"
#include "localserver/local_server.h"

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

void Serve(const LocalServerOptions& options) {
    const sigset_t quitSignals = BlockQuitSignals();
    RaiseOpenFileLimit();
    const LocalServer server(options);

    // The game reads this line to learn the port.
    std::printf("listening on %s\n", server.Address().c_str());
    std::fflush(stdout);
    Log::Info("Server: data in {}, mail in {}", options.dataFolder, server.OutboxFolder());

    int received = 0;
    sigwait(&quitSignals, &received);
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

    Serve(options);
    return EXIT_SUCCESS;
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

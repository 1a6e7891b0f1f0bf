// vintaro: reads the command line, opens the window and runs the frame loop.
#include <csignal>
#include <cstdio>
#include <filesystem>

#include <CLI/CLI.hpp>

#include "base/build_info.h"
#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "platform/desktop/bundled_server.h"
#include "platform/desktop/desktop_platform.h"
#include "platform/desktop/single_instance.h"
#include "server/halden_api_config.h"
#include "shell/app.h"

namespace {

using namespace vintaro;

constexpr int kBadArgumentExitCode = 2;

// The default folders hold unless an option replaces them while the command line is parsed.
struct Arguments {
    DesktopOptions desktop{.dataFolder = DefaultDataFolder(), .cacheFolder = DefaultCacheFolder()};
    std::string serverUrl;
};

PixelSize ParseWindowSize(const std::string& text) {
    constexpr int kShortest = 270;
    constexpr int kLongest = 8192;
    const std::vector<std::string> sides = Split(text, "x");
    // A side that is no number becomes 0 and fails the range check. "540" alone would pass as 540
    // by 540, since front and back are then the same, so the number of sides is checked too.
    const PixelSize size{ParseInt(sides.front()).value_or(0), ParseInt(sides.back()).value_or(0)};
    if (sides.size() != 2 || std::min(size.width, size.height) < kShortest ||
        std::max(size.width, size.height) > kLongest) {
        throw CLI::ValidationError("--size", fmt::format("expected WxH, each from {} to {}", kShortest, kLongest));
    }
    return size;
}

// The handlers run during parse, after this function has returned. They may therefore refer to
// `arguments`, which belongs to Run, but not to a local of this function.
void Describe(CLI::App& commandLine, Arguments& arguments) {
    const auto setDataFolder = [&](const std::string& folder) {
        if (folder.empty()) throw CLI::ValidationError("--data-dir", "expected a folder");
        // Made absolute and canonical, so that different spellings of one folder reach
        // SingleInstance as the same path. The folder need not exist yet.
        arguments.desktop.dataFolder = std::filesystem::weakly_canonical(std::filesystem::absolute(folder));
        // A chosen data folder takes the cache along; otherwise the cache stays in its own default
        // folder.
        arguments.desktop.cacheFolder = JoinPath(arguments.desktop.dataFolder, "cache");
    };
    const auto setServer = [&](const std::string& url) {
        if (!IsWebUrl(url)) throw CLI::ValidationError("--server", "expected an http or https address");
        arguments.serverUrl = url;
    };
    const auto setSize = [&](const std::string& text) { arguments.desktop.windowSize = ParseWindowSize(text); };

    commandLine.set_version_flag("--version", "vintaro " + BuildInfo::BuildLabel());
    commandLine.add_option_function<std::string>("--data-dir", setDataFolder, "Folder for all that the game stores")
        ->type_name("DIR");
    commandLine.add_option_function<std::string>("--server", setServer, "Game server to use, not the bundled one")
        ->type_name("URL");
    commandLine.add_option_function<std::string>("--size", setSize, "Window size, such as 540x960")->type_name("WxH");
    commandLine.add_option("LINK", arguments.desktop.launchLink, "A shared game, game list or invite to open");
}

int Play(const Arguments& arguments) {
    SingleInstance instance(arguments.desktop.dataFolder);
    // A second start on the same data folder passes its link to the running game and ends as a
    // success. If that fails it must not go on beside the other one, so the throw below ends it
    // through main with a failure code.
    if (!instance.IsFirst() && instance.HandOver(arguments.desktop.launchLink)) {
        Log::Info("Vintaro is already running with this data folder, and has taken over.");
        return EXIT_SUCCESS;
    }
    if (!instance.IsFirst()) throw std::runtime_error("The running game is not reachable");

    // The server comes up while the window opens. Should it not, the game starts offline and tries again.
    constexpr int kStartPatienceMs = 10'000;
    // Declared before the app, which gets a pointer to it: locals are destroyed in reverse order,
    // so the server outlives the app.
    std::optional<BundledServer> server;
    // The bundled server runs only if neither the command line nor the resources name one. In the
    // latter case serverUrl stays empty when it reaches the app.
    if (arguments.serverUrl.empty() && !HaldenAPIConfig::LoadFromResources().baseUrl) {
        server.emplace(JoinPath(arguments.desktop.dataFolder, "server"));
        server->Start();
    }
    DesktopPlatform platform(arguments.desktop, instance);

    const std::string serverUrl = server ? server->Await(kStartPatienceMs).address : arguments.serverUrl;
    App app(platform, AppOptions{.serverUrl = serverUrl, .bundledServer = server ? &*server : nullptr});
    while (!platform.QuitRequested()) platform.WaitForNextFrame(app.Frame());
    return EXIT_SUCCESS;
}

int Run(int argc, char** argv) {
    Arguments arguments;
    CLI::App commandLine("Vintaro, a number-puzzle game.", "vintaro");
    Describe(commandLine, arguments);
    try {
        commandLine.parse(argc, argv);
    } catch (const CLI::Success& helpOrVersion) {
        return commandLine.exit(helpOrVersion);
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "vintaro: %s\n", error.what());
        return kBadArgumentExitCode;
    }
    return Play(arguments);
}

}  // namespace

int main(int argc, char** argv) {
    // Writing to a socket or pipe whose other end has closed would otherwise kill the process; now
    // the write fails with an error that the caller can handle.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        Log::Error("Cannot run: {}", error.what());
        return EXIT_FAILURE;
    }
}

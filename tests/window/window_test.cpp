// The real program in a real window: an X server without a display, and mouse clicks that go through it.
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>

#include <gtest/gtest.h>
#include <poll.h>

#include "base/app_constants.h"
#include "base/clock.h"
#include "base/files.h"
#include "base/numeric.h"
#include "base/text.h"
#include "exchange/game_record_io.h"
#include "platform/desktop/process.h"
#include "platform/device.h"
#include "platform/preferences.h"
#include "server/agreement_services.h"
#include "support/game_driver.h"
#include "support/program_output.h"
#include "support/temp_dir.h"

namespace vintaro::test {
namespace {

/// The window is as large as the X server's screen, so that both have the same coordinates.
const std::string kWindowSize = fmt::format("{}x{}", kPortrait.width, kPortrait.height);

/// How long the log may stay silent before the clicks are made again.
constexpr int kMsPerAttempt = 2000;

/// The arguments that make xdotool click at a point of the game's screen.
std::string ClickAt(Vec2 point) {
    const Vec2 screen = Device::ScreenSize();
    return fmt::format(" mousemove {} {} click 1", RoundToInt(point.x / screen.x * kPortrait.width),
                       RoundToInt((1 - point.y / screen.y) * kPortrait.height));
}

/// The game, on an X server of its own.
class GameWindow {
public:
    /// Only the X server, ready for `Start`.
    GameWindow() = default;
    explicit GameWindow(const std::vector<std::string>& arguments) { Start(arguments); }

    void Start(const std::vector<std::string>& arguments) { game_.emplace(CommandFor(arguments)); }
    bool Logs(std::string_view part, int patienceMs) { return AwaitLogLine(*game_, part, patienceMs); }
    int GameId() const { return game_->Id(); }

    /// A click can come too early or, on a busy machine, outlast what counts as one, so xdotool's actions are made
    /// again as a player would. `hasWorked` takes its time to look.
    bool RepeatUntil(const std::string& actions, const std::function<bool()>& hasWorked) const {
        const SystemClock clock;
        const double deadline = clock.MonotonicSeconds() + kPatienceMs / 1000.0;
        while (clock.MonotonicSeconds() < deadline) {
            if (std::system(fmt::format("{} xdotool {}", display_, actions).c_str()) != 0) return false;
            if (hasWorked()) return true;
        }
        return false;
    }

private:
    std::vector<std::string> CommandFor(const std::vector<std::string>& arguments) const {
        // The shell only joins the log to the output.
        std::vector<std::string> command{"/bin/sh", "-c", R"(exec env "$@" 2>&1)", "sh"};
        command.insert(command.end(), {display_, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
        command.insert(command.end(), {JoinPath(ProgramFolder(), "vintaro"), "--size", kWindowSize});
        command.insert(command.end(), arguments.begin(), arguments.end());
        return command;
    }

    ChildProcess xServer_{{"/usr/bin/Xvfb", "-noreset", "-displayfd", "1", "-screen", "0", kWindowSize + "x24"}};
    std::string display_ = "DISPLAY=:" + xServer_.ReadLine(kPatienceMs).value();
    std::optional<ChildProcess> game_;
};

constexpr std::string_view kPuzzle = R"({"t":[[4,5,11]],"s":[[4,2,3],[4,3,4]]})";

std::string LinkToPuzzle() {
    const ShareOptions asLink{GameShareFormat::Base64Url, ApplicationSettings::GameWebGlShareBaseUrl()};
    return GameRecordIo::Serialize(Game::FromJson(kPuzzle), GameSaveKind::TaskOnly, {}, {}, asLink);
}

/// A rehearsal that plays the puzzle takes the installation past its first start, and tells where the cells and keys
/// are: these clicks win it.
std::string WinningClicks(GameDriver& rehearsal) {
    const auto key = [&](std::string_view purpose) { return ClickAt(rehearsal.PointOfKey(purpose)); };
    return ClickAt(rehearsal.PointOfCell({4, 4})) + key("7") + key("OK") + ClickAt(rehearsal.PointOfCell({4, 5})) +
           key("1") + key("1") + key("OK");
}

TEST(Window, AGameFromALinkIsWonWithTheMouse) {
    GameDriver rehearsal = GameDriver::Playing(kPuzzle);
    const std::string clicks = WinningClicks(rehearsal);
    const std::string link = LinkToPuzzle();
    rehearsal.Quit();

    GameWindow window({"--data-dir", rehearsal.platform.DataFolder(), "--server", rehearsal.server->Url(), link});
    ASSERT_TRUE(window.Logs("<state:InGame", kPatienceMs));

    EXPECT_TRUE(window.RepeatUntil(clicks, [&] { return window.Logs("<state:OuterGame", kMsPerAttempt); }));
}

// A second start that meets a game on its way out waits for it to be gone, and opens its link itself.
TEST(Window, ALinkSentWhileTheGameQuitsOpensInTheStartThatSentIt) {
    for (const bool byWindow : {false, true}) {
        SCOPED_TRACE(byWindow ? "the window is closed while the link waits" : "the link comes during the curtain");
        GameDriver rehearsal = GameDriver::Playing(kPuzzle);
        const std::string win = WinningClicks(rehearsal);
        std::string quit;
        for (const char* control : {"PortraitMenuToggle", "UpperMenuController/MenuButton", "B_Quit"}) {
            rehearsal.WaitUntilShown(control);
            const Vec2 point = rehearsal.PointOn(control);
            rehearsal.TapAt(point);
            quit += ClickAt(point);
        }
        const std::string link = LinkToPuzzle();
        rehearsal.Quit();

        const std::vector<std::string> arguments{"--data-dir", rehearsal.platform.DataFolder(), "--server",
                                                 rehearsal.server->Url()};
        GameWindow leaving(arguments);
        GameWindow next;
        ASSERT_TRUE(leaving.Logs("<state:InGame", kPatienceMs));
        std::vector<std::string> withLink = arguments;
        withLink.push_back(link);
        if (byWindow) {
            // Held still, the game takes no link before it hears that its window was closed.
            kill(leaving.GameId(), SIGSTOP);
            next.Start(withLink);
            ASSERT_TRUE(next.Logs("the link is offered to the running game", kPatienceMs));
            kill(leaving.GameId(), SIGTERM);
            kill(leaving.GameId(), SIGCONT);
        } else {
            ASSERT_TRUE(
                leaving.RepeatUntil(quit, [&] { return leaving.Logs("Quit: the game is ending", kMsPerAttempt); }));
            next.Start(withLink);
        }

        ASSERT_TRUE(next.Logs("<state:InGame", kPatienceMs));
        EXPECT_TRUE(next.RepeatUntil(win, [&] { return next.Logs("<state:OuterGame", kMsPerAttempt); }));
    }
}

TEST(Window, AFirstStartReachesTheTutorialOnTheBundledServer) {
    // The rehearsal taps twice, because a repeated click may land on the next screen and must do nothing there.
    GameDriver rehearsal;
    rehearsal.Start();
    const auto rehearse = [&](const char* control) {
        rehearsal.WaitUntilShown(control);
        const Vec2 point = rehearsal.PointOn(control);
        rehearsal.TapAt(point);
        rehearsal.TapAt(point);
        return ClickAt(point);
    };
    const std::string chooseLanguage = rehearse("Lang_English");
    const std::string agree = rehearse("device_agreement_agree");
    const std::string startTyping = rehearse("AnonymousNameInput");
    const std::string giveName = startTyping + " key ctrl+a key a key d key a" + rehearse("ConfirmAnonymousName");
    rehearsal.Quit();

    const TempDir data;
    const auto isStored = [&](std::string_view key) {
        constexpr int kPollMs = 250;
        poll(nullptr, 0, kPollMs);
        return Preferences(data.PathOf("prefs.json")).HasKey(key);
    };
    GameWindow window({"--data-dir", data.Path()});
    ASSERT_TRUE(window.Logs("Startup: load/sync finished.", kPatienceMs));
    ASSERT_TRUE(window.RepeatUntil(chooseLanguage, [&] { return isStored("DEVICE_LANGUAGE_SELECTED"); }));
    ASSERT_TRUE(window.RepeatUntil(agree, [&] { return isStored(DeviceAgreementService::AcceptedVersionKey); }));

    // Only a name that the server has registered leads on.
    EXPECT_TRUE(window.RepeatUntil(giveName, [&] { return window.Logs("gameMode:Tutorial", kMsPerAttempt); }));
}

}  // namespace
}  // namespace vintaro::test

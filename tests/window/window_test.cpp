// The real program in a real window: an X server without a display, and mouse clicks that go through it.
#include <cstdlib>

#include <gtest/gtest.h>

#include "base/app_constants.h"
#include "base/files.h"
#include "base/numeric.h"
#include "base/text.h"
#include "exchange/game_record_io.h"
#include "platform/desktop/process.h"
#include "platform/device.h"
#include "support/game_driver.h"
#include "support/program_output.h"

namespace vintaro::test {
namespace {

/// The window is as large as the X server's screen, so that both have the same coordinates.
const std::string kWindowSize = fmt::format("{}x{}", kPortrait.width, kPortrait.height);

/// The arguments that make xdotool click at a point of the game's screen.
std::string ClickAt(Vec2 point) {
    const Vec2 screen = Device::ScreenSize();
    return fmt::format(" mousemove {} {} click 1", RoundToInt(point.x / screen.x * kPortrait.width),
                       RoundToInt((1 - point.y / screen.y) * kPortrait.height));
}

TEST(Window, AGameFromALinkIsWonWithTheMouse) {
    const std::string puzzle = R"({"t":[[4,5,11]],"s":[[4,2,3],[4,3,4]]})";

    // A rehearsal takes the installation past its first start, and tells where the cells and keys are.
    GameDriver rehearsal = GameDriver::Playing(puzzle);
    const ShareOptions asLink{GameShareFormat::Base64Url, ApplicationSettings::GameWebGlShareBaseUrl()};
    const std::string link = GameRecordIo::Serialize(Game::FromJson(puzzle), GameSaveKind::TaskOnly, {}, {}, asLink);
    const auto key = [&](std::string_view purpose) { return ClickAt(rehearsal.PointOfKey(purpose)); };
    const std::string clicks = ClickAt(rehearsal.PointOfCell({4, 4})) + key("7") + key("OK") +
                               ClickAt(rehearsal.PointOfCell({4, 5})) + key("1") + key("1") + key("OK");
    rehearsal.Quit();

    ChildProcess xServer({"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", kWindowSize + "x24"});
    const std::string display = "DISPLAY=:" + xServer.ReadLine(kPatienceMs).value();
    // The shell only joins the log to the output.
    ChildProcess game({"/bin/sh", "-c", R"(exec env "$@" 2>&1)", "sh", display, "SDL_VIDEODRIVER=x11",
                       "SDL_AUDIODRIVER=dummy", JoinPath(ProgramFolder(), "vintaro"), "--size", kWindowSize,
                       "--data-dir", rehearsal.platform.DataFolder(), "--server", rehearsal.server->Url(), link});

    ASSERT_TRUE(AwaitLogLine(game, "<state:InGame"));

    // On a busy machine a click can outlast what counts as one, so the moves are made again as a player would.
    constexpr int kAttempts = 5;
    constexpr int kMsPerAttempt = 6000;
    bool isWon = false;
    for (int attempt = 0; attempt < kAttempts && !isWon; ++attempt) {
        ASSERT_EQ(std::system(fmt::format("{} xdotool sleep 0.5 {}", display, clicks).c_str()), 0);
        isWon = AwaitLogLine(game, "<state:OuterGame", kMsPerAttempt);
    }
    EXPECT_TRUE(isWon);
}

}  // namespace
}  // namespace vintaro::test

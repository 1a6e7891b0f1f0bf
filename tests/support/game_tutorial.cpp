/*
 * Plays a lesson by reading what its session waits for: a value is worked out from the board and
 * typed, and otherwise the page is turned. The session must be active when PlayFirstLesson is
 * called, or it returns at once without calling onPage.
 */
#include "support/game_tutorial.h"

#include "tutorial/tutorial_session_controller.h"

namespace vintaro::test {
namespace {

/// Worked out as the player would: from a line with two numbers in it.
int ImpliedValue(const HexaScript& cell) {
    // The first associated line that yields a value decides; lines that yield none are passed
    // over.
    for (const HexaPair& pair : cell.Pairs()) {
        if (!pair.IsAssociated()) continue;
        if (const std::optional<int> value = pair.GetAssociatedValue()) return *value;
    }
    throw DriverError("No line gives the value that the lesson asks for");
}

}  // namespace

void StartTutorial(GameDriver& game) {
    game.Dispatcher().StartNewGame({.mode = GameModeType::Tutorial, .tutorialName = "START"});
    game.RunFor(0.2);
}

void PlayFirstLesson(GameDriver& game, const std::function<void()>& onPage) {
    constexpr int kMostPages = 50;
    const TutorialSessionController& session = game.Dispatcher().TutorialSession();
    for (int page = 0; session.IsActive(); ++page) {
        // Fifty pages may be played; a session still active after them throws instead of looping
        // for ever.
        if (page == kMostPages) throw DriverError("The lesson does not end");
        onPage();
        if (const std::optional<CellIndex> asked = session.TryGetRecValTarget()) {
            game.TypeKeys(std::to_string(ImpliedValue(game.Cell(*asked))));
            game.TapKey("OK");
        } else {
            game.Tap("ForwardsButton");
        }
    }
}

}  // namespace vintaro::test

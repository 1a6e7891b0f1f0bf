/*
 * Answers three questions about a new game from its request: the session mode, the puzzle, and
 * what to do with cells that came along. The functions keep no state of their own, but ChooseGame
 * reads the player's stored settings and may correct and save them. A failed generation ends here:
 * Generate tries twice and then falls back to an empty board.
 */
#include "play/game_setup.h"

#include "base/log.h"
#include "base/runtime.h"
#include "board/generator/game_source.h"
#include "settings/game_settings.h"
#include "settings/user_conf.h"

namespace vintaro::GameSetup {

namespace {

// Turns only GameGenerationError into an empty result; other exceptions pass through to the
// caller.
std::optional<Game> TryGenerate(const GameRequest& request) {
    try {
        return GameSource::CreateGameByLevel(request, Runtime::Current().Rng());
    } catch (const GameGenerationError& error) {
        Log::Error("GameController: {}", error.what());
        return std::nullopt;
    }
}

BoardSettings WithDefaultRanges(BoardSettings settings) {
    const BoardSettings defaults;
    settings.MinSourceValue = defaults.MinSourceValue;
    settings.MaxSourceValue = defaults.MaxSourceValue;
    settings.MinTargetValue = defaults.MinTargetValue;
    settings.MaxTargetValue = defaults.MaxTargetValue;
    return settings;
}

Game Generate(GameLogicKind kind, const NumberSystem& numbers, const GameSettings& settings) {
    GameRequest request{.kind = kind, .level = settings.CurrentGameLevel, .numbers = numbers, .settings = settings};
    if (std::optional<Game> game = TryGenerate(request)) return *game;

    // The player must still get as far as the settings screen to put the ranges right.
    request.settings = WithDefaultRanges(request.settings);
    // The second try keeps kind, level and numbers and swaps only the four value limits, in the
    // request alone, so the player's own settings stay as they are.
    return TryGenerate(request).value_or(Game::Blank(kind, numbers));
}

}  // namespace

FieldSessionMode ResolveInitFieldSessionMode(const NewGameRequest& request) {
    if (request.mode == GameModeType::Dorivovada) return FieldSessionMode::Edit;
    if (!request.tutorialName.empty()) return FieldSessionMode::OwnPlay;
    // A competition's preset has to be caught here, since the last line would make it OwnPlay. A
    // GameList series falls through to that line.
    if (request.series != nullptr && request.series->SeriesKind() == GameSeries::Kind::Competition) {
        return FieldSessionMode::CompetitionPlay;
    }
    return request.presetGame ? FieldSessionMode::OwnPlay : FieldSessionMode::GeneratedPlay;
}

Game ChooseGame(const NewGameRequest& request) {
    // A preset wins over tutorial and editor, and returns before the stored settings are touched.
    if (request.presetGame) {
        Game game = *request.presetGame;
        game.n = NumberSet::SanitizeCodeForLogic(game.n, game.LogicKind());
        return game;
    }

    UserConf& user = UserConf::Instance();
    GameSettings& settings = user.MyGameSettings;
    // Must run before the codes below are read, or the number system would be built from the
    // uncorrected representation.
    if (settings.CoerceNumberRepresentationForSignMode()) user.SaveGameSettings();

    const bool isTutorial = !request.tutorialName.empty();
    const GameLogicKind kind = isTutorial ? GameLogicKind::Hex : settings.PickGeneratedLogic();
    const NumberSystem numbers =
        NumberSystem::FromCodes(kind, settings.NumberSetCodeForLogic(kind), settings.NumberRepresentationCode());
    if (isTutorial || request.mode == GameModeType::Dorivovada) return Game::Blank(kind, numbers);
    return Generate(kind, numbers, settings);
}

// The order of the tests decides. A Vozerirov preset with both state and solution gives
// ShowSolutionReadOnly if requestShowSolution is set, otherwise ApplyState. With a solution but no
// state, a preset shows the solution, while a generated puzzle gives None.
ReceivedBoardAction ResolveReceivedBoardAction(GameModeType mode, const Game& game, bool receivedPreset,
                                               bool requestShowSolution) {
    const bool playerHasSolution = mode == GameModeType::Vozerirov && game.HasSolution();
    if (playerHasSolution && requestShowSolution) return ReceivedBoardAction::ShowSolutionReadOnly;
    if (game.HasState()) return ReceivedBoardAction::ApplyState;
    if (playerHasSolution && receivedPreset) return ReceivedBoardAction::ShowSolutionReadOnly;
    if (mode == GameModeType::Dorivovada && game.HasSolution()) return ReceivedBoardAction::ApplySolutionEditable;
    return ReceivedBoardAction::None;
}

}  // namespace vintaro::GameSetup

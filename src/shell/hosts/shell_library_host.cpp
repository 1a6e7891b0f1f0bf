/*
 * Gives the library its way to the board, the audio and the dispatcher, and stands as the series
 * of the games in list play. The panel is built when it is first needed, so the other methods must
 * cope with there being none. Games go out as requests, which wait for the play screen, and solved
 * ones come back to list play through HandleSolve.
 */
#include "shell/hosts/shell_library_host.h"

#include <utility>

#include "library/panel/user_games_tree_panel_controller.h"
#include "play/game_audio_controller.h"
#include "play/game_controller_script.h"
#include "scene/scene_object.h"
#include "shell/dispatcher_script.h"

namespace vintaro {

UserGamesTreePanelController& ShellLibraryHost::EnsureUserGamesPanel() {
    if (panel_ == nullptr) {
        panel_ =
            &dispatcher_.Object().AddChild("UserGamesTreePanel", Active::No).Add<UserGamesTreePanelController>(*this);
    }
    return *panel_;
}

bool ShellLibraryHost::IsPanelOpen() const {
    // Asking does not build the panel; one that was never needed counts as closed.
    return panel_ != nullptr && panel_->IsPanelOpen();
}

void ShellLibraryHost::ClosePanel() {
    if (IsPanelOpen()) panel_->ClosePanel();
}

GameModeType ShellLibraryHost::GameMode() const {
    return dispatcher_.GameMode();
}

GameLogic* ShellLibraryHost::BoardLogic() {
    // Half-typed text is no part of what gets stored.
    dispatcher_.GameController().CancelTyping();
    return &dispatcher_.GameController().MyGameLogic();
}

void ShellLibraryHost::StartPlayerGame(Game preset, OpenGameAs openAs) {
    // List play must be active before its first game is requested. Otherwise the game goes out
    // without a series, and GameFlow ends whichever was running.
    dispatcher_.RequestNewGame({
        .presetGame = std::move(preset),
        .enterShowSolutionMode = openAs == OpenGameAs::SolutionView,
        .series = listPlay_.IsActive() ? static_cast<GameSeries*>(this) : nullptr,
    });
}

void ShellLibraryHost::ClearCompetition() {
    GameSeries* series = dispatcher_.ActiveSeries();
    // The kind is checked because the active series may be list play, which must go on.
    if (series != nullptr && series->SeriesKind() == Kind::Competition) series->Clear();
}

void ShellLibraryHost::DismissEndOfGameUi() {
    dispatcher_.DismissEndOfGameUi();
}

void ShellLibraryHost::RefreshListStatus() {
    dispatcher_.Events().ListStatusChanged.Fire();
}

double ShellLibraryHost::VictoryFanfareSeconds() const {
    return dispatcher_.Audio().VictoryFanfareDurationSeconds();
}

void ShellLibraryHost::StopSfx() {
    dispatcher_.Audio().StopSfx();
}

void ShellLibraryHost::HandleSolve(const Game& game, int /*complexity*/) {
    dispatcher_.StartRoutine(listPlay_.HandleSolveRoutine(game));
}

}  // namespace vintaro

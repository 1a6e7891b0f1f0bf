// Setting a game up, changing it from outside, and finishing it. The player's input is in game_controller_input.cpp.
#include "play/game_controller_script.h"

#include <utility>

#include "base/text.h"
#include "board/rules/game_app.h"
#include "board/rules/score_award.h"
#include "play/end_of_game/end_of_game_overlay_controller.h"
#include "play/field/play_field_view.h"
#include "play/game_audio_controller.h"
#include "play/game_setup.h"
#include "play/play_host.h"
#include "scene/scene_object.h"
#include "server/game_archive_client.h"
#include "server/player_score.h"
#include "settings/field_background_config.h"

namespace vintaro {

// History, rules and event machine are built on the script inside playField_, so that field has to
// stay declared before them: the class declaration sets the order of construction, not this list.
// The object needs a parent, which is dereferenced for the end-of-game display.
GameControllerScript::GameControllerScript(SceneObject& object, PlayHost& host, GameAudioController& audio)
    : Component(object),
      host_(host),
      audio_(audio),
      backdrop_(object),
      playField_(object.AddChild("PlayField")),
      choiceField_(object.AddChild("ChoiceField")),
      history_(playField_.Script()),
      gameLogic_(playField_.Script(), history_, *this),
      userEventMachine_(playField_.Script(), history_, *this),
      endOfGame_(playField_, audio, *object.Parent(), [this] { OnNewGameFromEndOfGame(); }) {}

void GameControllerScript::Init(const NewGameRequest& request) {
    StopEndOfGameSequence();
    // Done while the old cells still exist, since playField_.Init below replaces those that the
    // focus refers to.
    userEventMachine_.ClearPlayFieldFocus();

    Game game = GameSetup::ChooseGame(request);
    GameApp::SetCurrent(game.LogicKind());
    playField_.Init(game.LogicKind());
    backdrop_.Layout();
    ApplyFieldSessionColors(GameSetup::ResolveInitFieldSessionMode(request));

    // The game is moved away here, so its kind is read above, and later steps get at it through
    // gameLogic_.
    gameLogic_.SetGame(std::move(game));
    PlaceReceivedBoard(request);
    // Comes after the received board is placed, so that the history begins from that board.
    history_.Init();

    if (request.tutorialName.empty()) {
        userEventMachine_.Init(gameLogic_.GetFirstFocus());
    } else {
        // No first focus is chosen for a tutorial; the board is blanked instead.
        PrepareBoardForTutorial();
    }
    // Last, so that listeners find the board, the history and the focus of the new game in place.
    GameChanged.Fire();
}

// Fills the new board with what the request brought along. The chosen action has to match the
// game: ApplyState needs game.st and ApplySolutionEditable needs game.sol, as both are
// dereferenced here.
void GameControllerScript::PlaceReceivedBoard(const NewGameRequest& request) {
    const Game& game = gameLogic_.CurrentGame();
    const bool receivedPreset = request.presetGame.has_value();
    switch (GameSetup::ResolveReceivedBoardAction(request.mode, game, receivedPreset, request.enterShowSolutionMode)) {
        case ReceivedBoardAction::ApplyState:
            gameLogic_.ApplyStateCellsToPlayField(*game.st);
            break;
        case ReceivedBoardAction::ApplySolutionEditable:
            gameLogic_.ApplySolutionCellsToPlayField(*game.sol);
            break;
        case ReceivedBoardAction::ShowSolutionReadOnly:
            gameLogic_.EnterShowSolutionMode();
            break;
        case ReceivedBoardAction::None:
            break;
    }
}

// The script enables the cells that it needs.
void GameControllerScript::PrepareBoardForTutorial() {
    // Has to follow playField_.Init, which makes the lens visible again for each game.
    playField_.SetFocusLensVisible(false);
    for (HexaScript& cell : playField_.Script().Cells()) {
        cell.SetText({});
        cell.MyState = HexaState::Disabled;
    }
}

void GameControllerScript::ApplyFieldSessionColors(FieldSessionMode mode) {
    // Kept beyond the colours: OnGameWon asks it whether the win earns points.
    sessionMode_ = mode;
    backdrop_.SetColor(FieldBackgroundConfig::GetPlayFieldColor(mode));
    playField_.SetBackgroundColor(FieldBackgroundConfig::GetPlayFieldColor(mode));
    choiceField_.SetBackgroundColor(FieldBackgroundConfig::GetChoiceFieldColor(mode));
}

bool GameControllerScript::ApplyRepresentation(std::string_view code) {
    // Typing goes first, so that the rules do not judge the new code against a half-typed value.
    CancelTyping();
    return AfterNumbersChange(gameLogic_.ApplyRepresentation(code));
}

bool GameControllerScript::ApplyAllowedNumbers(std::string_view code) {
    CancelTyping();
    return AfterNumbersChange(gameLogic_.ApplyAllowedNumbers(code));
}

// Leaves typing alone, unlike the two methods above, but shares their follow-up when the code is
// accepted.
bool GameControllerScript::ForceTutorialRepresentation(std::string_view code) {
    return AfterNumbersChange(gameLogic_.ForceRepresentation(code));
}

bool GameControllerScript::AfterNumbersChange(bool accepted) {
    if (!accepted) return false;
    // The key pad is rebuilt before the events, so that listeners meet keys that fit the new
    // numbers. A refused code changes no key and fires nothing.
    RefreshChoiceFieldFromSettings();
    NumbersChanged.Fire();
    TargetsChanged.Fire();
    return true;
}

void GameControllerScript::EnterShowSolutionMode() {
    // Unconfirmed text is withdrawn before the solution is written to the board.
    CancelTyping();
    endOfGame_.Stop();
    gameLogic_.EnterShowSolutionMode();
}

void GameControllerScript::RefreshChoiceFieldFromSettings() {
    // The keys depend on the kind of board, the game mode and the rules, so this has to run again
    // after a change to one of them.
    choiceField_.Rebuild(playField_.Script().Kind(), GameMode(), gameLogic_);
}

void GameControllerScript::RefreshPlayFieldFromSettings() {
    // The rules would take half-typed text for a value.
    if (!IsFrozen()) CancelTyping();
    gameLogic_.ReapplyPlayFieldPresentation();
    TargetsChanged.Fire();
}

void GameControllerScript::ApplyTutorialMode(std::string_view mode) {
    const bool edits = EqualsIgnoreCase(mode, "edit");
    // Comes before the key pad is rebuilt, which reads the mode back from the host. InGame also
    // lifts a game that was over, since IsGameOver looks at the main state.
    host_.SetMainStateGameMode(MainStateType::InGame, edits ? GameModeType::Dorivovada : GameModeType::Vozerirov);
    ApplyFieldSessionColors(edits ? FieldSessionMode::Edit : FieldSessionMode::OwnPlay);
    RefreshChoiceFieldFromSettings();
    GameChanged.Fire();
}

void GameControllerScript::SetPlayFieldUserGesturesAllowed(bool allowed) {
    playField_.View().SetAllowUserGestures(allowed);
}

void GameControllerScript::OnGameWon(const GameWin& win) {
    // Fetched before the state changes, so that the display and HandleSolve below work with the
    // same series.
    GameSeries* series = host_.ActiveSeries();
    // From here on IsGameOver is true, and gestures, clicks and automatic confirmation are
    // ignored. The game mode stays as it was.
    host_.SetMainStateGameMode(MainStateType::OuterGame, GameMode());
    endOfGame_.ShowWin(win, series);

    const Game& game = gameLogic_.CurrentGame();
    // Points depend on the kind of session; the upload that follows does not.
    if (ScoreAward::ShouldAwardPoints(sessionMode_)) PlayerScore::AwardPoints(win.points);
    GameArchiveClient::UploadSolvedGame(game, win.path.complexity);
    // Last, as it may ask for the next game at once.
    if (series != nullptr) series->HandleSolve(game, win.path.complexity);
}

void GameControllerScript::OnNewGameFromEndOfGame() {
    StopEndOfGameSequence();
    host_.SetMainStateGameMode(MainStateType::NewGame, GameMode());
}

void GameControllerScript::StopEndOfGameSequence() {
    audio_.StopSfx();
    endOfGame_.Stop();
    // Fired after sound and display have stopped, so that listeners find the sequence ended. Init
    // comes through here as well, even when no game has been won.
    EndOfGameStopped.Fire();
}

void GameControllerScript::ReopenEndOfGameBar() {
    // During play this does nothing, so a screen may call it whenever it gives the board back.
    if (host_.MainState() == MainStateType::OuterGame) endOfGame_.Overlay().Show();
}

bool GameControllerScript::IsEndOfGameOverlayOpen() const {
    return endOfGame_.Overlay().IsVisible();
}

GameModeType GameControllerScript::GameMode() const {
    return host_.GameMode();
}

TutorialGuide* GameControllerScript::ActiveTutorial() const {
    // A guide may stay set after its tutorial has ended; it counts while it reports itself active.
    // IsFrozen and the notice after each move rest on this answer.
    return tutorial_ != nullptr && tutorial_->IsActive() ? tutorial_ : nullptr;
}

bool GameControllerScript::IsGameOver() const {
    return host_.MainState() == MainStateType::OuterGame;
}

void GameControllerScript::OnMoveOutcome(MoveSoundOutcome outcome) {
    audio_.OnMoveOutcome(outcome);
}

void GameControllerScript::OpenMainMenu() {
    host_.OpenMainMenu();
}

void GameControllerScript::PlayClickIfAllowed() {
    // The game that is set up behind the start-up curtain makes no sound.
    if (IsLive()) audio_.PlayClick();
}

void GameControllerScript::OnEnable() {
    // A firework left over from a finished game is not shown again when the screen comes back.
    endOfGame_.HideFirework();
}

void GameControllerScript::OnScreenResized() {
    // Each part works out its place afresh from the new screen. The board keeps its cells and its
    // zoom, and its offset is scaled to the new size.
    backdrop_.Layout();
    playField_.Layout();
    choiceField_.Layout();
}

void GameControllerScript::LateTick() {
    // Drawn once per frame from the current state, so several changes within a frame cost one
    // refresh, and callers need not ask for a redraw.
    playField_.RefreshPresentation(GameMode(), userEventMachine_.FocusedCell());
    choiceField_.RefreshPresentation(GameMode());
}

}  // namespace vintaro

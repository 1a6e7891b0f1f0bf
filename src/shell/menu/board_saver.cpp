/*
 * Decides in which kinds the board can be saved and writes the text for the chosen kind.
 * SerializeGameForSave takes one of three routes: list play first, then the editor, then the
 * single game. Each first brings its game or list up to date from the board and then hands it to
 * GameRecordIo. An empty result means that there is nothing to save in that kind. Saving can
 * change the game on the board and, in the editor, the working list.
 */
#include "shell/menu/board_saver.h"

#include "board/rules/game_app.h"
#include "board/rules/game_logic.h"
#include "exchange/game_record_io.h"
#include "library/lists/game_list_session_controller.h"
#include "library/lists/game_list_working_buffer.h"

namespace vintaro {

namespace {

using GameSaveKindSupport::CanSelectStateForSingleGame;

// The game's cells go along for WithState alone; for the other kinds they are withheld even when
// `game.st` is filled.
std::string SerializeWithOwnState(const Game& game, GameSaveKind kind, const std::optional<std::string>& msg) {
    const std::optional<CellList> state = kind == GameSaveKind::WithState ? game.st : std::nullopt;
    return GameRecordIo::Serialize(game, kind, state, msg, CurrentShareOptions());
}

// Takes the game by value, so that ApplyLoadSaveKind below alters this copy and not the game on
// the board.
std::optional<std::string> SerializeEditedGame(Game game, const SaveChoice& choice) {
    // A sketch without a target consists of its cells, so they go along whatever was chosen.
    const bool isSketch = !game.TargetExists() && game.HasState();
    // For example, a game with cells but no target is saved as WithState even if TaskOnly was
    // chosen.
    const GameSaveKind kind = isSketch ? GameSaveKind::WithState : choice.kind;
    if (kind == GameSaveKind::WithState && !CanSelectStateForSingleGame(game.HasSolution(), game.HasState())) {
        return std::nullopt;
    }
    if (kind == GameSaveKind::WithSolution && !game.HasSolution()) return std::nullopt;

    game.ApplyLoadSaveKind(kind);
    return SerializeWithOwnState(game, kind, choice.msg);
}

std::optional<std::string> SerializeWorkingList(GameListWorkingBuffer& workingList, const SaveChoice& choice) {
    std::optional<GameList> list = workingList.BuildForSave(std::nullopt, choice.msg);
    if (!list || !GameSaveKindSupport::CanSaveListAs(*list, choice.kind)) return std::nullopt;
    list->ApplyLoadSaveKind(choice.kind);
    return GameRecordIo::SerializeList(*list, CurrentShareOptions());
}

}  // namespace

// Outside the editor an empty sketch, with neither a target nor cells on the field, is refused.
bool BoardSaver::CanSaveCurrentGame(MainStateType mainState) const {
    if (IsEditing()) return true;
    if (host_.GameMode() != GameModeType::Vozerirov) return false;
    if (mainState != MainStateType::InGame && mainState != MainStateType::OuterGame) return false;
    return Board().CurrentGame().TargetExists() || Board().HasStateCellsOnField();
}

// A finished game counts as solved whatever the field shows: OuterGame with false still gives
// WithSolution.
GameSaveKind BoardSaver::DefaultSaveKind(MainStateType mainState, bool hasValidSolutionOnField) {
    const bool isSolved = mainState == MainStateType::OuterGame || hasValidSolutionOnField;
    return isSolved ? GameSaveKind::WithSolution : GameSaveKind::TaskOnly;
}

bool BoardSaver::CanSelectSaveKind(GameSaveKind kind, SaveScope scope) const {
    if (kind == GameSaveKind::TaskOnly) return true;
    const bool hasSolution = Board().HasCompleteSolutionOnField();
    const bool hasState = Board().HasStateCellsOnField();

    const std::optional<ActiveList> active = ResolveActiveList();
    // A list of one game is judged like a single game, from the field alone. With three games and
    // the scope WholeList, the list decides too.
    if (scope == SaveScope::CurrentGame || !active || active->list.Count() <= 1) {
        return kind == GameSaveKind::WithSolution ? hasSolution : CanSelectStateForSingleGame(hasSolution, hasState);
    }
    if (kind == GameSaveKind::WithSolution) {
        // The field speaks for just one entry, so its index goes along with the list.
        return GameSaveKindSupport::CanSelectSolutionForWholeList(active->list, active->index, hasSolution);
    }
    return GameSaveKindSupport::CanSelectStateForWholeList(active->list, active->index, hasSolution, hasState);
}

// List play takes precedence over the editor. The result refers to the list instead of holding a
// copy, so use it at once, before the list can change.
std::optional<BoardSaver::ActiveList> BoardSaver::ResolveActiveList() const {
    const GameListSessionController& listPlay = host_.ListPlay();
    if (listPlay.IsActive()) return ActiveList{listPlay.List(), listPlay.CurrentIndex()};
    if (IsEditing()) return ActiveList{host_.WorkingList().List(), host_.WorkingList().SelectedIndex()};
    return std::nullopt;
}

std::optional<std::string> BoardSaver::SerializeGameForSave(const SaveChoice& choice) {
    // Done before the routes part, so that each of them starts from a current game with this logic
    // set.
    Board().CurrentGame().SetLogic(GameApp::Current());
    if (host_.ListPlay().IsActive()) return SerializeListPlay(choice);
    return IsEditing() ? SerializeEditor(choice) : SerializeSingleGame(choice);
}

std::optional<std::string> BoardSaver::SerializeListPlay(const SaveChoice& choice) {
    GameListSessionController& listPlay = host_.ListPlay();
    if (choice.currentGameOnly) {
        const std::optional<Game> game = listPlay.CaptureCurrentGameForSave(Board(), choice.kind, choice.msg);
        if (!game) return std::nullopt;
        return SerializeWithOwnState(*game, choice.kind, choice.msg);
    }
    const std::optional<GameList> list = listPlay.CaptureListForSave(Board(), choice.kind, choice.msg);
    if (!list) return std::nullopt;
    return GameRecordIo::SerializeList(*list, CurrentShareOptions());
}

std::optional<std::string> BoardSaver::SerializeEditor(const SaveChoice& choice) {
    GameLogic& board = Board();
    // The order matters: the field goes into the game, the game into the selected slot, and then
    // the text is made from either. Writing the slot earlier would store the game as it was before
    // the sync.
    board.SyncGameFromPlayField();
    // Cells are left uncaptured only for a playable task saved as TaskOnly. A sketch that is no
    // playable task yet is captured even then, since SerializeEditedGame looks for its cells in
    // the game.
    if (choice.kind != GameSaveKind::TaskOnly || !board.CurrentGame().IsPlayableTask()) {
        board.CaptureSolutionOrStateIntoCurrentGame();
    }
    GameListWorkingBuffer& workingList = host_.WorkingList();
    workingList.EnsureStarted();
    // The slot is updated even if just the current game is saved, so the working list keeps step
    // with the board.
    workingList.ReplaceSelected(board.CurrentGame());

    if (choice.currentGameOnly) return SerializeEditedGame(board.CurrentGame(), choice);
    return SerializeWorkingList(workingList, choice);
}

std::optional<std::string> BoardSaver::SerializeSingleGame(const SaveChoice& choice) {
    // Tested first, because a failed check would take a generated puzzle's own solution away.
    if (!CanSelectSaveKind(choice.kind, SaveScope::CurrentGame)) return std::nullopt;

    GameLogic& board = Board();
    // Stays empty unless the kind is WithState. The cells are read from the field here, not from
    // `game.st` as on the other routes.
    std::optional<CellList> state;
    if (choice.kind == GameSaveKind::WithState) state = board.CollectStateCellsFromPlayField();
    if (choice.kind == GameSaveKind::WithSolution) board.CheckSolutionAndWriteToGame();
    return GameRecordIo::Serialize(board.CurrentGame(), choice.kind, state, choice.msg, CurrentShareOptions());
}

}  // namespace vintaro

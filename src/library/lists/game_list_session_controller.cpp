/*
 * Plays a list from its own copy: `LoadGameAt` hands a game to the host, and progress on the board
 * flows back into the copy before a switch or a save. A solve is recorded and autosaved at once,
 * then a routine waits and loads the next unsolved game. During that wait `advancing_` blocks
 * switching, and a ticket tells the routine whether its list is still the one being played. Only a
 * solve triggers the autosave, so cells kept by `SelectGame` reach the file with the next solve.
 */
#include "library/lists/game_list_session_controller.h"

#include <algorithm>
#include <cstddef>

#include "base/log.h"
#include "base/scope_guard.h"
#include "board/rules/game_logic.h"
#include "exchange/game_payload.h"
#include "exchange/game_record_io.h"
#include "exchange/game_save_kind_support.h"
#include "library/operations/library_storage.h"

namespace vintaro {
namespace {

constexpr double kNextGameDelaySeconds = 0.35;

/// The same for a game however it was loaded: only a solved game keeps the values of position-only targets.
std::string TaskIdOf(Game game) {
    game.OmitPositionOnlyTargetValues();
    return GamePayload::ComputeGameId(game);
}

bool HoldsSameTasks(const GameList& stored, const GameList& list) {
    // Compares length and order too: the same games in another order do not match.
    return std::ranges::equal(stored.games, list.games, {}, TaskIdOf, TaskIdOf);
}

/// A game that this play has not solved keeps the solution that the file holds, whatever the board showed of it, and
/// one that this play holds no cells of keeps the file's cells, as after a load as puzzles only.
GameList KeepStoredProgress(GameList list, const GameList& stored) {
    // Indexing `stored` by the same position relies on `HoldsSameTasks` having passed. For
    // example, an unsolved game with cells replaces stored cells but gives way to a stored
    // solution, and a game solved in this play always wins.
    for (std::size_t i = 0; i < list.games.size(); ++i) {
        const Game& played = list.games[i];
        if (!played.HasSolution() && (stored.games[i].HasSolution() || !played.HasState())) {
            list.games[i] = stored.games[i];
        }
    }
    return list;
}

template <typename Record>
Record CutForSave(Record record, GameSaveKind kind, const std::optional<std::string>& msg) {
    record.ApplyLoadSaveKind(kind);
    if (msg && !msg->empty()) record.msg = GameMessage::Clamp(*msg);
    return record;
}

}  // namespace

void GameListSessionController::Begin(GameList gameList, std::optional<std::string> path) {
    // An empty list ends the current play instead of starting one, and leaves a competition
    // running.
    if (gameList.games.empty()) return Clear();
    host_.ClearCompetition();
    Reset(std::move(gameList), std::move(path));
    LoadGameAt(list_.IsSolved() ? 0 : list_.CurrentIndex());
}

void GameListSessionController::Clear() {
    // Also makes the ticket of a waiting solve routine stale, so it will not load a game
    // afterwards.
    Reset({}, std::nullopt);
    host_.RefreshListStatus();
}

bool GameListSessionController::ShouldPlayVictoryFanfare() const {
    return GameList::ShouldPlayVictoryFanfare(IsActive(), &list_, currentIndex_);
}

bool GameListSessionController::SelectGame(int index) {
    if (list_.GetGameAt(index) == nullptr || advancing_) return false;
    if (index == currentIndex_) return true;
    // Must run before `LoadGameAt`, because progress is recorded under `currentIndex_`, which that
    // call changes.
    if (GameLogic* logic = host_.BoardLogic(); logic != nullptr) CaptureCurrentPlayProgress(*logic);
    LoadGameAt(index);
    return true;
}

Routine<> GameListSessionController::HandleSolveRoutine(Game solvedGame) {
    if (!IsActive() || advancing_) co_return;
    // Taken before the wait, so that a `Begin` or `Clear` in the meantime can be noticed.
    const Ticket play = plays_.Current();
    advancing_ = true;
    // After another list has begun, the flag is that list's.
    const ScopeExit endAdvancing([this, play] {
        if (play.IsCurrent()) advancing_ = false;
    });

    list_.MarkSolved(currentIndex_, std::move(solvedGame.sol));
    // Saved before the wait, so the solution is already stored if this play ends during it.
    TryAutosave();

    const bool allDone = list_.IsSolved();
    co_await WaitSeconds(allDone ? host_.VictoryFanfareSeconds() : kNextGameDelaySeconds);
    // Comes before any use of the host or the list, which may by now belong to another play.
    if (!play.IsCurrent()) co_return;

    host_.DismissEndOfGameUi();
    if (allDone) {
        // The last solved game stays on the board; only the status display is told.
        host_.RefreshListStatus();
    } else {
        LoadGameAt(list_.IsSolved() ? 0 : list_.CurrentIndex());
    }
}

std::optional<GameList> GameListSessionController::CaptureListForSave(GameLogic& gameLogic, GameSaveKind kind,
                                                                      const std::optional<std::string>& msg) {
    if (!IsActive()) return std::nullopt;
    if (kind != GameSaveKind::TaskOnly && !CaptureCurrentPlayProgress(gameLogic)) {
        // The player has emptied the board, so cells kept from earlier must not be saved in its
        // place.
        list_.MarkState(currentIndex_, std::nullopt);
    }
    if (!GameSaveKindSupport::CanSaveListAs(list_, kind)) return std::nullopt;
    // Passed by value: the cut and the new message affect the saved copy, not the list being
    // played.
    return CutForSave(list_, kind, msg);
}

std::optional<Game> GameListSessionController::CaptureCurrentGameForSave(GameLogic& gameLogic, GameSaveKind kind,
                                                                         const std::optional<std::string>& msg) const {
    if (!IsActive()) return std::nullopt;
    Game game = list_.games[currentIndex_];
    switch (kind) {
        case GameSaveKind::WithState:
            game.st = gameLogic.CollectStateCellsFromPlayField();
            // A completely solved board is refused in this kind, as is one without any cells.
            if (gameLogic.HasCompleteSolutionOnField() || !game.HasState()) return std::nullopt;
            break;
        case GameSaveKind::WithSolution:
            // If the board is not solved now, a solution that the list already holds for this game
            // still counts.
            if (gameLogic.CheckSolutionAndWriteToGame()) game = gameLogic.CurrentGame();
            if (!game.HasSolution()) return std::nullopt;
            break;
        case GameSaveKind::TaskOnly:
            game.StripState();
            break;
    }
    return CutForSave(std::move(game), kind, msg);
}

void GameListSessionController::Reset(GameList gameList, std::optional<std::string> path) {
    // Old tickets go stale here, so a solve routine of the earlier play cannot clear the
    // `advancing_` flag of the new one.
    plays_.Renew();
    list_ = std::move(gameList);
    sourcePath_ = std::move(path);
    currentIndex_ = 0;
    advancing_ = false;
}

void GameListSessionController::LoadGameAt(int index) {
    currentIndex_ = index;
    const Game& game = list_.games[index];
    host_.StartPlayerGame(game, game.HasSolution() ? OpenGameAs::SolutionView : OpenGameAs::Playable);
    host_.RefreshListStatus();
}

bool GameListSessionController::CaptureCurrentPlayProgress(GameLogic& gameLogic) {
    // A solved game is only shown; the list holds its solution already.
    if (gameLogic.IsShowSolutionMode()) return true;
    // Asked before the cells are collected, so a finished board is recorded as a solution and not
    // as mere progress.
    if (gameLogic.CheckSolutionAndWriteToGame()) {
        list_.MarkSolved(currentIndex_, gameLogic.CurrentGame().sol);
        return true;
    }
    CellList cells = gameLogic.CollectStateCellsFromPlayField();
    // The list is left unchanged here; `CaptureListForSave` reacts by clearing the stored cells.
    if (cells.empty()) return false;
    list_.MarkState(currentIndex_, std::move(cells));
    return true;
}

void GameListSessionController::TryAutosave() {
    if (!sourcePath_) return;
    const ExchangeResult<GameList> stored = GameRecordIo::TryDeserializeList(LibraryStorage::TextAt(*sourcePath_));
    // The file may have been deleted, renamed or given other games since play began, here or on another device.
    if (!stored || !HoldsSameTasks(*stored, list_)) {
        // Without a path, autosave stays off for the rest of this play, so the changed file is not
        // overwritten by a later solve.
        sourcePath_.reset();
        return;
    }
    const std::string text = KeepStoredProgress(list_, *stored).ToJson();
    const auto refusal = LibraryStorage::Change([&](StringStore& store) { store.Save(*sourcePath_, text); });
    // The path is kept, and the next solve writes the whole list again, including what failed now.
    if (refusal) Log::Warning("GameList autosave failed: {}", *refusal);
}

}  // namespace vintaro

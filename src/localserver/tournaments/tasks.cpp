/*
 * Moves puzzles between the board library's `Game` and the server's JSON. Generated games are made
 * from a tournament's settings, while an owner's come through ReadTask, which rejects what could
 * not be played. TaskJsonWithSolution builds on TaskJson, so the stored and the handed-out form
 * differ just by the solution, and RequireSolution judges a player's answer against the game.
 */
#include "localserver/tournaments/tasks.h"

#include <algorithm>

#include "board/generator/game_source.h"
#include "board/rules/game_placement.h"
#include "board/rules/solution_check.h"
#include "localserver/http/fields.h"

namespace vintaro::localserver {
namespace {

/// More than any board has.
constexpr std::size_t kMaxCells = 256;

GameRequest RequestFor(const Generation& generation) {
    GameRequest request;
    // `generation.logic` must already name a known kind, since value() throws on an empty result.
    // The kind is set first because the number codes are read for it.
    request.kind = GameLogicKindInfo::TryParse(generation.logic).value();
    request.level = generation.level;
    request.numbers = NumberSystem::FromCodes(request.kind, generation.numberSet, generation.representation);

    BoardSettings& settings = request.settings;
    settings.TargetingMode = static_cast<TargetingMode>(generation.targetingMode);
    // A bound that the generation leaves empty keeps the default of `BoardSettings`.
    settings.MinSourceValue = generation.minSource.value_or(settings.MinSourceValue);
    settings.MaxSourceValue = generation.maxSource.value_or(settings.MaxSourceValue);
    settings.MinTargetValue = generation.minTarget.value_or(settings.MinTargetValue);
    settings.MaxTargetValue = generation.maxTarget.value_or(settings.MaxTargetValue);
    return request;
}

bool FitsItsBoard(const Game& task) {
    const NumberSystem numbers = task.Numbers();
    const auto sourceFits = [&](const CellValue& source) { return numbers.IsAllowedCellValue(source.value); };
    const auto targetFits = [&](const GameTarget& target) {
        // A target known only by its position has no value to judge.
        return !target.value || numbers.IsAllowedCellValue(*target.value);
    };
    return task.s.size() + task.t.size() <= kMaxCells && !FindCellOffBoard(task) &&
           std::all_of(task.s.begin(), task.s.end(), sourceFits) &&
           std::all_of(task.t.begin(), task.t.end(), targetFits);
}

// The row's length tells the form: [2, 3, 10] is a target with a place and a value, [2, 3] a place
// alone and [10] a value alone.
Json TargetJson(const GameTarget& target) {
    Json row = target.position ? Json::Array({target.position->x, target.position->y}) : Json::Array();
    if (target.value) row.Push(*target.value);
    return row;
}

Json CellsJson(const CellList& cells) {
    Json rows = Json::Array();
    for (const CellValue& cell : cells) rows.Push(Json::Array({cell.x, cell.y, cell.value}));
    return rows;
}

}  // namespace

std::vector<Game> GenerateTasks(const Generation& generation, int count, Random& random) {
    const GameRequest request = RequestFor(generation);
    std::vector<Game> tasks;
    tasks.reserve(count);
    for (int i = 0; i < count; ++i) tasks.push_back(GameSource::CreateGameByLevel(request, random));
    return tasks;
}

Game ReadTask(const Json& task) {
    Game game;
    try {
        game = Game::FromDict(task);
    } catch (const GameFormatError&) {
        throw Invalid("tasks", "must all be games");
    }
    // Runs before the checks, so that values it drops are not held against the number set.
    game.OmitPositionOnlyTargetValues();
    if (!game.IsPlayableTask() || game.s.empty()) throw Invalid("tasks", "must each have given cells and a target");
    if (!FitsItsBoard(game)) throw Invalid("tasks", "must fit their board and their number set");
    return game;
}

// Takes a copy, because it strips values that the caller may still need.
Json TaskJson(Game task) {
    task.OmitPositionOnlyTargetValues();
    Json targets = Json::Array();
    for (const GameTarget& target : task.t) targets.Push(TargetJson(target));
    return Json::Object({
        {"t", std::move(targets)},
        {"s", CellsJson(task.s)},
        {"r", task.RepresentationCode()},
        {"n", task.AllowedNumbersCode()},
        {"tm", static_cast<int>(task.TargetingModeResolved())},
        {"gl", task.LogicCode()},
    });
}

Json TaskJsonWithSolution(const Game& task) {
    return TaskJson(task).Set("sol", task.sol ? CellsJson(*task.sol) : Json());
}

void RequireSolution(const Game& task, const Json& rows) {
    CellList cells;
    try {
        // The cells are read in the task's own notation. Malformed rows and a wrong answer are
        // refused separately, and the number of cells is checked before the solution is.
        cells = Game::ParseTriplesList(rows, task.Representation());
    } catch (const GameFormatError&) {
        throw Invalid("sol", "must be a list of cells");
    }
    if (cells.size() > kMaxCells || !CheckSolution(task, cells)) throw Refusal(Status::Unprocessable, "Wrong solution");
}

}  // namespace vintaro::localserver

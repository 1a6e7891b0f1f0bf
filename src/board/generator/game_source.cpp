#include "board/generator/game_source.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "base/log.h"
#include "base/numeric.h"
#include "base/random.h"
#include "board/cell/field_script.h"
#include "board/generator/row_segment_limit.h"
#include "board/generator/source_patterns.h"
#include "board/rules/solution_path.h"

namespace vintaro::GameSource {
namespace {

/// A single step from the sources is no puzzle.
constexpr int kLowestComplexity = 2;
/// Three on each of the four axes of the square grid.
constexpr size_t kMaxPairsOfCell = 12;

struct Candidate {
    GeneratedMove move;
    int value;
};

/// The value that the lines through an empty cell agree on, placed through one of those lines drawn at random.
std::optional<Candidate> TryPickGeneratedMove(const HexaScript& cell, Random& random) {
    std::array<LinkValueType, kMaxPairsOfCell> links{};
    int linkCount = 0;
    int agreed = 0;
    for (const HexaPair& pair : cell.Pairs()) {
        if (!pair.IsAssociated()) continue;
        const std::optional<int> value = pair.GetAssociatedValue();
        if (!value || !cell.Field().Numbers().IsAllowedCellValue(*value)) continue;
        if (linkCount > 0 && *value != agreed) return std::nullopt;
        agreed = *value;
        links[linkCount++] = pair.link;
    }
    if (linkCount == 0) return std::nullopt;
    return Candidate{{cell.Index(), GridLinks::IsSkip2Link(links[random.Range(0, linkCount)])}, agreed};
}

/// Every move follows from filled cells, so the board is always grounded and the status check is all it needs.
HexaScript* GenerateNewMove(FieldScript& field, RowSegmentLimit& rowLimit, Random& random) {
    std::vector<Candidate> candidates;
    for (const HexaScript& cell : field.Cells()) {
        if (cell.MyState != HexaState::None) continue;
        const std::optional<Candidate> candidate = TryPickGeneratedMove(cell, random);
        if (candidate && rowLimit.CandidateAllowed(candidate->move)) candidates.push_back(*candidate);
    }
    if (candidates.empty()) return nullptr;

    const Candidate& chosen = candidates[random.Range(0, static_cast<int>(candidates.size()))];
    rowLimit.Add(chosen.move);
    HexaScript* cell = field.GetObj(chosen.move.cell);
    cell->SetValue(chosen.value);
    cell->CheckStatusAround();
    return cell;
}

/// On the hexagonal grid a shape survives only a shift by an even number of columns and whole rows.
int HexagonalShift(int freeSpaceDifference) {
    return (freeSpaceDifference + 1) >> 2;
}

CellIndex ShiftToCentre(const CellList& cells, const CellGrid& grid) {
    const bool hexagonal = grid.Shape() == GridShape::Hexagonal;
    const auto height = [&](const CellValue& cell) { return hexagonal ? 2 * cell.y + (cell.x & 1) : cell.y; };
    const auto [left, right] = std::ranges::minmax(cells, {}, &CellValue::x);
    const auto [bottom, top] = std::ranges::minmax(cells, {}, height);
    const int dx = grid.GetColumnCount() - 1 - left.x - right.x;
    const int dy = grid.HalfRowCount() - 1 - height(bottom) - height(top);
    return hexagonal ? CellIndex{2 * HexagonalShift(dx), HexagonalShift(dy)} : CellIndex{dx / 2, dy / 2};
}

CellList Shifted(CellList cells, CellIndex shift) {
    for (CellValue& cell : cells) {
        cell.x += shift.x;
        cell.y += shift.y;
    }
    return cells;
}

Game BuildGame(const GameRequest& request, const FieldScript& field, const CellList& sources,
               const SolutionPath& path) {
    CellList solution;
    for (const CellIndex index : path.cells) {
        solution.push_back({index.x, index.y, field.GetObj(index)->GetValue().value_or(0)});
    }
    CellList all = sources;
    all.insert(all.end(), solution.begin(), solution.end());
    const CellIndex shift = ShiftToCentre(all, field.Grid());
    solution = Shifted(solution, shift);

    // The target is the only path cell on the highest level.
    GameTarget target{solution.back().Index(), solution.back().value};
    if (request.settings.TargetingMode == TargetingMode::ValueOnly) target.position.reset();
    if (request.settings.TargetingMode == TargetingMode::PositionOnly) target.value.reset();

    Game game = Game::Blank(request.kind, request.numbers);
    game.t = {target};
    game.s = Shifted(sources, shift);
    game.sol = solution;
    game.tm = request.settings.TargetingMode;
    game.gv = path.complexity;
    return game;
}

std::optional<Game> TryCreateGameByLevel(const GameRequest& request, FieldScript& field, Random& random) {
    const CellList sources = GenerateRandomSourceInCenter(request, field.Grid(), random);
    field.ResetHexas();
    for (const CellValue& source : sources) {
        HexaScript& cell = *field.GetObj(source.Index());
        cell.SetValue(source.value);
        cell.MyState = HexaState::Source;
        cell.CheckStatusAround();
    }

    const int wanted = std::max(kLowestComplexity, MinComplexityByLevel(request.kind, request.level));
    // The solution is a part of the moves, so it keeps the row limit when they do.
    RowSegmentLimit rowLimit(field.Grid());
    while (const HexaScript* cell = GenerateNewMove(field, rowLimit, random)) {
        const std::optional<int> value = cell->GetValue();
        if (!value || cell->MyState == HexaState::Error) break;
        const SolutionPath path = CalculatePathOfTargetCell(field, *cell);
        if (path.complexity < wanted) continue;
        if (!request.settings.IsAllowedGeneratedTargetValue(request.numbers, *value)) break;
        return BuildGame(request, field, sources, path);
    }
    return std::nullopt;
}

}  // namespace

Game CreateGameByLevel(const GameRequest& request, Random& random) {
    FieldScript field(FieldType::PlayField, request.settings);
    field.Init(request.kind);
    field.SetNumbers(request.numbers);

    for (GameRequest eased = request; eased.level >= 1; --eased.level) {
        for (int attempt = 0; attempt < AttemptsBeforeComplexityReduction; ++attempt) {
            const std::optional<Game> game = TryCreateGameByLevel(eased, field, random);
            if (!game) continue;
            if (eased.level < request.level) {
                Log::Warning(
                    "CreateGameByLevel: could not reach complexity level {} with the 3-cell row limit; using level {} "
                    "(min complexity {}).",
                    request.level, eased.level, MinComplexityByLevel(request.kind, eased.level));
            }
            return *game;
        }
    }
    throw GameGenerationError(
        "CreateGameByLevel: could not generate a game satisfying target and non-negative constraints.");
}

int MinComplexityByLevel(GameLogicKind kind, int level) {
    const int hexagonal = RoundToInt(level * 175 / 100.0);
    if (!GameLogicKindInfo::IsSquare(kind)) return hexagonal;

    // The square grid has a fourth axis, so its cells contradict each other sooner and long paths are rarer.
    constexpr int kFirstTabledLevel = 3;
    constexpr std::array kTabled{5, 6, 7, 8, 8};
    const int row = level - kFirstTabledLevel;
    const int square = row >= 0 && row < std::ssize(kTabled) ? kTabled[row] : RoundToInt(level * 115 / 100.0);
    return std::min(hexagonal, std::max(3, square));
}

}  // namespace vintaro::GameSource

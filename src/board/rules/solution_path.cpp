#include "board/rules/solution_path.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "board/cell/field_script.h"

namespace vintaro {
namespace {

constexpr int kNoLevel = -1;

struct Derivation {
    /// 0 for sources.
    int level = kNoLevel;
    /// The cell itself and all non-source cells that it rests on.
    CellSet path;
};
using Derivations = std::array<Derivation, kMaxFieldCells>;

/// The cheapest way to derive `cell` on `level`: from a pair that lies below that level and reaches up to it.
Derivation Derive(const HexaScript& cell, int level, const Derivations& known) {
    Derivation best;
    for (const HexaPair& pair : cell.Pairs()) {
        const Derivation& first = known[pair.as1->Ordinal()];
        const Derivation& second = known[pair.as2->Ordinal()];
        if (first.level == kNoLevel || second.level == kNoLevel) continue;
        if (std::max(first.level, second.level) != level - 1 || !pair.IsAssociated()) continue;
        const CellSet path = (first.path | second.path).set(cell.Ordinal());
        if (best.level == kNoLevel || path.count() < best.path.count()) best = {level, path};
    }
    return best;
}

bool CanBeOnPath(const HexaScript& cell) {
    const std::optional<int> value = cell.GetValue();
    return value && cell.CountsAsTripleBase() && cell.Field().Numbers().IsAllowedCellValue(*value);
}

Derivations DeriveUpTo(const FieldScript& field, const HexaScript& target, std::span<const CellIndex> avoided) {
    const auto isAvoided = [&](const HexaScript& cell) {
        return std::ranges::find(avoided, cell.Index()) != avoided.end();
    };
    Derivations derivations;
    std::vector<const HexaScript*> candidates;
    for (const HexaScript& cell : field.Cells()) {
        if (cell.MyState == HexaState::Source) {
            derivations[cell.Ordinal()].level = 0;
        } else if (&cell == &target || (CanBeOnPath(cell) && !isAvoided(cell))) {
            // A reached target can be in the state Error, when a stray value beside it disagrees.
            candidates.push_back(&cell);
        }
    }
    const auto isDerived = [&](const HexaScript* cell) { return derivations[cell->Ordinal()].level != kNoLevel; };
    for (int level = 1; !isDerived(&target); ++level) {
        for (const HexaScript* cell : candidates) derivations[cell->Ordinal()] = Derive(*cell, level, derivations);
        if (std::erase_if(candidates, isDerived) == 0) break;
    }
    return derivations;
}

}  // namespace

SolutionPath CalculatePathOfTargetCell(const FieldScript& field, const HexaScript& target,
                                       std::span<const CellIndex> avoided) {
    const Derivations derivations = DeriveUpTo(field, target, avoided);
    SolutionPath result{.target = target.Index()};

    std::vector<std::tuple<bool, int, CellIndex>> ordered;
    std::array<int, kMaxFieldCells> cellsOnLevel{};
    for (const HexaScript& cell : field.Cells()) {
        if (!derivations[target.Ordinal()].path[cell.Ordinal()]) continue;
        const int level = derivations[cell.Ordinal()].level;
        ordered.emplace_back(IsAnyTargetState(cell.MyState), level, cell.Index());
        // The k-th cell of a level adds k, which makes k(k+1)/2 for the level.
        result.complexity += ++cellsOnLevel[level];
    }
    std::ranges::sort(ordered);
    result.cells.reserve(ordered.size());
    for (const auto& entry : ordered) result.cells.push_back(std::get<CellIndex>(entry));
    return result;
}

}  // namespace vintaro

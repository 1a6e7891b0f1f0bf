// The line rule. Three cells P0, P1, P2, read in the positive direction of their line, obey P2 = P0 + P1; over
// permutations P0 = P1 ∘ P2; on the diagonals of the ring kind P2 = P0 × P1.
#pragma once

#include <optional>

#include "board/grid/grid_links.h"
#include "board/numbers/number_set.h"

namespace vintaro::NumberSetOps {

constexpr bool UsesProduct(GameLogicKind kind, LinkValueType link) {
    return GameLogicKindInfo::DiagonalProduct(kind) && GridLinks::IsDiagonal(link);
}

/// Two filled cells of a line. The third lies beyond the second for a one-step link, between them for a two-step one.
struct LineOperands {
    LinkValueType link;
    int first;
    int second;
};

/// The value that the two cells force on the third.
std::optional<int> AssociatedValue(const NumberSetSpec& set, GameLogicKind kind, const LineOperands& line);

/// Whether `third` completes the line. A product can hold where no quotient is unique: 0 × x = 0 for every x.
bool EquationHolds(const NumberSetSpec& set, GameLogicKind kind, const LineOperands& line, int third);

}  // namespace vintaro::NumberSetOps

/*
 * Finds or checks the third value of a line from two known ones. `EquationOf` first puts the known
 * values into reading order and names the unknown position, so that the solvers need not know the
 * link's direction. Each solver then rearranges one rule for that unknown.
 */
#include "board/numbers/number_set_ops.h"

namespace vintaro::NumberSetOps {
namespace {

enum class Missing { P0, P1, P2 };

/// The two known values in the line's reading order.
struct Equation {
    Missing missing;
    int lower;
    int upper;
};

Equation EquationOf(const LineOperands& line) {
    const bool between = GridLinks::IsSkip2Link(line.link);
    if (GridLinks::IsPositive(line.link)) return {between ? Missing::P1 : Missing::P2, line.first, line.second};
    // Against the reading direction `second` comes earlier, so the values swap; one step beyond
    // them then lies P0.
    return {between ? Missing::P1 : Missing::P0, line.second, line.first};
}

std::optional<int> SolveSum(const NumberSetSpec& set, const Equation& equation) {
    const auto [missing, lower, upper] = equation;
    if (missing == Missing::P2) return set.Add(lower, upper);
    // The side matters to the set's interface: P0 + x = P2 is a left subtraction, x + P1 = P2 a
    // right one.
    return missing == Missing::P1 ? set.LeftSubtract(upper, lower) : set.RightSubtract(upper, lower);
}

std::optional<int> SolveProduct(const NumberSetSpec& set, const Equation& equation) {
    const auto [missing, lower, upper] = equation;
    return missing == Missing::P2 ? set.Multiply(lower, upper) : set.UniqueQuotient(upper, lower);
}

std::optional<int> SolveComposition(const NumberSetSpec& set, const Equation& equation) {
    const auto [missing, lower, upper] = equation;
    if (missing == Missing::P0) return set.Add(lower, upper);
    // From P0 = P1 + P2, `lower` is P0 in both cases, and so it is the total, not an operand.
    return missing == Missing::P1 ? set.RightSubtract(lower, upper) : set.LeftSubtract(lower, upper);
}

}  // namespace

std::optional<int> AssociatedValue(const NumberSetSpec& set, GameLogicKind kind, const LineOperands& line) {
    const Equation equation = EquationOf(line);
    if (set.Kind == NumberSetKind::Permutation) return SolveComposition(set, equation);
    return UsesProduct(kind, line.link) ? SolveProduct(set, equation) : SolveSum(set, equation);
}

bool EquationHolds(const NumberSetSpec& set, GameLogicKind kind, const LineOperands& line, int third) {
    if (!UsesProduct(kind, line.link)) return AssociatedValue(set, kind, line) == third;
    const auto [missing, lower, upper] = EquationOf(line);
    // Multiplying avoids the quotient: over "Z6", 2 and 5 both complete x * 2 = 4.
    return missing == Missing::P2 ? set.ProductHolds(lower, upper, third) : set.ProductHolds(third, lower, upper);
}

}  // namespace vintaro::NumberSetOps

#include "board/rules/score_award.h"

#include "base/numeric.h"

namespace vintaro::ScoreAward {
namespace {

/// A value that may stand anywhere is easier to reach, and worth a third.
constexpr int kValueOnlyDivisor = 3;

}  // namespace

int ComputePoints(int cBest, int cUser, bool hasRequiredTargetValue, bool hasTargetLocation) {
    const int best = std::max(cBest, 0);
    if (!hasRequiredTargetValue) return 1;
    if (!hasTargetLocation) return std::max(1, best / kValueOnlyDivisor);
    return cUser >= 0 && cUser <= best ? SaturatingAdd(best, best - cUser) : best;
}

}  // namespace vintaro::ScoreAward

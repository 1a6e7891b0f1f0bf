/*
 * Counts nesting, nodes and text bytes, and throws as soon as one passes its limit.
 */
#include "tutorial/script/expansion_budget.h"

#include "tutorial/script/tutorial_program.h"

namespace vintaro {

ExpansionBudget::Level::Level(ExpansionBudget& budget) : budget_(budget) {
    // Tested before counting: a constructor that throws gets no destructor call, so the count
    // would otherwise stay one too high.
    if (budget_.nesting_ >= kMaxNesting) throw TutorialParseError("Tutorial program is nested too deeply.");
    ++budget_.nesting_;
}

void ExpansionBudget::SpendNode() {
    if (++nodes_ > kMaxNodes) throw TutorialParseError("Tutorial program expands to too many nodes.");
}

void ExpansionBudget::SpendText(size_t bytes) {
    textBytes_ += bytes;
    if (textBytes_ > kMaxTextBytes) throw TutorialParseError("Tutorial program expands to too much text.");
}

}  // namespace vintaro

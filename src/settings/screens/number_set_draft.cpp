/*
 * Keeps the choice as a kind plus numbers and turns it into dropdown positions and a code. Integer
 * sets use an index into `AllCodes`; the other kinds use group sizes or a degree, which
 * `SelectedOption` and `ChooseOption` shift by the kind's smallest value.
 */
#include "settings/screens/number_set_draft.h"

#include <algorithm>

#include "base/text.h"
#include "board/numbers/allowed_numbers.h"

namespace vintaro {
namespace {

using Kind = NumberSetDraft::Kind;
using AllowedNumbers::AllCodes;

/// A family of groups, such as "Z2" to "Z16".
struct GroupRange {
    char letter;
    int smallest;
    int largest;
};

GroupRange RangeOf(Kind kind) {
    return kind == Kind::Permutation ? GroupRange{'P', 3, 5} : GroupRange{'Z', 2, 16};
}

}  // namespace

void NumberSetDraft::Seed(std::string_view code, bool hidePermutations) {
    hidePermutations_ = hidePermutations;
    NumberSetSpec set = NumberSet::TryParse(code).value_or(NumberSetSpec{});
    // A hidden kind must not become current, since the dialog looks up the current kind among the
    // offered ones.
    if (set.Kind == NumberSetKind::Permutation && hidePermutations) set = {};

    // Overwrites only as many entries as the set has moduli: `Z4+Z6` over 5, 5, 5 gives 4, 6, 5.
    std::ranges::copy(set.Moduli, parameters_.begin());
    switch (set.Kind) {
        case NumberSetKind::Integers:
            kind_ = Kind::Integers;
            integerIndex_ = static_cast<int>(std::ranges::find(AllCodes, set.Code) - AllCodes.begin());
            break;
        case NumberSetKind::Cyclic:
            kind_ = Kind::Cyclic;
            break;
        case NumberSetKind::Permutation:
            kind_ = Kind::Permutation;
            parameters_[0] = set.PermDegree;
            break;
        case NumberSetKind::DirectSum:
            kind_ = set.Moduli.size() > 2 ? Kind::DirectSum3 : Kind::DirectSum2;
            break;
    }
}

std::vector<Kind> NumberSetDraft::OfferedKinds() const {
    std::vector kinds{Kind::Integers, Kind::Cyclic, Kind::Permutation, Kind::DirectSum2, Kind::DirectSum3};
    if (hidePermutations_) std::erase(kinds, Kind::Permutation);
    return kinds;
}

void NumberSetDraft::ChooseKind(Kind kind) {
    kind_ = kind;
    const GroupRange range = RangeOf(kind);
    // Only the first parameter is shared with permutations, so only it can leave the range. A 12
    // from `Z12` becomes 5 for `P5`, and stays 5 on the way back to a cyclic group.
    parameters_[0] = std::clamp(parameters_[0], range.smallest, range.largest);
}

int NumberSetDraft::ParameterCount() const {
    if (kind_ == Kind::DirectSum3) return 3;
    return kind_ == Kind::DirectSum2 ? 2 : 1;
}

std::vector<std::string> NumberSetDraft::ParameterOptions() const {
    if (kind_ == Kind::Integers) return {AllCodes.begin(), AllCodes.end()};
    const GroupRange range = RangeOf(kind_);
    std::vector<std::string> options;
    for (int n = range.smallest; n <= range.largest; ++n) options.push_back(range.letter + std::to_string(n));
    return options;
}

int NumberSetDraft::SelectedOption(int parameter) const {
    // `Z4` is option 2, because the options start at `Z2`; `P3` is option 0.
    return kind_ == Kind::Integers ? integerIndex_ : parameters_.at(parameter) - RangeOf(kind_).smallest;
}

void NumberSetDraft::ChooseOption(int parameter, int option) {
    if (kind_ == Kind::Integers) {
        integerIndex_ = option;
    } else {
        parameters_.at(parameter) = RangeOf(kind_).smallest + option;
    }
}

// A direct sum with 4 and 6 picks options 2 and 4 and gives `Z4+Z6`. Kinds with one parameter give
// a single term without a plus sign.
std::string NumberSetDraft::Code() const {
    const std::vector<std::string> options = ParameterOptions();
    std::vector<std::string> terms;
    terms.reserve(ParameterCount());
    for (int i = 0; i < ParameterCount(); ++i) terms.push_back(options.at(SelectedOption(i)));
    return Join(terms, "+");
}

}  // namespace vintaro

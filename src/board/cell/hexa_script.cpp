/*
 * Works out which state follows from a cell's text and the lines through it. Linking stores the
 * neighbours and pairs once; after that, SetText turns the text into a kept value, and the status
 * check compares this value with what the pairs demand. Pairs read the current values and states
 * of their cells, so a result holds only until a neighbour changes. SetText leaves the state
 * alone, so CheckStatusAround has to follow it.
 */
#include "board/cell/hexa_script.h"

#include <algorithm>
#include <utility>

#include "board/cell/field_script.h"
#include "board/numbers/number_set_ops.h"
#include "board/rules/puzzle.h"

namespace vintaro {
namespace {

std::optional<NumberSetOps::LineOperands> OperandsOf(const HexaPair& pair) {
    const std::optional<int> first = pair.as1->GetValue();
    const std::optional<int> second = pair.as2->GetValue();
    if (!first || !second) return std::nullopt;
    return NumberSetOps::LineOperands{pair.link, *first, *second};
}

// A cell keeps its grounded flag when it becomes an error, so the flag alone does not tell.
bool IsGroundedOrSource(const HexaScript& cell) {
    return cell.MyState == HexaState::Source || (cell.IsGrounded && cell.MyState != HexaState::Error);
}

}  // namespace

bool HexaPair::IsGrounded() const {
    return IsGroundedOrSource(*as1) && IsGroundedOrSource(*as2);
}

std::optional<int> HexaPair::GetAssociatedValue() const {
    const auto operands = OperandsOf(*this);
    if (!operands) return std::nullopt;
    const FieldScript& field = as1->Field();
    return NumberSetOps::AssociatedValue(field.Numbers().Set(), field.Kind(), *operands);
}

bool HexaPair::AssociatedEquationHolds(int cellValue) const {
    const auto operands = OperandsOf(*this);
    const FieldScript& field = as1->Field();
    return operands && NumberSetOps::EquationHolds(field.Numbers().Set(), field.Kind(), *operands, cellValue);
}

bool HexaPair::ImpliesCells() const {
    if (!as1->GetValue() || !as2->GetValue()) return false;
    if (NumberSetOps::UsesProduct(as1->Field().Kind(), link) || GetAssociatedValue()) return true;
    // Swapping the cells and turning the link round asks for the cell beyond as1, so a pair that
    // forces nothing at one end can still pass at the other.
    return HexaPair{as2, as1, GridLinks::Opposite(link)}.GetAssociatedValue().has_value();
}

void HexaScript::SetText(std::string text) {
    text_ = std::move(text);
    // Parsed once and kept, so after a change of the field's numbers the text must be set again to
    // refresh the value.
    value_ = field_->Numbers().TryParse(text_);
}

void HexaScript::SetValue(std::optional<int> value) {
    SetText(value ? field_->Numbers().Format(*value) : "");
}

HexaScript* HexaScript::Neighbour(LinkValueType link) const {
    const GridShape shape = field_->Grid().Shape();
    return GridLinks::HasDirection(shape, link) ? field_->GetObj(GridLinks::Step(shape, index_, link)) : nullptr;
}

void HexaScript::LinkToNeighbours() {
    for (const LinkValueType direction : GridLinks::kDirections) connected_.push_back(Neighbour(direction));
    for (const LinkValueType direction : GridLinks::kDirections) {
        connected_.push_back(Neighbour(GridLinks::TwoSteps(direction)));
    }
    // Directions beyond the edge or lacking in the grid gave null, and CheckStatusAround follows
    // these pointers without a test.
    std::erase(connected_, nullptr);

    for (const auto [positive, negative] : GridLinks::Axes(field_->Grid().Shape())) {
        HexaScript* const above = Neighbour(positive);
        HexaScript* const below = Neighbour(negative);
        // With this cell at 0 on the axis, the pairs are (2, 1), (1, -1) and (-2, -1). Each link
        // runs from the first cell to the second, which makes 0 the third cell of the line.
        pairs_.push_back({Neighbour(GridLinks::TwoSteps(positive)), above, negative});
        pairs_.push_back({above, below, GridLinks::TwoSteps(negative)});
        pairs_.push_back({Neighbour(GridLinks::TwoSteps(negative)), below, positive});
    }
    std::erase_if(pairs_, [](const HexaPair& pair) { return !pair.as1 || !pair.as2; });
}

void HexaScript::Reset() {
    MyState = HexaState::None;
    IsGrounded = false;
    IsStrictConstructionLocked = false;
    IsVisible = true;
    TemporaryColor.reset();
    Purpose.clear();
    text_.clear();
    value_.reset();
}

bool HexaScript::IsReadOnly() const {
    if (const Puzzle* puzzle = field_->CurrentPuzzle()) {
        if (puzzle->showSolutionMode) return true;
        // Any cell can meet a value-only target, so the player may change their mind about which one does.
        const bool valueOnly = puzzle->game.TargetingModeResolved() == TargetingMode::ValueOnly;
        if (valueOnly && MyState == HexaState::TargetAchieved) return false;
    }
    return PlayFieldPresentation::IsReadOnly(MyState, field_->Settings(), field_->MyFieldType(),
                                             IsStrictConstructionLocked);
}

HexaState HexaScript::VisualState() const {
    return PlayFieldPresentation::VisualStateForColors(MyState, field_->Settings(), field_->MyFieldType(),
                                                       IsStrictConstructionLocked);
}

bool HexaScript::IsOpenWritableTargetCell() const {
    if (MyState == HexaState::TargetMutable) return true;
    const Puzzle* puzzle = field_->CurrentPuzzle();
    if (!IsEditable() || !puzzle || puzzle->currentTargetIndex >= puzzle->game.TargetCount()) return false;
    // A target without a position equals no index, so in that case only the TargetMutable state
    // above can mark a cell as open.
    return puzzle->game.t[puzzle->currentTargetIndex].position == index_;
}

bool HexaScript::IsLastGameTarget() const {
    const Puzzle* puzzle = field_->CurrentPuzzle();
    if (!puzzle || !puzzle->game.TargetExists()) return true;
    // When the last target has no position, value_or puts this cell's own index in its place, so
    // any cell counts as the last target.
    return puzzle->game.t.back().position.value_or(index_) == index_;
}

bool HexaScript::AgreesWithLines() const {
    if (!value_ || !field_->Numbers().IsAllowedCellValue(*value_)) return false;
    // Lines that do not count are passed over, so a cell without counting lines agrees with any
    // allowed value.
    return std::ranges::all_of(pairs_, [value = *value_](const HexaPair& pair) {
        return !pair.IsAssociated() || pair.AssociatedEquationHolds(value);
    });
}

bool HexaScript::LinesConflict() const {
    std::optional<int> implied;
    for (const HexaPair& pair : pairs_) {
        const std::optional<int> value = pair.IsAssociated() ? pair.GetAssociatedValue() : std::nullopt;
        if (!value) continue;
        // Lines implying 5, 5 and 7 conflict at the 7. If all agree, the shared value can still
        // conflict below by not being allowed.
        if (implied && implied != value) return true;
        implied = value;
    }
    return implied && !field_->Numbers().IsAllowedCellValue(*implied);
}

void HexaScript::CheckMyStatus() {
    if (!IsEditable()) return;
    // Disagreement is tested before the open target, so a wrong entry there shows as Error; once
    // corrected, the cell is found again by its position. Text that does not parse has no value
    // and is an Error too.
    if (!text_.empty() && !AgreesWithLines()) {
        MyState = HexaState::Error;
    } else if (IsOpenWritableTargetCell()) {
        MyState = HexaState::TargetMutable;
    } else if (!text_.empty()) {
        MyState = HexaState::Set;
    } else {
        const bool marksConflicts = field_->Settings().ContradictingCellTreatment != ContradictingCellTreatment::Error;
        MyState = marksConflicts && LinesConflict() ? HexaState::Conflict : HexaState::None;
    }
}

void HexaScript::CheckStatusAround() {
    // This cell goes first: an Error no longer counts in its neighbours' lines, so they must be
    // judged against its new state.
    CheckMyStatus();
    for (HexaScript* cell : connected_) cell->CheckMyStatus();
}

}  // namespace vintaro

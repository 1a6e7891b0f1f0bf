/*
 * Sorts filled cells into sound ones and errors by spreading outward from the givens, pass after
 * pass. Where a broken line leaves several cells to blame, two strategies rerun that spread with
 * more errors fixed in advance: one follows the order of the list, the other tries suspects in
 * grid order and keeps what saves more. `BestVerdict` picks between the two readings, and
 * `AuditFilledCells` judges the cells that the spread did not reach and writes the states to the
 * board.
 */
#include "board/rules/board_audit.h"

#include <algorithm>

#include "board/rules/grounding.h"

namespace vintaro {
namespace {

struct Verdict {
    /// The given cells, and those that follow from them without breaking a line.
    CellSet sound;
    // Starts with the errors known beforehand and grows as cells are judged.
    CellSet errors;
    /// The cells of the broken lines in which more than one could be the error.
    CellSet suspects;
};

bool LiesIn(const CellSet& cells, const HexaPair& pair) {
    return cells[pair.as1->Ordinal()] && cells[pair.as2->Ordinal()];
}

/// The cells of `others` with which `cell` breaks a line.
CellSet PartnersInBrokenLines(const HexaScript& cell, const CellSet& others) {
    CellSet partners;
    for (const HexaPair& pair : cell.Pairs()) {
        if (!LiesIn(others, pair) || pair.AssociatedEquationHolds(cell.GetValue().value_or(0))) continue;
        // Both go in, since the line alone does not tell which of them is wrong.
        partners.set(pair.as1->Ordinal()).set(pair.as2->Ordinal());
    }
    return partners;
}

// Expects an undecided cell. It is compared with sound cells only, so one already found wrong
// cannot drag its neighbours down. The result depends on the order of the calls: of two cells that
// contradict each other, the one judged first becomes sound and the second the error.
void Judge(const HexaScript& cell, Verdict& verdict) {
    const CellSet partners = PartnersInBrokenLines(cell, verdict.sound);
    (partners.none() ? verdict.sound : verdict.errors).set(cell.Ordinal());
    // A cell that fits no line at all carries the blame alone, and its partners are not suspected.
    if (partners.any() && FitsSomeLine(cell)) verdict.suspects |= CellSet(partners).set(cell.Ordinal());
}

bool IsUndecided(const HexaScript& cell, const Verdict& verdict) {
    return NeedsGrounding(cell) && !verdict.sound[cell.Ordinal()] && !verdict.errors[cell.Ordinal()];
}

Verdict JudgeOutwardFromGivens(const FieldScript& field, const CellSet& knownErrors) {
    Verdict verdict{.errors = knownErrors};
    for (const HexaScript& cell : field.Cells()) {
        verdict.sound[cell.Ordinal()] = IsGivenCell(cell) && !cell.Text().empty();
    }
    // Each pass goes one step outward, because a cell must be reached by a pair that was sound
    // before the pass began. With givens A and B, a cell C on their line is judged in the first
    // pass, and a cell D that needs B and C waits for the second. A pass that adds no sound cell
    // ends the loop, as new errors lead nowhere.
    for (CellSet earlier; earlier != verdict.sound;) {
        earlier = verdict.sound;
        const auto liesInEarlier = [&](const HexaPair& pair) { return LiesIn(earlier, pair); };
        for (const HexaScript& cell : field.Cells()) {
            if (IsUndecided(cell, verdict) && std::ranges::any_of(cell.Pairs(), liesInEarlier)) Judge(cell, verdict);
        }
    }
    return verdict;
}

CellSet CellsWithoutAllowedValue(const FieldScript& field) {
    CellSet cells;
    for (const HexaScript& cell : field.Cells()) {
        const std::optional<int> value = cell.GetValue();
        cells[cell.Ordinal()] = NeedsGrounding(cell) && !(value && field.Numbers().IsAllowedCellValue(*value));
    }
    return cells;
}

/// Between two readings that keep equally many cells, the one that keeps a target is the player's.
int Worth(const FieldScript& field, const Verdict& verdict) {
    int worth = 0;
    for (const HexaScript& cell : field.Cells()) {
        if (!verdict.sound[cell.Ordinal()]) continue;
        // With the weights 3 and 2 a single target decides a tie but does not outweigh a further
        // cell: a target and one other cell make 5, three other cells make 6.
        worth += IsAnyTargetState(cell.MyState) || cell.IsOpenWritableTargetCell() ? 3 : 2;
    }
    return worth;
}

// Greedy search in one sweep over the grid. Each accepted error stays fixed for the later
// attempts, and the suspects are then those of the new reading, so a cell already passed is not
// tried again.
Verdict VerdictThatKeepsMost(const FieldScript& field) {
    CellSet knownErrors = CellsWithoutAllowedValue(field);
    Verdict best = JudgeOutwardFromGivens(field, knownErrors);
    for (const HexaScript& cell : field.Cells()) {
        if (!best.suspects[cell.Ordinal()] || !cell.IsSet()) continue;
        const CellSet errors = CellSet(knownErrors).set(cell.Ordinal());
        const Verdict other = JudgeOutwardFromGivens(field, errors);
        // A tie keeps the earlier reading. The blamed cell must also still break a line with cells
        // that stayed sound, or it would be marked wrong without a contradiction to show for it.
        if (Worth(field, other) <= Worth(field, best) || PartnersInBrokenLines(cell, other.sound).none()) continue;
        knownErrors = errors;
        best = other;
    }
    return best;
}

const HexaScript* LastListedSuspect(const FieldScript& field, const CellList& listed, const Verdict& verdict) {
    // Counts down without wrapping below zero, so an empty list simply yields null.
    for (size_t i = listed.size(); i-- > 0;) {
        const HexaScript* cell = field.GetObj(listed[i].Index());
        if (cell && verdict.suspects[cell->Ordinal()] && NeedsGrounding(*cell)) return cell;
    }
    return nullptr;
}

Verdict VerdictByListOrder(const FieldScript& field, const CellList& listed) {
    CellSet knownErrors = CellsWithoutAllowedValue(field);
    Verdict verdict = JudgeOutwardFromGivens(field, knownErrors);
    while (const HexaScript* cell = LastListedSuspect(field, listed, verdict)) {
        // The blamed cell enters the next run as an error and is not judged again there, so each
        // round moves on to another suspect.
        verdict = JudgeOutwardFromGivens(field, knownErrors.set(cell->Ordinal()));
    }
    return verdict;
}

/// Our own saves list the doubtful errors last. In any other list the order means nothing, and must not cost a value.
Verdict BestVerdict(const FieldScript& field, const CellList& listed) {
    const Verdict byOrder = VerdictByListOrder(field, listed);
    const Verdict bySize = VerdictThatKeepsMost(field);
    const auto decided = [](const Verdict& verdict) { return (verdict.sound | verdict.errors).count(); };
    // The list order is followed only if it settled all suspicion and decided at least as many
    // cells, sound or wrong, as the other reading.
    return byOrder.suspects.none() && decided(byOrder) >= decided(bySize) ? byOrder : bySize;
}

}  // namespace

bool FitsSomeLine(const HexaScript& cell) {
    const std::optional<int> value = cell.GetValue();
    return value && std::ranges::any_of(cell.Pairs(),
                                        [&](const HexaPair& pair) { return pair.AssociatedEquationHolds(*value); });
}

void AuditFilledCells(FieldScript& field, const CellList& listed) {
    Verdict verdict = BestVerdict(field, listed);
    // Unconnected cells are judged too, since a later move may ground them without looking at them.
    for (const HexaScript& cell : field.Cells()) {
        if (IsUndecided(cell, verdict)) Judge(cell, verdict);
    }
    for (HexaScript& cell : field.Cells()) {
        if (verdict.errors[cell.Ordinal()]) {
            cell.MyState = HexaState::Error;
        } else if (cell.IsSet()) {
            cell.MyState = cell.IsOpenWritableTargetCell() ? HexaState::TargetMutable : HexaState::Set;
        }
    }
}

}  // namespace vintaro

// One cell of a field: its text and state, its neighbours, and what the lines through it imply. This is the model
// only; the play screen reads it every frame and draws it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/color.h"
#include "board/cell/hexa_state.h"
#include "board/grid/grid_links.h"

namespace vintaro {

class FieldScript;
class HexaScript;

/// Two cells that make three in a line with a third, which lies beyond `as2` for a one-step link and between the two
/// for a two-step one.
struct HexaPair {
    HexaScript* as1;
    HexaScript* as2;
    /// From `as1` to `as2`.
    LinkValueType link;

    /// Whether the line counts for the third cell: see `HexaScript::CountsAsTripleBase`.
    bool IsAssociated() const;
    /// Both cells are given, or hold values that follow from the given ones.
    bool IsGrounded() const;
    /// The value that the pair forces on the third cell.
    std::optional<int> GetAssociatedValue() const;
    bool AssociatedEquationHolds(int cellValue) const;
    /// Both hold values and their line can be continued at one end at least. Only such a pair passes grounding on.
    bool ImpliesCells() const;
};

/// Cells belong to their field and last until its next `Init`; whatever may outlive that holds a `CellIndex`.
class HexaScript {
public:
    HexaScript(FieldScript& field, CellIndex index, int ordinal) : field_(&field), index_(index), ordinal_(ordinal) {}

    HexaState MyState = HexaState::None;
    bool IsGrounded = false;
    /// No grounded line leads to this empty cell.
    bool IsStrictConstructionLocked = false;
    bool IsVisible = true;
    /// Laid over the face colour by the end-of-game animation and the tutorial.
    std::optional<Color> TemporaryColor;
    /// What a key of the choice field does.
    std::string Purpose;

    const FieldScript& Field() const { return *field_; }
    CellIndex Index() const { return index_; }
    int X() const { return index_.x; }
    int Y() const { return index_.y; }
    /// The place in `FieldScript::Cells()`.
    int Ordinal() const { return ordinal_; }

    const std::string& Text() const { return text_; }
    /// Changes no state.
    void SetText(std::string text);
    /// Writes the value in the field's notation, or clears the text. Throws `std::out_of_range` when it does not fit.
    void SetValue(std::optional<int> value);
    /// Nothing when the text is empty or does not parse.
    std::optional<int> GetValue() const { return value_; }

    /// Null beyond the edge and for a direction that the grid lacks.
    HexaScript* Neighbour(LinkValueType link) const;
    /// The cells one and two steps away: all that share a line of three with this one.
    std::span<HexaScript* const> GetConnectedCells() const { return connected_; }
    /// Every pair of cells that makes a line with this one, filled or not; per axis above, around and below it.
    std::span<const HexaPair> Pairs() const { return pairs_; }

    bool IsEditable() const { return !IsFixedState(MyState); }
    /// Holds a text of the player's.
    bool IsSet() const { return IsEditable() && !text_.empty(); }
    bool IsReadOnly() const;
    /// The state whose colours the cell shows.
    HexaState VisualState() const;
    /// The target that the player is to fill, even while it is in another state such as `Error`.
    bool IsOpenWritableTargetCell() const;
    /// Whether other cells are measured against this one. Errors, targets not reached yet and the last one are not.
    bool CountsAsTripleBase() const;
    bool IsLastGameTarget() const;

    /// Sets the state that follows from the text and the lines through the cell. Fixed states stay.
    void CheckMyStatus();
    /// `CheckMyStatus` on this cell, then on the connected ones.
    void CheckStatusAround();

private:
    friend class FieldScript;

    void LinkToNeighbours();
    void Reset();
    bool AgreesWithLines() const;
    bool LinesConflict() const;

    FieldScript* field_;
    CellIndex index_;
    int ordinal_;
    std::string text_;
    std::optional<int> value_;
    std::vector<HexaScript*> connected_;
    std::vector<HexaPair> pairs_;
};

inline bool HexaScript::CountsAsTripleBase() const {
    if (text_.empty()) return false;
    if (MyState == HexaState::Target) return !IsLastGameTarget();
    return MyState != HexaState::Error && MyState != HexaState::TargetMutable && MyState != HexaState::FutureTarget;
}

inline bool HexaPair::IsAssociated() const {
    return as1->CountsAsTripleBase() && as2->CountsAsTripleBase();
}

}  // namespace vintaro

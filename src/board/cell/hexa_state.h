// The states of a cell. They drive both the rules and the cell's looks.
#pragma once

namespace vintaro {

enum class HexaState {
    /// Empty, with nothing to mark.
    None = 0,
    /// Filled, and following from the given cells.
    SetAndGrounded = 1,
    SetAndUngrounded = 2,
    /// Filled and in agreement with its lines; grounding has not looked at it yet.
    Set = 3,
    /// Empty, but its lines imply different values or one that is not allowed.
    Conflict = 4,
    /// A given cell.
    Source = 5,
    /// A target shown with its value.
    Target = 6,
    /// The open target, which the player fills.
    TargetMutable = 7,
    Disabled = 8,
    Activ = 9,
    /// Being typed into.
    Changing = 10,
    /// A usable key of the choice field.
    Choice = 11,
    ChoiceAssignment = 12,
    Error = 13,
    /// A later target, not open yet.
    FutureTarget = 14,
    TargetAchieved = 15,
};

constexpr bool IsAnyTargetState(HexaState state) {
    return state == HexaState::Target || state == HexaState::TargetMutable || state == HexaState::FutureTarget ||
           state == HexaState::TargetAchieved;
}

/// A cell in a fixed state takes no input, and the status check leaves it alone.
constexpr bool IsFixedState(HexaState state) {
    return state == HexaState::Source || state == HexaState::Target || state == HexaState::Disabled ||
           state == HexaState::FutureTarget || state == HexaState::TargetAchieved;
}

/// States that last only while a cell is edited; the undo history never restores them.
constexpr bool IsTransientUiState(HexaState state) {
    return state == HexaState::Activ || state == HexaState::Changing;
}

}  // namespace vintaro

// The click of one frame, once it is known what it hit.
#pragma once

#include <string>
#include <variant>

#include "board/grid/cell_index.h"
#include "settings/choice_field_layouts.h"

namespace vintaro {

/// A usable key of the choice field.
struct ChoiceKey {
    KeyCode code;
    /// What a digit key or the minus key types; empty for all others.
    std::string typed;
};

/// A cell of the play field, or a key.
using UserEvent = std::variant<CellIndex, ChoiceKey>;

}  // namespace vintaro

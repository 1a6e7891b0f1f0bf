// The eight layouts of the choice field, the key pad below the play field: one for each cell shape, mode and range
// of digits.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "base/color.h"

namespace vintaro {

/// Identifies a key of the pad in every layout, by its counterpart on a keyboard.
enum class KeyCode {
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    A,
    B,
    C,
    D,
    E,
    F,
    /// Makes a given cell.
    S,
    /// Makes a target.
    T,
    Minus,
    Delete,
    Escape,
    Return,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    /// Undo.
    PageUp,
    /// Redo.
    PageDown,
    /// Clears a given cell's or a target's mark. No built-in layout has this key or the next.
    R,
    /// Opens the main menu.
    M,
};

struct KeyMapping {
    int IdxX = 0;
    int IdxY = 0;
    /// A literal label, or "@" and a text key.
    std::string Text;

    bool operator==(const KeyMapping&) const = default;
};

/// Percentages are of the virtual screen, from its bottom left.
struct ChoiceFieldStruct {
    std::map<KeyCode, KeyMapping> KeysAndTexts;

    float BackgroundFromXPercent = 0;
    float BackgroundToXPercent = 100;
    float BackgroundFromYPercent = 0;
    float BackgroundToYPercent = 28;
    // The inner rectangle, in which the cells are laid out.
    float FromXPercent = 0.2F;
    float ToXPercent = 99.8F;
    float FromYPercent = 0.1F;
    float ToYPercent = 27.9F;

    Color BackgroundColor;
    int ColumnCount = 0;
    int HalfRowCount = 0;
};

/// By the names that `GameLogicKindInfo::ChoiceFieldKey` gives.
using ChoiceFieldLayouts = std::map<std::string, ChoiceFieldStruct, std::less<>>;

ChoiceFieldLayouts DefaultChoiceFields();

}  // namespace vintaro

/*
 * Lays out each pad as rows of keys in reading order and converts them into a map from key to cell
 * and label. CreatorLayout does the conversion; PlayerLayout runs it first and then removes two
 * keys, lifts the pad and changes its colour. DefaultChoiceFields feeds five grids through these
 * two to get eight layouts, because three of the grids serve both player and creator. The grids
 * are local, and the layouts keep their own copies of positions and labels.
 */
#include "settings/choice_field_layouts.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace vintaro {
namespace {

using enum KeyCode;

/// Rows as they appear on the screen, the highest first.
using KeyGrid = std::initializer_list<std::initializer_list<std::optional<KeyCode>>>;
// An empty place still uses up its column, so the keys to its right stay where they are drawn.
constexpr std::nullopt_t kGap = std::nullopt;

/// In the order of `KeyCode`.
constexpr std::array<std::string_view, 28> kLabels{
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "a",
    "b",
    "c",
    "d",
    "e",
    "f",
    "@choice.source",
    "@choice.target",
    "-",
    "Del",
    "Esc",
    "OK",
    "@choice.left",
    "@choice.right",
    "@choice.up",
    "@choice.down",
    "@choice.undo",
    "@choice.redo",
};
// Labels are looked up by the number of the key, so the table has to run exactly to PageDown. The
// check catches a missing label, but not two in the wrong order.
static_assert(kLabels.size() == static_cast<size_t>(PageDown) + 1);

// The column and half row counts are taken as given and not compared with the grid, so a change in
// a grid's size must be matched in the calls below.
ChoiceFieldStruct CreatorLayout(int columnCount, int halfRowCount, KeyGrid grid) {
    ChoiceFieldStruct layout{
        .BackgroundColor = {1, 0.75F, 1}, .ColumnCount = columnCount, .HalfRowCount = halfRowCount};
    // Rows are written from the top but counted from the bottom. With the three rows of `hex`,
    // Digit3 gets column 0 and row 2, and Digit1 gets column 0 and row 0.
    int row = static_cast<int>(grid.size());
    for (const auto& keys : grid) {
        --row;
        int column = 0;
        for (const std::optional<KeyCode> key : keys) {
            // A key listed twice in a grid keeps only its later place. R and M lie beyond the
            // label table, so `at` would throw for them.
            if (key) layout.KeysAndTexts[*key] = {column, row, std::string(kLabels.at(static_cast<size_t>(*key)))};
            ++column;
        }
    }
    return layout;
}

/// A player's pad has no keys for given cells and targets, and stands clear of the bottom edge.
ChoiceFieldStruct PlayerLayout(int columnCount, int halfRowCount, KeyGrid grid) {
    ChoiceFieldStruct layout = CreatorLayout(columnCount, halfRowCount, grid);
    // The other keys do not move up, so S and T leave holes. A grid without them, such as
    // `hexPlayerBase16`, passes through unchanged.
    layout.KeysAndTexts.erase(S);
    layout.KeysAndTexts.erase(T);
    layout.BackgroundFromYPercent = 3;
    layout.FromYPercent = 3.1F;
    layout.BackgroundColor = {1, 1, 0.5F};
    return layout;
}

}  // namespace

ChoiceFieldLayouts DefaultChoiceFields() {
    // clang-format off
    const KeyGrid hex{
        {Digit3, kGap,   Digit8, S,      PageUp,    T,         PageDown,   kGap},
        {Digit2, Digit4, Digit7, Digit9, LeftArrow, UpArrow,   RightArrow, Escape},
        {Digit1, Digit5, Digit6, Digit0, Minus,     DownArrow, Delete,     Return}};
    // This pad and the creator's below share the places of digits, letters and Delete, but not
    // those of Minus, Escape, Return, the arrows, undo and redo. A rearrangement of one does not
    // carry over to the other.
    const KeyGrid hexPlayerBase16{
        {Digit4, kGap,   B,      kGap, PageUp,    kGap,      PageDown,   kGap},
        {Digit3, Digit5, A,      C,    LeftArrow, UpArrow,   RightArrow, kGap},
        {Digit2, Digit6, Digit9, D,    Digit0,    DownArrow, Escape,     Return},
        {Digit1, Digit7, Digit8, E,    F,         Minus,     Delete,     kGap}};
    const KeyGrid hexCreatorBase16{
        {Digit4, kGap,   B,      kGap, S,      kGap,      T,         kGap},
        {Digit3, Digit5, A,      C,    Minus,  PageUp,    UpArrow,   PageDown},
        {Digit2, Digit6, Digit9, D,    Digit0, LeftArrow, DownArrow, RightArrow},
        {Digit1, Digit7, Digit8, E,    F,      Escape,    Delete,    Return}};
    const KeyGrid square{
        {Digit4, Digit5, Delete, PageUp,    PageDown,   Escape},
        {Digit3, Digit6, Minus,  LeftArrow, RightArrow, S},
        {Digit2, Digit7, Digit0, UpArrow,   DownArrow,  T},
        {Digit1, Digit8, Digit9, kGap,      kGap,       Return}};
    // Seven columns by four rows hold exactly the 28 labelled keys, so there is no gap left for
    // another.
    const KeyGrid squareBase16{
        {Digit4, Digit5, C,      D,      PageUp,    PageDown,   Escape},
        {Digit3, Digit6, B,      E,      LeftArrow, RightArrow, S},
        {Digit2, Digit7, A,      F,      UpArrow,   DownArrow,  T},
        {Digit1, Digit8, Digit9, Digit0, Minus,     Delete,     Return}};
    // clang-format on

    return {
        {"VOZERIROV", PlayerLayout(8, 5, hex)},
        {"DORIVOVADA", CreatorLayout(8, 6, hex)},
        {"VOZERIROV_BASE16", PlayerLayout(8, 7, hexPlayerBase16)},
        {"DORIVOVADA_BASE16", CreatorLayout(8, 7, hexCreatorBase16)},
        {"TETPLAYER", PlayerLayout(6, 4, square)},
        {"TETCREATOR", CreatorLayout(6, 4, square)},
        {"TETPLAYER_BASE16", PlayerLayout(7, 4, squareBase16)},
        {"TETCREATOR_BASE16", CreatorLayout(7, 4, squareBase16)},
    };
}

}  // namespace vintaro

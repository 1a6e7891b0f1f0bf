/*
 * Looks a key's purpose up in a small table built at compile time, where the first row with that
 * purpose gives the path.
 */
#include "board/cell/choice_field_icons.h"

#include <array>

namespace vintaro::ChoiceFieldIcons {
namespace {

struct Icon {
    std::string_view purpose;
    std::string_view resourcePath;
};

constexpr std::array kIcons{
    Icon{"choice.left", "ChoiceField/LEFT"}, Icon{"choice.right", "ChoiceField/RIGHT"},
    Icon{"choice.up", "ChoiceField/UP"},     Icon{"choice.down", "ChoiceField/DOWN"},
    Icon{"choice.undo", "ChoiceField/UNDO"}, Icon{"choice.redo", "ChoiceField/REDO"},
};

}  // namespace

std::optional<std::string_view> TryGetResourcePath(std::string_view purpose) {
    // The comparison is exact, case included, so "choice.Left" finds no row and gives nothing.
    for (const Icon& icon : kIcons) {
        if (icon.purpose == purpose) return icon.resourcePath;
    }
    return std::nullopt;
}

}  // namespace vintaro::ChoiceFieldIcons

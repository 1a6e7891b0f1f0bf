// The keys of the choice field that show a picture in place of their text.
#pragma once

#include <optional>
#include <string_view>

namespace vintaro::ChoiceFieldIcons {

/// The resource path of the picture for a key's purpose, such as "ChoiceField/UNDO" for "choice.undo".
std::optional<std::string_view> TryGetResourcePath(std::string_view purpose);

}  // namespace vintaro::ChoiceFieldIcons

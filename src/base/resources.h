// The pictures, sounds and texts that ship with the program, found by their path below assets/.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vintaro::Resources {

/// The assets folder of this build or installation.
const std::string& Folder();

/// The file of a resource such as "PlayField/target", which may be named with or without its extension.
std::optional<std::string> Locate(std::string_view path);

/// Its content.
std::optional<std::string> Load(std::string_view path);

}  // namespace vintaro::Resources

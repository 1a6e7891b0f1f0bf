// The files that shared games are written to, in the folder "SharedGames" of the game's data. They are never removed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vintaro::GamePayloadFile {

/// Below the data folder, unless another one is given.
std::string GetShareFolderPath(std::string_view overrideFolder = {});
/// ".txt" for a link, else ".vintaro.json".
std::string_view GetExportExtension(std::string_view text);
/// A name that cannot leave its folder; nothing for a blank one.
std::optional<std::string> SanitizeName(std::string_view name);
/// The local time as "yyyyMMdd_HHmmss".
std::string DefaultBaseName();

// Both replace a file of that name, and throw for a blank text and when the file cannot be written.
/// Returns the full path. A blank name means the default one.
std::string ExportPayloadJsonToShareFolder(std::string_view text, std::string_view baseName);
void ExportPayloadJsonToFile(std::string_view text, const std::string& path);

}  // namespace vintaro::GamePayloadFile

// Hands an exported file to other apps through the share sheet: as a file when it can, else as its text. On the
// desktop it is always the text, and the sheet is the clipboard.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vintaro::NativeFileShare {

inline constexpr std::string_view DefaultMimeType = "application/octet-stream";
inline constexpr int FlagGrantReadUriPermission = 1;
inline constexpr int MatchDefaultOnly = 0x10000;

struct Result {
    /// A chooser was started. What the player then does in it is never reported back.
    bool started = false;
    /// Why none was.
    std::string LastError;
};

std::string FileProviderAuthority();

/// Never throws, and shows nothing of its own.
Result TryShareFile(const std::string& filePath, std::string_view mimeType = DefaultMimeType,
                    const std::optional<std::string>& chooserTitle = std::nullopt);

}  // namespace vintaro::NativeFileShare

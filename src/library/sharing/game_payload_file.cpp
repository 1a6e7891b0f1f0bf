/*
 * Chooses folder, name and extension for a shared game and writes its text there. The name is
 * cleaned before the extension is added, and a blank one gives way to the local time. Both exports
 * end in the same checks and the same atomic write, whose errors go on to the caller.
 */
#include "library/sharing/game_payload_file.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/core.h>

#include "base/files.h"
#include "base/text.h"
#include "platform/device.h"

namespace vintaro::GamePayloadFile {
namespace {

constexpr size_t kMaxNameLength = 80;

/// A zero byte, which a synchronised name may hold, would cut the path short of its extension.
bool BreaksAPath(char character) {
    return character == '/' || character == '\\' || character == '\0';
}

}  // namespace

std::string GetShareFolderPath(std::string_view overrideFolder) {
    // The subfolder is added to an override too: "/tmp/x" becomes "/tmp/x/SharedGames".
    return JoinPath(IsBlank(overrideFolder) ? Device::Get().DataFolder() : std::string(overrideFolder), "SharedGames");
}

std::string_view GetExportExtension(std::string_view text) {
    // Looks at the start alone, ignoring case and leading blanks, so "  HTTP" counts as a link.
    return StartsWithIgnoreCase(TrimStart(text), "http") ? ".txt" : ".vintaro.json";
}

std::optional<std::string> SanitizeName(std::string_view name) {
    if (IsBlank(name)) return std::nullopt;
    // The extension comes on top of this limit. Trimming goes first, so outer blanks use none of
    // it.
    std::string safe = TruncateUtf16(Trim(name), kMaxNameLength);
    std::ranges::replace_if(safe, BreaksAPath, '_');
    return safe;
}

std::string DefaultBaseName() {
    // Read once, so that the offset belongs to the same moment as the time.
    const UnixMs now = Now::Utc();
    const CivilTime local = ToCivilTime(now + Runtime::Current().GetClock().LocalOffset(now));
    return fmt::format("{:04}{:02}{:02}_{:02}{:02}{:02}", local.year, local.month, local.day, local.hour, local.minute,
                       local.second);
}

std::string ExportPayloadJsonToShareFolder(std::string_view text, std::string_view baseName) {
    const std::string fileName = SanitizeName(baseName).value_or(DefaultBaseName()).append(GetExportExtension(text));
    std::string path = JoinPath(GetShareFolderPath(), fileName);
    ExportPayloadJsonToFile(text, path);
    return path;
}

void ExportPayloadJsonToFile(std::string_view text, const std::string& path) {
    // Checked before the write, so a blank text leaves an existing file untouched.
    if (IsBlank(text)) throw std::invalid_argument("Empty payloadJson");
    if (IsBlank(path)) throw std::invalid_argument("Empty filePath");
    WriteFileAtomically(path, text);
}

}  // namespace vintaro::GamePayloadFile

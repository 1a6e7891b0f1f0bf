/*
 * Tries to share a file in two ways and reports the outcome as a Result. The file is first copied
 * to the cache and offered to other apps by its address; if that gives no address or fails, its
 * contents are sent as plain text. Helpers turn the errors they expect into failures, and
 * TryShareFile catches the remaining standard exceptions.
 */
#include "library/sharing/native_file_share.h"

#include "base/app_constants.h"
#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "localization/hex_localization.h"
#include "platform/android_bridge.h"
#include "platform/device.h"

namespace vintaro::NativeFileShare {
namespace {

AndroidBridge& Android() {
    return Device::Get().Android();
}

Result Failure(std::string reason) {
    return {.LastError = std::move(reason)};
}

/// The file provider serves only the cache folder.
std::string PrepareSharePath(const std::string& filePath) {
    const std::string cacheFolder = Device::Get().CacheFolder();
    if (cacheFolder.empty()) return filePath;
    try {
        // Keeps the file's own name, which later serves as the subject. An earlier copy of that
        // name is replaced.
        std::string copy = JoinPath(cacheFolder, FileNameOf(filePath));
        WriteFileAtomically(copy, ReadFile(filePath));
        return copy;
    } catch (const FileError& error) {
        Log::Warning("NativeFileShare: cache copy failed, using original path: {}", error.what());
        // Not the end of the attempt: even if the provider refuses this path, the text route can
        // still read it.
        return filePath;
    }
}

Result StartChooser(const SendIntent& intent, const std::string& title) {
    try {
        Android().StartChooser(intent, title);
        // Says that the call did not throw, not that anything was sent.
        return {.started = true};
    } catch (const std::exception& error) {
        Log::Error("NativeFileShare startActivity: {}", error.what());
        return Failure(error.what());
    }
}

void GrantUriToIntentHandlers(const SendIntent& intent, const std::string& uri) {
    // The player has not chosen yet, so each app that could take the intent gets leave to read
    // this one address.
    for (const std::string& package : Android().QueryIntentActivities(intent, MatchDefaultOnly)) {
        Android().GrantUriPermission(package, uri, FlagGrantReadUriPermission);
    }
}

/// Nothing when the file provider serves no address for the file, as the desktop's serves only pictures: the text
/// route is then the way, and nothing has failed.
std::optional<Result> TryLaunchFileShare(const std::string& path, std::string_view mimeType, const std::string& title) {
    try {
        const std::optional<std::string> uri = Android().GetUriForFile(FileProviderAuthority(), path);
        if (!uri) return std::nullopt;
        // The address is also set as clip data because Android extends the read flag to clip data,
        // and a chooser can pass the grant on that way.
        const SendIntent intent{.type = std::string(mimeType),
                                .subject = FileNameOf(path),
                                .streamUri = uri,
                                .clipUri = uri,
                                .flags = FlagGrantReadUriPermission};
        // Before the chooser, since the chosen app may open the file at once.
        GrantUriToIntentHandlers(intent, *uri);
        return StartChooser(intent, title);
    } catch (const std::exception& error) {
        Log::Error("NativeFileShare file share: {}", error.what());
        return Failure(fmt::format("File share: {}", error.what()));
    }
}

Result TryLaunchTextShare(const std::string& path, const std::string& title) {
    std::string text;
    try {
        text = ReadFile(path);
    } catch (const FileError& error) {
        return Failure(fmt::format("Read file: {}", error.what()));
    }
    // There would be nothing to send, so no chooser is opened.
    if (text.empty()) return Failure("File is empty");
    const std::string subject = fmt::format("{} {}", ApplicationSettings::GameDisplayName, FileNameOf(path));
    return StartChooser({.type = "text/plain", .subject = subject, .text = std::move(text)}, title);
}

Result TryShareFileAndroid(const std::string& filePath, std::string_view mimeType, const std::string& title) {
    if (!FileExists(filePath)) {
        Log::Error("NativeFileShare: file not found: {}", filePath);
        return Failure("File not found");
    }
    if (!Android().HasActivity()) return Failure("No Android activity");

    const std::string path = PrepareSharePath(filePath);
    // Three outcomes: no address goes on to the text quietly, a started chooser ends here, and a
    // failure is logged before the text is tried. The caller then gets the result of the text
    // route.
    if (const std::optional<Result> result = TryLaunchFileShare(path, mimeType, title)) {
        if (result->started) return *result;
        Log::Warning("NativeFileShare: file share failed ({}), trying text fallback.", result->LastError);
    }
    return TryLaunchTextShare(path, title);
}

}  // namespace

std::string FileProviderAuthority() {
    // Has to match the authority under which the app's manifest declares its provider. Package
    // "a.b" gives "a.b.fileprovider".
    return Android().PackageName() + ".fileprovider";
}

Result TryShareFile(const std::string& filePath, std::string_view mimeType,
                    const std::optional<std::string>& chooserTitle) {
    if (IsBlank(filePath)) return Failure("Empty file path");
    try {
        // The default title is looked up inside the try, so that an error there becomes a Result
        // as well.
        return TryShareFileAndroid(filePath, mimeType,
                                   chooserTitle.value_or(HexLocalization::Get("dialog.share_chooser")));
    } catch (const std::exception& error) {
        Log::Error("NativeFileShare: {}", error.what());
        return Failure(error.what());
    }
}

}  // namespace vintaro::NativeFileShare

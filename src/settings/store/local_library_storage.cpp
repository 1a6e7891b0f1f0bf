/*
 * Keeps the library as JSON text in one preference and in a mirror file. Load turns to the file
 * only when the preference is blank or does not parse, and copies a tree found there back into the
 * preference. Store writes the file first, but the saving of the preference alone decides whether
 * it succeeded.
 */
#include "settings/store/local_library_storage.h"

#include <utility>

#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "platform/device.h"
#include "platform/preferences.h"
#include "settings/store/string_store_json.h"

namespace vintaro::LocalLibraryStorage {
namespace {

std::string DataPath(std::string_view name) {
    return JoinPath(Device::Get().DataFolder(), name);
}

std::string ReadMirror() {
    const std::string path = DataPath(kFileName);
    try {
        // A missing file reads as an empty text, so a first start logs no warning.
        return FileExists(path) ? ReadFile(path) : "";
    } catch (const FileError& error) {
        Log::Warning("USER_GAMES: could not read file. {}", error.what());
        SetFileAside(path);
        return "";
    }
}

void WriteMirror(std::string_view json) {
    try {
        WriteFileAtomically(DataPath(kFileName), json);
    } catch (const FileError& error) {
        Log::Warning("USER_GAMES: could not write file. {}", error.what());
    }
}

void DeletePersistedUserGamesFile() {
    const std::string path = DataPath(kFileName);
    // The ".tmp" neighbour goes too, so that no other copy of a deleted library stays behind.
    for (const std::string& file : {path, path + ".tmp"}) {
        if (!RemovePath(file)) Log::Warning("USER_GAMES: could not delete file. {}", file);
    }
}

std::optional<StringStore> Parse(std::string_view origin, std::string_view json, std::string& error) {
    Log::Info("USER_GAMES: loading {} tree JSON ({} chars).", origin, Utf16Length(json));
    Log::Info("USER_GAMES: deserializing tree JSON (path depth limit {}, JSON nesting limit {}).",
              StringStoreLimits::MaxPathDepth, StringStoreLimits::MaxJsonNestingDepth);
    StringStore tree;
    if (!StringStoreJson::TryPopulateFromJson(json, tree, error)) return std::nullopt;
    return tree;
}

std::optional<StringStore> LoadFromPreference(std::string& error) {
    const std::string json = Device::Prefs().GetString(kKey);
    // Leaves error untouched, so an empty library is not reported as a failure.
    if (IsBlank(json)) return std::nullopt;
    std::optional<StringStore> tree = Parse("local", json, error);
    if (!tree) {
        Log::Warning("USER_GAMES: the stored tree does not load; trying the file. Reason: {}", error);
        // The text is set aside before the key is deleted; in the other order, a stop between the
        // two steps could lose it.
        SetTextAside(DataPath(kKey), json);
        Device::Prefs().DeleteKey(kKey);
        Device::Prefs().Save();
    }
    return tree;
}

std::optional<StringStore> LoadFromMirror(std::string& error) {
    std::string json = ReadMirror();
    if (IsBlank(json)) return std::nullopt;
    std::optional<StringStore> tree = Parse("file", json, error);
    if (tree) {
        // Moved only after Parse, which reads the text through a view.
        Device::Prefs().SetString(kKey, std::move(json));
    } else {
        SetFileAside(DataPath(kFileName));
    }
    return tree;
}

}  // namespace

std::optional<StringStore> Load() {
    std::string error;
    if (auto tree = LoadFromPreference(error)) return tree;
    if (auto tree = LoadFromMirror(error)) return tree;
    // A reason left by the preference survives a blank file, so this still reports it. When both
    // are blank, error is empty and nothing is logged.
    if (!error.empty())
        Log::Error("USER_GAMES: failed to load saved games tree; resetting to empty. Reason: {}", error);
    return std::nullopt;
}

bool Store(std::string json) {
    std::string before = Device::Prefs().GetString(kKey);
    // Must come before the next line, which moves json away.
    WriteMirror(json);
    Device::Prefs().SetString(kKey, std::move(json));
    if (Device::Prefs().Save()) return true;

    // The player is told that nothing was saved, so the next save of any other preference must not bring it in.
    Device::Prefs().SetString(kKey, std::move(before));
    // Needs the old text back in the preference first, because the file is rebuilt from it. If the
    // old text was empty, the file just written is deleted.
    RewriteUserGamesFileFromPreferences();
    return false;
}

void RewriteUserGamesFileFromPreferences() {
    const std::string json = Device::Prefs().GetString(kKey);
    if (json.empty()) {
        DeletePersistedUserGamesFile();
    } else {
        WriteMirror(json);
    }
}

}  // namespace vintaro::LocalLibraryStorage

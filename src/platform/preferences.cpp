/*
 * Reads the file once, in the constructor, and answers from memory after that. Setters and
 * DeleteKey only mark the store as changed; Save then writes all the values as one JSON object.
 */
#include "platform/preferences.h"

#include <filesystem>

#include "base/files.h"
#include "base/json.h"
#include "base/log.h"
#include "platform/stored_state_notices.h"

namespace vintaro {

Preferences::Preferences(std::string path) : path_(std::move(path)) {
    if (!FileExists(path_)) {
        // Such as a folder: every save would fail, and every start would be a first one.
        std::error_code absent;
        // The overload with an error code does not throw when the path cannot be examined.
        if (std::filesystem::exists(path_, absent)) {
            Log::Error("Preferences: {} is no file, so nothing can be stored.", path_);
            StoredStateNotices::Add({.kind = StoredStateNotices::Kind::SettingsUnstorable, .path = path_});
        }
        return;
    }
    const std::optional<Json> stored = Json::TryParse(TryReadFile(path_).value_or(""));
    // Text that does not parse and JSON that is no object, such as [1], are treated alike. The
    // notice is added only when a copy was made, as it names the copy.
    if (!stored || !stored->IsObject()) {
        if (std::optional<std::string> copy = SetFileAside(path_)) {
            StoredStateNotices::Add(
                {.kind = StoredStateNotices::Kind::SettingsSetAside, .path = path_, .copy = std::move(*copy)});
        }
        return;
    }
    for (const auto& [key, value] : stored->Members()) {
        // Values of other kinds, such as a nested object, are not loaded, so the next Save that
        // writes drops them from the file.
        if (value.IsString()) values_.emplace(key, value.Text());
        if (const std::optional<int> number = value.AsInt()) values_.emplace(key, *number);
    }
}

bool Preferences::HasKey(std::string_view key) const {
    return values_.contains(key);
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    const auto found = values_.find(key);
    const int* value = found != values_.end() ? std::get_if<int>(&found->second) : nullptr;
    return value != nullptr ? *value : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    const auto found = values_.find(key);
    const std::string* value = found != values_.end() ? std::get_if<std::string>(&found->second) : nullptr;
    return value != nullptr ? *value : std::string(fallback);
}

void Preferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void Preferences::SetString(std::string_view key, std::string value) {
    Set(key, std::move(value));
}

void Preferences::DeleteKey(std::string_view key) {
    // Erasing an absent key is no change, and |= keeps the mark of an earlier one.
    changed_ |= values_.erase(std::string(key)) > 0;
}

bool Preferences::Save() {
    if (!changed_) return true;
    Json stored = Json::Object();
    for (const auto& [key, value] : values_) {
        stored.Set(key, std::visit([](const auto& held) { return Json(held); }, value));
    }
    const std::string text = stored.Dump();
    // A file that the next start would refuse to read must not replace one that it can read.
    if (text.size() > kMaxFileBytes) {
        // changed_ stays set, so a later Save tries again, and succeeds once enough has been
        // deleted.
        Log::Error("Preferences: too large to be saved ({} bytes).", text.size());
        return false;
    }
    changed_ = !TryWriteFile(path_, text);
    return !changed_;
}

void Preferences::Set(std::string_view key, Value value) {
    // Setting an equal value causes no write. The type counts too: 5 and "5" differ, and the new
    // one replaces the old.
    if (const auto found = values_.find(key); found != values_.end() && found->second == value) return;
    values_.insert_or_assign(std::string(key), std::move(value));
    changed_ = true;
}

}  // namespace vintaro

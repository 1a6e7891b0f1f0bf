/*
 * Loads, saves and replaces the player's settings, score and library. Saves go to the host while
 * it has a sync session and otherwise to the device, except that an anonymous player's score is
 * not stored there. Settings and score are saved only once `settingsLoaded_` is set. An open edit
 * keeps a snapshot in `editBaseline_`: saves write that snapshot, and `ReplaceSettings` moves the
 * edit onto whatever new settings arrive.
 */
#include "settings/user_conf.h"

#include <algorithm>
#include <utility>

#include "base/files.h"
#include "base/json.h"
#include "base/log.h"
#include "base/runtime.h"
#include "base/text.h"
#include "platform/device.h"
#include "platform/preferences.h"
#include "settings/store/local_library_storage.h"
#include "settings/store/string_store_ids.h"
#include "settings/store/string_store_json.h"
#include "settings/store/string_store_validator.h"

namespace vintaro {
namespace {

/// Older versions kept the total score in the settings record.
constexpr std::string_view kLegacyTotalScoreMember = "TotalScore";

/// Escaped once more inside the preferences file, the library must still leave that file readable.
constexpr size_t kMaxLocalLibraryBytes = kMaxFileBytes / 2 - (size_t{1} << 20);

/// An empty object when the device holds no record, or a damaged one.
Json ReadStoredSettings() {
    const std::string text = Device::Prefs().GetString(UserConf::GAME_SETTINGS_KEY);
    if (text.empty()) return Json::Object();
    std::optional<Json> stored = Json::TryParse(text);
    if (stored && stored->IsObject()) return std::move(*stored);
    Log::Warning("GAME_SETTINGS: the stored settings are damaged; going on with the defaults.");
    return Json::Object();
}

int64_t ReadStoredScore() {
    const std::string text = Device::Prefs().GetString(UserConf::TOTAL_SCORE_KEY);
    // Missing or unreadable text counts as 0, and so does a negative number such as -5.
    return std::max<int64_t>(0, ParseInt64(text).value_or(0));
}

void StoreScore(int64_t score) {
    Device::Prefs().SetString(UserConf::TOTAL_SCORE_KEY, std::to_string(score));
    Device::Prefs().Save();
}

void MigrateLegacyTotalScore(const Json& storedSettings) {
    // An existing key wins over the old member, even when it holds 0. `StoreScore` creates that
    // key, so the next load finds it and stops here.
    if (Device::Prefs().HasKey(UserConf::TOTAL_SCORE_KEY) || !storedSettings.Has(kLegacyTotalScoreMember)) return;
    StoreScore(std::max<int64_t>(0, storedSettings[kLegacyTotalScoreMember].AsInt64().value_or(0)));
}

/// Lays the members of `object` over `record` and applies the result. An object without members applies nothing.
void ApplyRecord(GameSettingsPrefs record, const Json& object, GameSettings& settings) {
    if (object.Members().empty()) return;
    record.ReadFrom(object);
    record.ApplyTo(settings);
}

/// Brings every value into its range and rebuilds what is never stored.
void FinishSettings(GameSettings& settings) {
    settings.ApplyProgramDefaults();
    settings.ApplyGeometryDefaults();
    settings.ApplyColorDefaults();
    settings.ApplyLevelDefaults();
    settings.LanguageCode = GameSettings::NormalizeLanguageCode(settings.LanguageCode);
    settings.UiStyleCode = GameSettings::NormalizeUiStyleCode(settings.UiStyleCode);
}

}  // namespace

UserConf& UserConf::Instance() {
    return Runtime::Service<UserConf>();
}

bool UserConf::HasSyncSession() const {
    return host_ != nullptr && host_->HasSyncSession();
}

GameSettings& UserConf::LoadGameSettings() {
    const Json stored = ReadStoredSettings();
    ApplyRecord({}, stored, MyGameSettings);
    FinishSettings(MyGameSettings);
    // Must come before the score is read, since it may create the key that `ReadStoredScore` looks
    // up.
    MigrateLegacyTotalScore(stored);
    MyGameSettings.TotalScore = ReadStoredScore();
    settingsLoaded_ = true;
    return MyGameSettings;
}

void UserConf::SaveGameSettings() {
    if (!settingsLoaded_) return;
    if (HasSyncSession()) {
        host_->RecordSettings(GetGameSettingsJson());
        return;
    }
    Device::Prefs().SetString(GAME_SETTINGS_KEY, GetGameSettingsJson());
    Device::Prefs().Save();
}

std::string UserConf::GetGameSettingsJson() const {
    if (!settingsLoaded_) return "{}";
    // During an edit the snapshot stands in for the live settings, which keeps trial values out of
    // what is stored.
    return editBaseline_.value_or(GameSettingsPrefs::FromGameSettings(MyGameSettings)).ToJson().Dump();
}

void UserConf::ResetPersistedGameSettingsToDefaults() {
    MyGameSettings.ApplyPersistedSettingsDefaults();
    FinishSettings(MyGameSettings);
    settingsLoaded_ = true;
}

void UserConf::SaveTotalScore() {
    if (!settingsLoaded_) return;
    MyGameSettings.TotalScore = GetTotalScoreValue();
    if (HasSyncSession()) {
        host_->RecordScore(MyGameSettings.TotalScore);
    } else if (host_ == nullptr || !host_->IsAnonymousActive()) {
        // Reached without a host, or when the player has no session and is not anonymous.
        StoreScore(MyGameSettings.TotalScore);
    }
}

void UserConf::ClearLocalTotalScoreKey() {
    Device::Prefs().DeleteKey(TOTAL_SCORE_KEY);
    Device::Prefs().Save();
}

int64_t UserConf::GetTotalScoreValue() const {
    // Before the first load the live score says nothing about the stored one, so the device is
    // asked instead.
    return settingsLoaded_ ? std::max<int64_t>(0, MyGameSettings.TotalScore) : ReadStoredScore();
}

StringStore& UserConf::LoadUserGames() {
    if (std::optional<StringStore> stored = LocalLibraryStorage::Load()) {
        MyUserGames = std::move(*stored);
        // Ids are completed in memory only, and the next save writes them out. When nothing could
        // be loaded, the tree already in memory stays as it is.
        StringStoreIds::EnsureIds(MyUserGames);
    }
    return MyUserGames;
}

SaveUserGamesResult UserConf::SaveUserGames() {
    const StringStoreValidator::Report report = StringStoreValidator::Validate(MyUserGames);
    // Depth is judged first, so a tree that breaks both limits is reported as `TooDeep`.
    if (report.ExceedsDepthLimit) {
        Log::Warning(
            "USER_GAMES: refusing to save tree; nesting depth {} exceeds limit {} hierarchy levels. "
            "Move or delete deeper folders first.",
            report.MaxDepth, StringStoreLimits::MaxPathDepth);
        return SaveUserGamesResult::TooDeep;
    }
    if (report.ExceedsVisitLimit) {
        Log::Warning("USER_GAMES: refusing to save tree; it has more than {} nodes. Delete some first.",
                     StringStoreLimits::MaxTreeVisitCount);
        return SaveUserGamesResult::TooLarge;
    }
    if (HasSyncSession()) {
        return host_->RecordUserGames(MyUserGames) ? SaveUserGamesResult::Saved : SaveUserGamesResult::WriteFailed;
    }

    std::string json = GetUserGamesJson();
    // This limit concerns the device's copy only. Escaping turns each quote and backslash into two
    // characters, so the text may double. Half of `kMaxFileBytes` less 1 MiB, doubled, still
    // leaves 2 MiB for the rest of the file.
    if (json.size() > kMaxLocalLibraryBytes) {
        Log::Warning("USER_GAMES: refusing to save tree; its text is longer than {} bytes.", kMaxLocalLibraryBytes);
        return SaveUserGamesResult::TooLarge;
    }
    return LocalLibraryStorage::Store(std::move(json)) ? SaveUserGamesResult::Saved : SaveUserGamesResult::WriteFailed;
}

std::string UserConf::GetUserGamesJson() const {
    return StringStoreJson::ToJson(MyUserGames);
}

void UserConf::ApplySyncedView(StringStore tree, const Json& settings, int64_t totalScore) {
    MyUserGames = std::move(tree);
    ReplaceSettings([&] {
        // The reset below would lose the language. It is put back before the record is taken from
        // the live settings, so it changes only if `settings` names another.
        std::string language = MyGameSettings.LanguageCode;
        ResetPersistedGameSettingsToDefaults();
        MyGameSettings.LanguageCode = std::move(language);
        ApplyRecord(GameSettingsPrefs::FromGameSettings(MyGameSettings), settings, MyGameSettings);
        MyGameSettings.TotalScore = totalScore;
        // Needed again although the reset has done it: the language and the synced values were set
        // after that pass.
        FinishSettings(MyGameSettings);
    });
}

void UserConf::ReloadLocalState() {
    // `LoadUserGames` leaves the tree alone when nothing loads, so without this line the account's
    // library would remain.
    MyUserGames = {};
    LoadUserGames();
    ReplaceSettings([this] {
        // A device without a settings record applies nothing in `LoadGameSettings`, so the
        // account's values have to be cleared first.
        ResetPersistedGameSettingsToDefaults();
        LoadGameSettings();
    });
}

void UserConf::BeginSettingsEdit() {
    // A second call during an open edit makes the trial values the new baseline, and a discard
    // then goes back only to those.
    editBaseline_ = GameSettingsPrefs::FromGameSettings(MyGameSettings);
}

void UserConf::CommitSettingsEdit() {
    // The baseline has to go first, or `SaveGameSettings` would store it instead of the new
    // values.
    editBaseline_.reset();
    SaveGameSettings();
}

void UserConf::DiscardSettingsEdit() {
    if (editBaseline_) editBaseline_->ApplyTo(MyGameSettings);
    editBaseline_.reset();
}

// An open edit is lifted off, the settings beneath it are replaced, and its changes are laid on top again.
void UserConf::ReplaceSettings(const std::function<void()>& replace) {
    if (editBaseline_) {
        // Taken before the discard, which overwrites the trial values. Say a setting of 5 is tried
        // at 8 and sync brings 3: the 8 is noted, the live value returns to 5 and is replaced by
        // 3, 3 becomes the baseline, and 8 is laid on top. A later discard gives 3.
        const Json changes = GameSettingsPrefs::FromGameSettings(MyGameSettings).ChangesSince(*editBaseline_);
        DiscardSettingsEdit();
        replace();
        BeginSettingsEdit();
        ApplyRecord(*editBaseline_, changes, MyGameSettings);
    } else {
        replace();
    }
    // Fires last, so that listeners meet the finished settings with any open edit back on top.
    SettingsReplaced.Fire();
}

}  // namespace vintaro

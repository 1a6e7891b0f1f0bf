// The root of the player's state: settings, total score and library. Signed out it lives in the device's
// preferences; signed in every save becomes a change to be synchronised and the device's own copy stays as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/event.h"
#include "settings/game_settings.h"
#include "settings/game_settings_prefs.h"
#include "settings/store/string_store.h"
#include "settings/user_conf_host.h"

namespace vintaro {

enum class SaveUserGamesResult {
    Saved,
    TooDeep,      ///< Refused: a path is deeper than `StringStoreLimits::MaxPathDepth`.
    TooLarge,     ///< Refused: more than `StringStoreLimits::MaxTreeVisitCount` nodes, or too much text.
    WriteFailed,  ///< The preferences, or an account's queue, could not be written.
};

class UserConf {
public:
    static constexpr const char* GAME_SETTINGS_KEY = "GAME_SETTINGS";
    static constexpr const char* TOTAL_SCORE_KEY = "TOTAL_SCORE";

    static UserConf& Instance();

    /// Connects accounts and sync. Without a host the player counts as signed out and not anonymous.
    void SetHost(UserConfHost* host) { host_ = host; }
    bool HasSyncSession() const;

    /// Reads settings and total score from the device. A damaged settings text is logged and gives the defaults.
    GameSettings& LoadGameSettings();
    /// Does nothing before the first load, which would replace the stored settings by the defaults.
    void SaveGameSettings();
    /// The settings record as `SaveGameSettings` stores it, so without the changes of an open edit; "{}" before the
    /// first load.
    std::string GetGameSettingsJson() const;
    void ResetPersistedGameSettingsToDefaults();

    void SaveTotalScore();
    void ClearLocalTotalScoreKey();
    int64_t GetTotalScoreValue() const;

    /// Reads the library from the preferences, or from its mirror file when they hold none that loads.
    StringStore& LoadUserGames();
    /// A tree that could not be loaded again is refused: the stored copy stays, and so does `MyUserGames`.
    SaveUserGamesResult SaveUserGames();
    std::string GetUserGamesJson() const;

    /// Shows an account's state and stores nothing. Settings that the object does not name take their defaults,
    /// except the language, which stays.
    void ApplySyncedView(StringStore tree, const Json& settings, int64_t totalScore);
    /// Goes back to the device's own state after a sign-out.
    void ReloadLocalState();

    // An edit is a trial of other settings: they are live but not stored, and they stay on top of whatever sync or a
    // sign-out brings in meanwhile.
    void BeginSettingsEdit();
    /// The settings without the open edit's changes; nothing when no edit is open.
    const std::optional<GameSettingsPrefs>& EditBaseline() const { return editBaseline_; }
    void CommitSettingsEdit();
    void DiscardSettingsEdit();

    /// `MyGameSettings` was replaced by `ApplySyncedView` or `ReloadLocalState`.
    Event<> SettingsReplaced;

    /// The live settings, `GameSettings::Standard()`; the defaults until loaded.
    GameSettings& MyGameSettings = GameSettings::Standard();
    /// Sync replaces the whole tree at any time: keep paths, not node pointers, beyond a frame.
    StringStore MyUserGames;

private:
    void ReplaceSettings(const std::function<void()>& replace);

    UserConfHost* host_ = nullptr;
    bool settingsLoaded_ = false;
    std::optional<GameSettingsPrefs> editBaseline_;
};

}  // namespace vintaro

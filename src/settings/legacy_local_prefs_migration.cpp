/*
 * Carries an older installation's stored data over in one pass, guarded by a flag in the
 * preferences. The account's data is queued for its user first, then the backups go back into the
 * local keys, and last come the offline changes. The first two steps use the same local keys, so
 * swapping them would queue the signed-out data under the account.
 */
#include "settings/legacy_local_prefs_migration.h"

#include <algorithm>
#include <array>

#include "base/json.h"
#include "base/text.h"
#include "platform/device.h"
#include "platform/preferences.h"
#include "settings/store/local_library_storage.h"
#include "settings/store/string_store_ids.h"
#include "settings/store/string_store_json.h"
#include "settings/user_conf.h"

namespace vintaro::LegacyLocalPrefsMigration {
namespace {

constexpr const char* kDoneKey = "SYNC_V2_MIGRATED";
constexpr const char* kLocalProfileKey = "AUTH_LOCAL_PROFILE";

// A key that holds parked signed-out data, and the local key to which that data returns.
struct Backup {
    const char* backupKey;
    const char* localKey;
};
constexpr std::array kBackups{
    Backup{"LOCAL_GAME_SETTINGS_BACKUP", UserConf::GAME_SETTINGS_KEY},
    Backup{"LOCAL_USER_GAMES_BACKUP", LocalLibraryStorage::kKey},
    Backup{"LOCAL_TOTAL_SCORE_BACKUP", UserConf::TOTAL_SCORE_KEY},
};

// Each is followed by the user id.
constexpr const char* kOfflinePendingPrefix = "USER_OFFLINE_PENDING_";
constexpr const char* kOfflineGameSettingsPrefix = "USER_OFFLINE_GAME_SETTINGS_";
constexpr const char* kOfflineUserGamesPrefix = "USER_OFFLINE_USER_GAMES_";
// Only ever deleted: a queued snapshot takes the games and the settings, but no score.
constexpr const char* kOfflineTotalScorePrefix = "USER_OFFLINE_TOTAL_SCORE_";
constexpr const char* kOfflineSavedAtPrefix = "USER_OFFLINE_SAVED_AT_";

/// The change time of data of unknown age: it loses against everything that the server already has.
constexpr int64_t kLegacyChangedAt = 1;

// Offline saves were stamped in ticks of 100 ns since 0001-01-01.
constexpr int64_t kTicksPerMs = 10'000;
constexpr int64_t kTicksAtEndOfYear9999 = 3'155'378'975'999'999'999;
constexpr int64_t kMsFromYear1To1970 = 62'135'596'800'000;

struct Account {
    int userId;
    std::string appCode;
    UserConfHost& host;
};

/// 0 when nobody was signed in.
int ReadLocalProfileUserId() {
    // A profile that is missing, unreadable or without an integer id ends as 0, which `Run` treats
    // as signed out.
    const Json profile = Json::TryParse(Device::Prefs().GetString(kLocalProfileKey)).value_or(Json());
    return profile["id"].AsInt().value_or(0);
}

int64_t ReadOfflineSavedAt(const std::string& key) {
    const int64_t ticks = ParseInt64(Device::Prefs().GetString(key)).value_or(0);
    if (ticks <= 0 || ticks > kTicksAtEndOfYear9999) return kLegacyChangedAt;
    // 621'355'968'010'000'000 ticks are 62'135'596'801'000 ms since year 1, which leaves 1000 ms
    // since 1970.
    return ticks / kTicksPerMs - kMsFromYear1To1970;
}

/// What cannot be read counts as absent.
void QueueForUser(const Account& account, const std::string& treeKey, const std::string& settingsKey,
                  int64_t changedAt) {
    StringStore tree;
    std::string ignoredError;
    // A failed parse does not stop the migration: the snapshot is queued all the same.
    StringStoreJson::TryPopulateFromJson(Device::Prefs().GetString(treeKey), tree, ignoredError);
    StringStoreIds::EnsureIds(tree);

    Json settings = Json::TryParse(Device::Prefs().GetString(settingsKey)).value_or(Json());
    // Text that parses but is no object, such as a bare number, is replaced too, so that the host
    // is always given an object.
    if (!settings.IsObject()) settings = Json::Object();
    account.host.QueueSnapshot(account.userId, account.appCode, tree, settings, changedAt);
}

// One backup is enough. `RestoreBackups` deletes local keys that have no backup, so calling it on
// a device without any would wipe the player's local data.
bool HasBackups() {
    return std::any_of(kBackups.begin(), kBackups.end(),
                       [](const Backup& backup) { return Device::Prefs().HasKey(backup.backupKey); });
}

void RestoreBackups() {
    Preferences& prefs = Device::Prefs();
    for (const auto& [backupKey, localKey] : kBackups) {
        if (prefs.HasKey(backupKey)) {
            prefs.SetString(localKey, prefs.GetString(backupKey));
        } else {
            // No backup means that the signed-out state had nothing here, so the account's value
            // must not stay behind.
            prefs.DeleteKey(localKey);
        }
        prefs.DeleteKey(backupKey);
    }
    // The file is made from the preferences, so this has to follow the loop.
    LocalLibraryStorage::RewriteUserGamesFileFromPreferences();
}

// For user 42 the first key is `USER_OFFLINE_PENDING_42`. Changes are queued only if that key
// holds 1, but all five keys are deleted either way.
void MigrateOfflineChanges(const Account& account) {
    const std::string id = std::to_string(account.userId);
    if (Device::Prefs().GetInt(kOfflinePendingPrefix + id) == 1) {
        QueueForUser(account, kOfflineUserGamesPrefix + id, kOfflineGameSettingsPrefix + id,
                     ReadOfflineSavedAt(kOfflineSavedAtPrefix + id));
    }
    for (const char* prefix : {kOfflinePendingPrefix, kOfflineGameSettingsPrefix, kOfflineUserGamesPrefix,
                               kOfflineTotalScorePrefix, kOfflineSavedAtPrefix}) {
        Device::Prefs().DeleteKey(prefix + id);
    }
}

}  // namespace

void Run(std::string_view appCode, UserConfHost& host) {
    if (Device::Prefs().GetInt(kDoneKey) == 1) return;

    const Account account{ReadLocalProfileUserId(), std::string(appCode), host};
    const bool wasSignedIn = account.userId > 0;
    if (HasBackups()) {
        // With backups present, the local keys still hold the account's data. This is the last
        // moment to read it before the restore overwrites them.
        if (wasSignedIn)
            QueueForUser(account, LocalLibraryStorage::kKey, UserConf::GAME_SETTINGS_KEY, kLegacyChangedAt);
        RestoreBackups();
    }
    if (wasSignedIn) MigrateOfflineChanges(account);

    // Set even when there was nothing to move, so that later runs return at once.
    Device::Prefs().SetInt(kDoneKey, 1);
    Device::Prefs().Save();
}

}  // namespace vintaro::LegacyLocalPrefsMigration

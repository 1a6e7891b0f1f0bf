/*
 * Drives the process-wide UserConf through save, restart and load, with a recording host standing
 * in for sync and a test platform holding the preferences and data files. The fixture loads
 * everything once. A test then changes the live settings or library, or plants raw text under a
 * preference key, restarts, and compares what was loaded with what the key and its file copy hold.
 * With a sync session flagged on the host, saves land in the host instead of on the device. The
 * migration tests reuse the fixture, but call the migration themselves after planting the old
 * keys.
 */
#include "settings/user_conf.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "platform/preferences.h"
#include "settings/legacy_local_prefs_migration.h"
#include "settings/recording_user_conf_host.h"
#include "settings/screens/settings_draft.h"
#include "settings/store/string_store_json.h"
#include "support/blocked_writes.h"
#include "support/test_platform.h"

namespace vintaro::test {
namespace {

using Device::Prefs;

std::string TreeWith(std::string_view file) {
    StringStore tree;
    tree.Root.AddChild(std::string(file), false).Content = "x";
    return StringStoreJson::ToJson(tree);
}

class UserConfTest : public testing::Test {
protected:
    UserConfTest() { Load(); }

    static UserConf& Conf() { return UserConf::Instance(); }
    static GameSettings& Settings() { return Conf().MyGameSettings; }
    static StringStore& Games() { return Conf().MyUserGames; }
    std::string DataFile(std::string_view name) const { return JoinPath(runtime.platform.DataFolder(), name); }

    // The host is set before the loads and settings are loaded before games. Saving counts on a
    // finished load, so a test that skips this after a runtime restart can show that saves are
    // then ignored.
    void Load() {
        Conf().SetHost(&host);
        Conf().LoadGameSettings();
        Conf().LoadUserGames();
    }

    void Restart() {
        runtime.Restart();
        Load();
    }

    // The ASSERT ends this helper alone, not the calling test, so a failed library save is
    // reported while the test goes on.
    static void SaveAll(int level, int64_t score, std::string_view file) {
        Settings().CurrentGameLevel = level;
        Settings().TotalScore = score;
        Games().Save(file, "x");
        Conf().SaveGameSettings();
        Conf().SaveTotalScore();
        ASSERT_EQ(Conf().SaveUserGames(), SaveUserGamesResult::Saved);
    }

    // Declared before runtime, so it is built first and destroyed last. The constructor body runs
    // once both exist, which is what lets it call Load().
    RecordingUserConfHost host;
    TestRuntime runtime;
};

TEST_F(UserConfTest, SettingsScoreAndLibrarySurviveARestart) {
    // The fixture has already loaded here, so this shows that loading on a fresh device writes no
    // preferences file.
    EXPECT_FALSE(FileExists(DataFile("prefs.json")));
    // Five billion does not fit in 32 bits, so a score narrowed anywhere on its way to storage and
    // back would come out different.
    SaveAll(4, 5'000'000'000, "Vintaro/g");
    Restart();

    EXPECT_EQ(Settings().CurrentGameLevel, 4);
    EXPECT_FALSE(Settings().HighlightDisabledCells);
    EXPECT_EQ(Conf().GetTotalScoreValue(), 5'000'000'000);
    EXPECT_EQ(Games().Load("Vintaro/g"), "x");
    // The library is stored twice, under the key and in the file, and the two texts must be
    // identical.
    EXPECT_EQ(ReadFile(DataFile("user_games.json")), Prefs().GetString("USER_GAMES"));
}

TEST_F(UserConfTest, NothingIsSavedBeforeItWasLoaded) {
    SaveAll(4, 37, "g");
    runtime.Restart();
    // The runtime was restarted without Load(), so memory does not hold the stored values. Had
    // these two calls written anything, the level 4 and score 37 below would be lost.
    Conf().SaveGameSettings();
    Conf().SaveTotalScore();
    EXPECT_EQ(Conf().GetTotalScoreValue(), 37);
    Restart();

    EXPECT_EQ(Settings().CurrentGameLevel, 4);
    EXPECT_EQ(Settings().TotalScore, 37);
}

TEST_F(UserConfTest, MissingMembersReadAsZeroAndAreThenBroughtIntoRange) {
    Prefs().SetString("GAME_SETTINGS", R"({"CurrentGameLevel":12,"LanguageCode":" de "})");
    Restart();

    // 12 is cut to the upper limit 10, and the language with spaces around it is not accepted and
    // becomes "en". The members below are absent from the text and still end up at usable values,
    // such as 7 and 100.
    EXPECT_EQ(Settings().CurrentGameLevel, 10);
    EXPECT_EQ(Settings().LanguageCode, "en");
    EXPECT_TRUE(Settings().HighlightDisabledCells);
    EXPECT_EQ(Settings().BaselessCellTreatment, BaselessCellTreatment::Allow);
    EXPECT_EQ(Settings().MaxSourceValue, 7);
    EXPECT_EQ(Settings().MaxTargetValue, 100);
    EXPECT_EQ(Settings().BackgroundMusicVolumePercent, 100);
}

TEST_F(UserConfTest, DamagedSettingsCostNeitherScoreNorLibrary) {
    SaveAll(4, 37, "g");
    // The raw string ends inside the first member name, so the text cannot be parsed. Score and
    // library have their own keys and must load as if nothing had happened.
    Prefs().SetString("GAME_SETTINGS", R"({"Min)");
    Restart();

    EXPECT_TRUE(runtime.log.Contains("the stored settings are damaged"));
    EXPECT_EQ(GameSettingsPrefs::FromGameSettings(Settings()), GameSettingsPrefs::FromGameSettings({}));
    EXPECT_EQ(Settings().TotalScore, 37);
    EXPECT_EQ(Games().Load("g"), "x");
}

TEST_F(UserConfTest, AScoreInsideOlderSettingsCountsOnlyWithoutAScoreKey) {
    Prefs().SetString("GAME_SETTINGS", R"({"TotalScore":37})");
    Restart();
    // Loading moved the 37 out of the settings into the score's own key, which decides from then
    // on.
    EXPECT_EQ(Prefs().GetString("TOTAL_SCORE"), "37");

    // A score key that is present but unusable gives 0 and does not fall back to the 37. Spaces
    // around a number are tolerated, and a negative score becomes 0.
    for (const auto& [text, score] : {std::pair{" 5 ", 5}, {"-5", 0}, {"many", 0}}) {
        Prefs().SetString("TOTAL_SCORE", text);
        Restart();
        EXPECT_EQ(Settings().TotalScore, score) << text;
    }
}

TEST_F(UserConfTest, AnAnonymousScoreIsNotStoredOnTheDevice) {
    host.isAnonymous = true;
    SaveAll(4, 37, "g");
    EXPECT_FALSE(Prefs().HasKey("TOTAL_SCORE"));
}

TEST_F(UserConfTest, TheMirrorStandsInForAMissingOrDamagedKey) {
    SaveAll(1, 0, "g");
    // The last two raw strings stop after the colon and after the bracket, so both are JSON cut
    // short, and they differ so that their kept copies can be told apart below.
    for (const char* keyText : {"", R"({"Root":)", R"({"Root":[)"}) {
        Prefs().SetString("USER_GAMES", keyText);
        Restart();
        EXPECT_EQ(Games().Load("g"), "x");
        EXPECT_EQ(Prefs().GetString("USER_GAMES"), ReadFile(DataFile("user_games.json")));
    }
    // The text damaged last is in the plain .bad file. The earlier one was there first and moved
    // on to .bad.1 when the second damage was met.
    EXPECT_EQ(ReadFile(DataFile("USER_GAMES.bad")), R"({"Root":[)");
    EXPECT_EQ(ReadFile(DataFile("USER_GAMES.bad.1")), R"({"Root":)") << "a later damage keeps the earlier text";
}

TEST_F(UserConfTest, WhenBothCopiesAreDamagedTheLibraryStartsEmptyAndTheTextsAreKept) {
    Prefs().SetString("USER_GAMES", "{key");
    WriteFileAtomically(DataFile("user_games.json"), "{file");
    Restart();

    EXPECT_TRUE(Games().Root.Children.empty());
    EXPECT_TRUE(runtime.log.Contains("resetting to empty"));
    EXPECT_FALSE(Prefs().HasKey("USER_GAMES"));
    // An ordinary save after the reset writes key and file anew, and must leave both kept texts
    // alone.
    SaveAll(1, 0, "g");
    EXPECT_EQ(ReadFile(DataFile("USER_GAMES.bad")), "{key");
    EXPECT_EQ(ReadFile(DataFile("user_games.json.bad")), "{file");
}

TEST_F(UserConfTest, ATreeThatWouldNotLoadAgainIsRefusedAndTheStoredOneStays) {
    // 9,999 entries under the root still save. The next one makes 10,000 and is refused.
    for (int i = 0; i < 9999; ++i) Games().Root.AddChild(std::to_string(i), false);
    ASSERT_EQ(Conf().SaveUserGames(), SaveUserGamesResult::Saved);

    Games().Save("one more", "x");
    EXPECT_EQ(Conf().SaveUserGames(), SaveUserGamesResult::TooLarge);
    // The limits hold for an account too: the tree is refused before the host receives anything.
    host.hasSyncSession = true;
    EXPECT_EQ(Conf().SaveUserGames(), SaveUserGamesResult::TooLarge);
    EXPECT_TRUE(host.games.Root.Children.empty());
    host.hasSyncSession = false;

    Games() = {};
    // Taken after the tree was replaced, since the old nodes are gone by then. Each pass steps
    // into the folder just added, so 21 passes give depth 21, one over the limit.
    StringStoreNode* folder = &Games().Root;
    for (int depth = 0; depth < 21; ++depth) folder = &folder->AddChild("f", true);
    EXPECT_EQ(Conf().SaveUserGames(), SaveUserGamesResult::TooDeep);
    EXPECT_TRUE(runtime.log.Contains("nesting depth 21 exceeds limit 20"));

    Restart();
    EXPECT_EQ(Games().Root.Children.size(), 9999U);
}

TEST_F(UserConfTest, AFailedWriteIsReportedAndNeverReachesTheDiskLater) {
    SaveAll(1, 0, "kept");
    const std::string stored = Conf().GetUserGamesJson();
    const BlockedWrites blocked(DataFile("prefs.json"));
    Games() = {};
    EXPECT_EQ(Conf().SaveUserGames(), SaveUserGamesResult::WriteFailed);
    // The key could not be written, so the file copy is left as it was. Otherwise the two would
    // disagree.
    EXPECT_EQ(ReadFile(DataFile("user_games.json")), stored);

    blocked.Lift();
    // This writes the preferences file again. If the refused empty library were still waiting in
    // memory, it would go out along with the settings.
    Conf().SaveGameSettings();
    Restart();
    EXPECT_TRUE(Games().Load("kept"));
}

TEST_F(UserConfTest, AnAccountsStateGoesToSyncAndTheDevicesOwnComesBackAfterwards) {
    Settings().LanguageCode = "it";
    Settings().MaxSourceValue = 20;
    SaveAll(4, 37, "local");

    host.hasSyncSession = true;
    StringStore synced;
    synced.Save("synced", "x");
    Conf().ApplySyncedView(std::move(synced), Json::Parse(R"({"CurrentGameLevel":8})"), -5);
    EXPECT_EQ(Settings().CurrentGameLevel, 8);
    // The synced settings hold only the level. The language stays the device's own, while the
    // missing source value drops from 20 to its default 7, and the score of -5 is raised to 0.
    EXPECT_EQ(Settings().LanguageCode, "it");
    EXPECT_EQ(Settings().MaxSourceValue, 7);
    EXPECT_EQ(Settings().BaselessCellTreatment, BaselessCellTreatment::Disable);
    EXPECT_EQ(Settings().TotalScore, 0);

    SaveAll(9, 50, "new");
    EXPECT_EQ(host.settings["CurrentGameLevel"].AsInt(), 9);
    EXPECT_EQ(host.score, 50);
    EXPECT_TRUE(host.games.Load("synced") && host.games.Load("new") && !host.games.Load("local"));

    host.hasSyncSession = false;
    // The session flag has to be off first, so that the device's own state is in charge again.
    // Nothing saved during the session may have reached it.
    Conf().ReloadLocalState();
    EXPECT_EQ(Settings().CurrentGameLevel, 4);
    EXPECT_EQ(Settings().TotalScore, 37);
    EXPECT_TRUE(Games().Load("local") && !Games().Load("new"));
}

TEST_F(UserConfTest, UnsavedEditsOutliveASyncAnswerAndReachSyncOnlyWithSave) {
    host.hasSyncSession = true;
    SettingsDraft draft(Conf());
    draft.Begin();
    Settings().CurrentGameLevel = 3;
    Settings().LanguageCode = "de";
    draft.TypeRange(RangeField::MaxTarget, "55");

    Conf().ApplySyncedView({}, Json::Parse(R"({"CurrentGameLevel":8,"MaxSourceValue":20})"), 0);
    // The level was edited since Begin() and keeps its 3, while the untouched source value takes
    // the 20 from sync.
    EXPECT_EQ(Settings().CurrentGameLevel, 3);
    EXPECT_EQ(Settings().MaxSourceValue, 20);
    // Sync takes this text as what the server has, and later sends only what differs from it.
    const Json stored = Json::Parse(Conf().GetGameSettingsJson());
    EXPECT_EQ(stored["CurrentGameLevel"].AsInt(), 8);
    EXPECT_EQ(stored["LanguageCode"].Text(), "en");

    EXPECT_TRUE(draft.Save(GameModeType::Vozerirov));
    EXPECT_EQ(host.settings["CurrentGameLevel"].AsInt(), 3);
    EXPECT_EQ(host.settings["LanguageCode"].Text(), "de");
    EXPECT_EQ(host.settings["MaxTargetValue"].AsInt(), 55);
    EXPECT_EQ(host.settings["MaxSourceValue"].AsInt(), 20);
}

TEST_F(UserConfTest, DiscardingAnEditKeepsWhatSyncBroughtMeanwhile) {
    SettingsDraft draft(Conf());
    draft.Begin();
    Settings().CurrentGameLevel = 3;
    Conf().ApplySyncedView({}, Json::Parse(R"({"CurrentGameLevel":8})"), 0);
    // Discarding goes back to the newest stored value, 8, and not to the level that was set when
    // the draft began.
    draft.Discard();

    EXPECT_EQ(Settings().CurrentGameLevel, 8);
}

class MigrationTest : public UserConfTest {
protected:
    // The fixture loaded from empty preferences before the test planted its keys, so what is
    // checked afterwards is the stored text and the host's queue, not the live settings.
    void Migrate() { LegacyLocalPrefsMigration::Run("vintaro", host); }
};

TEST_F(MigrationTest, TheAccountsDataIsQueuedAndTheBackupsComeBack) {
    Prefs().SetString("AUTH_LOCAL_PROFILE", R"({"id":7})");
    Prefs().SetString("USER_GAMES", TreeWith("account"));
    Prefs().SetString("GAME_SETTINGS", R"({"CurrentGameLevel":5})");
    Prefs().SetString("TOTAL_SCORE", "99");
    Prefs().SetString("LOCAL_USER_GAMES_BACKUP", TreeWith("own"));
    Migrate();

    ASSERT_EQ(host.snapshots.size(), 1U);
    EXPECT_EQ(host.snapshots[0].userId, 7);
    EXPECT_EQ(host.snapshots[0].changedAt, 1);
    EXPECT_NE(host.snapshots[0].tree.Find("account")->Id, "");
    EXPECT_EQ(host.snapshots[0].settings.Dump(), R"({"CurrentGameLevel":5})");
    // The backup takes the place of the account's library in both the key and the file. Settings
    // and score have no backup here, so their keys are removed.
    EXPECT_EQ(Prefs().GetString("USER_GAMES"), TreeWith("own"));
    EXPECT_EQ(ReadFile(DataFile("user_games.json")), TreeWith("own"));
    for (const char* key : {"GAME_SETTINGS", "TOTAL_SCORE", "LOCAL_USER_GAMES_BACKUP"}) {
        EXPECT_FALSE(Prefs().HasKey(key)) << key;
    }
}

TEST_F(MigrationTest, RunsOnceAndQueuesNothingWithoutAProfile) {
    SaveAll(1, 0, "account");
    Prefs().SetString("AUTH_LOCAL_PROFILE", "{damaged");
    Prefs().SetString("LOCAL_TOTAL_SCORE_BACKUP", "12");
    Migrate();
    // A second backup planted after the first run has to stay unused: the score remains 12 after
    // the restart and the second call.
    Prefs().SetString("LOCAL_TOTAL_SCORE_BACKUP", "13");
    runtime.Restart();
    Migrate();

    EXPECT_TRUE(host.snapshots.empty());
    EXPECT_EQ(Prefs().GetString("TOTAL_SCORE"), "12");
    EXPECT_FALSE(FileExists(DataFile("user_games.json")));
}

TEST_F(MigrationTest, OfflineChangesAreQueuedWithTheTimeTheyWereSaved) {
    Prefs().SetString("AUTH_LOCAL_PROFILE", R"({"id":7})");
    Prefs().SetInt("USER_OFFLINE_PENDING_8", 1);
    // The saved time counts 100 ns steps from year 1. Less 621,355,968,000,000,000 for 1970 and
    // divided by 10,000, the first case gives 1,704,067,200,001.9999 ms, whose fraction is cut
    // off. Text, a negative number and a number far too large give 1.
    const std::pair<const char*, int64_t> cases[] = {
        {"638396640000019999", 1'704'067'200'001}, {"soon", 1}, {"-5", 1}, {"9000000000000000000", 1}};
    for (const auto& [ticks, changedAt] : cases) {
        host.snapshots.clear();
        // Without removing this mark the migration would do nothing from the second pass on.
        Prefs().DeleteKey("SYNC_V2_MIGRATED");
        Prefs().SetInt("USER_OFFLINE_PENDING_7", 1);
        Prefs().SetString("USER_OFFLINE_USER_GAMES_7", TreeWith("offline"));
        // Damaged settings must not keep the offline library from being queued.
        Prefs().SetString("USER_OFFLINE_GAME_SETTINGS_7", "[damaged");
        Prefs().SetString("USER_OFFLINE_SAVED_AT_7", ticks);
        Migrate();

        ASSERT_EQ(host.snapshots.size(), 1U);
        EXPECT_EQ(host.snapshots[0].changedAt, changedAt) << ticks;
        EXPECT_EQ(host.snapshots[0].tree.Load("offline"), "x");
        EXPECT_FALSE(Prefs().HasKey("USER_OFFLINE_PENDING_7") || Prefs().HasKey("USER_OFFLINE_USER_GAMES_7"));
    }
    // The flag of user 8 stays, as the profile on this device is that of user 7.
    EXPECT_TRUE(Prefs().HasKey("USER_OFFLINE_PENDING_8"));
}

}  // namespace
}  // namespace vintaro::test

// The flat tree, the queue and its files, and the driver's timing.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include <gmock/gmock.h>

#include "base/files.h"
#include "client_fixture.h"
#include "localization/hex_localization.h"
#include "server/auth_runtime.h"
#include "server/player_score.h"
#include "server/sync/user_games_change_recorder.h"
#include "server/sync/user_games_flat_tree.h"
#include "server/sync/user_sync_session.h"
#include "settings/store/string_store_ids.h"
#include "support/blocked_writes.h"
#include "support/temp_dir.h"

namespace vintaro::test {
namespace {

using Texts = std::vector<std::string>;

// Tests sync from its parts up to whole installations. The first tests feed hand-made records and
// operations to the flat tree, the change recorder, the store and the queue, with no server or
// with one whose answers are scripted. The later ones run the game against the real server: a test
// saves something, lets the game's clock run or syncs at once, then often switches to a second
// installation, which can know only what the server was given. The counts of requests matter as
// much as the contents, as they show batching, waiting and giving up. Library, settings and
// session are process-wide, so one installation exists at a time.
SyncNodeRecord Folder(std::string id, std::string parent, std::string name) {
    return {.NodeId = std::move(id), .ParentId = std::move(parent), .Name = std::move(name), .IsFolder = true};
}

/// Its text is its id.
SyncNodeRecord File(std::string id, std::string parent, std::string name, UnixMs changedAt = 0) {
    // The id is copied rather than moved because it fills two members. It lets a test tell by a
    // file's text which record ended at a path.
    return {
        .NodeId = id, .ParentId = std::move(parent), .Name = std::move(name), .Content = id, .ChangedAt = changedAt};
}

FlatMap MapOf(const std::vector<SyncNodeRecord>& records) {
    FlatMap map;
    for (const SyncNodeRecord& record : records) map.Put(record);
    return map;
}

// Shows an operation by the first of name, key and node id that it has: an upsert by its name, a
// setting by its key, a deletion by its id. A score has none of them, so its text ends in a blank,
// "add_score ".
Texts Describe(const std::vector<SyncOp>& ops) {
    Texts texts;
    for (const SyncOp& op : ops)
        texts.push_back(op.Kind + " " + op.Name.value_or(op.Key.value_or(op.NodeId.value_or(""))));
    return texts;
}

// The child must exist. The caller may hang the returned node in another folder; if the result is
// dropped, the node goes with everything below it. Nothing is recorded until the library is saved.
std::unique_ptr<StringStoreNode> Take(StringStoreNode& folder, std::string_view name) {
    const auto child = std::ranges::find(folder.Children, name, [](const auto& node) { return node->Name; });
    std::unique_ptr<StringStoreNode> node = std::move(*child);
    folder.Children.erase(child);
    return node;
}

TEST(FlatTree, BuildGivesEveryNodeAUsableNameAndAHome) {
    // The folder for strays is recognised by the id made from its name, so its record needs this
    // very id.
    const std::string product = StringStoreIds::PathNodeId("Vintaro");
    const StringStore tree = UserGamesFlatTree::Build(MapOf({
        File("late", "", "x", 5),
        File("early-b", "", "x", 3),
        File("early-a", "", "x", 3),
        File("slash", "", "a/b"),
        File("blank", "", "   "),
        Folder(product, "slash", "Vintaro"),
        File("orphan", "gone", "o"),
        File("below-file", "late", "p"),
        Folder("ring-1", "ring-2", "r"),
        Folder("ring-2", "ring-1", "r"),
    }));
    // Three files want the name x. The oldest change goes first and the id settles a tie, so
    // early-a (3) keeps it, early-b (3) becomes "x (2)" and late (5) "x (3)". A slash in a name
    // turns into an underscore. A node whose parent is missing, or is a file, lands in Vintaro,
    // and Vintaro itself, recorded below a file, stands at the root.
    const std::pair<std::string, std::string> expected[]{
        {"x", "early-a"},     {"x (2)", "early-b"},    {"x (3)", "late"},           {"a_b", "slash"},
        {"unnamed", "blank"}, {"Vintaro/o", "orphan"}, {"Vintaro/p", "below-file"},
    };
    for (const auto& [path, id] : expected) EXPECT_EQ(tree.Load(path), id) << path;
    // Of the ten records, seven files and the Vintaro folder remain. The two folders that name
    // each other as parent hang from nothing and are left out.
    EXPECT_EQ(UserGamesFlatTree::Flatten(tree).Size(), 8U);
}

TEST(FlatTree, BuildStopsAtTheDepthLimit) {
    FlatMap chain;
    // One chain, with level 1 at the root and each further folder inside the one before. Of its
    // 5000 folders the built tree keeps 21.
    for (int level = 1; level <= 5000; ++level) {
        chain.Put(Folder(std::to_string(level), level == 1 ? "" : std::to_string(level - 1), "f"));
    }
    EXPECT_EQ(UserGamesFlatTree::Flatten(UserGamesFlatTree::Build(chain)).Size(), 21U);
}

TEST(ChangeRecorder, RescuesWhatWasMovedOutBeforeItDeletesAFolder) {
    const TestRuntime runtime;
    const FlatMap before =
        MapOf({Folder("f", "", "F"), File("g", "f", "G"), File("h", "f", "H"), File("same", "", "S", 1)});
    // H has moved into the new folder N, while F and G are gone. H is handed over before its
    // parent, yet N must come out first, since H needs it. The deletion of f comes last and stands
    // for G as well. S differs in its time alone, which is no change to send.
    const FlatMap after = MapOf({File("h", "n", "H"), Folder("n", "", "N"), File("same", "", "S", 2)});
    EXPECT_EQ(Describe(UserGamesChangeRecorder::DiffTree(before, after, 9)),
              (Texts{"upsert_node N", "upsert_node H", "delete_node f"}));
    // a is unchanged, b has a new value and c is new, so two operations come out. A key that has
    // vanished yields none.
    EXPECT_EQ(Describe(UserGamesChangeRecorder::DiffSettings(Json::Parse(R"({"a":1,"b":2,"gone":0})"),
                                                             Json::Parse(R"({"a":1,"b":3,"c":4})"), 9)),
              (Texts{"set_setting b", "set_setting c"}));
}

TEST(SyncStore, WritesOnlyTheMembersThatAnOperationHas) {
    const TestRuntime runtime;
    const UserSyncStore store(7, "");
    std::vector<SyncOp> ops{SyncOp::Upsert(Folder("f", "", "F"), 1), SyncOp::Upsert({.NodeId = "g", .Name = "G"}, 2),
                            SyncOp::Delete("f", 3), SyncOp::SetSetting("k", false, 4), SyncOp::AddScore(-5)};
    // Fixed ids, so that the whole text of the file can be compared.
    for (SyncOp& op : ops) op.OpId = "id";
    store.SavePending(ops);

    const std::string text = ReadFile(runtime.platform.DataFolder() + "/users/7/app/pending_ops.json");
    // A folder has no content, while a file without a text gets an empty one. The value false is
    // written out rather than taken for a missing one, and a score carries neither a time nor a
    // node.
    EXPECT_EQ(text,
              R"([{"op_id":"id","kind":"upsert_node","changed_at":1,"node_id":"f","parent_id":"","name":"F",)"
              R"("is_folder":true},{"op_id":"id","kind":"upsert_node","changed_at":2,"node_id":"g","parent_id":"",)"
              R"("name":"G","is_folder":false,"content":""},{"op_id":"id","kind":"delete_node","changed_at":3,)"
              R"("node_id":"f"},{"op_id":"id","kind":"set_setting","changed_at":4,"key":"k","value":false},)"
              R"({"op_id":"id","kind":"add_score","delta":-5}])");
    // Reading the file and dumping it again must give the same text, so no member is lost or added
    // on the way.
    EXPECT_EQ(SyncOpsToJson(store.LoadPending()).Dump(), text);
}

TEST(SyncStore, NeverDestroysTheOldQueue) {
    const TestRuntime runtime;
    const UserSyncStore store(7, "vintaro");
    const std::string path = store.Folder() + "/pending_ops.json";
    store.SavePending({SyncOp::AddScore(1)});
    // While this stands, the store cannot replace the file. Saving an empty queue must then leave
    // the score operation from before on the disk and say so in the log.
    const BlockedWrites blocked(path);
    store.SavePending({});
    EXPECT_TRUE(runtime.log.Contains("USER_SYNC: could not write"));
    EXPECT_EQ(store.LoadPending().size(), 1U);

    blocked.Lift();
    // Text cut off in the middle, as a damaged file would hold. The queue counts as empty, and the
    // unreadable file is set aside under a name of its own rather than overwritten.
    WriteFileAtomically(path, R"([{"op_id":"a","kind":"add_sc)");
    EXPECT_TRUE(store.LoadPending().empty());
    EXPECT_TRUE(FileExists(path + ".bad"));
}

TEST(SyncQueue, KeepsTheLatestTextOfAFileAndValueOfASetting) {
    Installation game;
    game.PretendLogin();
    UserConf& conf = UserConf::Instance();
    for (const int round : {1, 2}) {
        conf.MyGameSettings.CurrentGameLevel = 1 + round;
        conf.SaveGameSettings();
        SaveFile("x", std::to_string(round));
        if (round == 1) SaveFile("y", "once");
        PlayerScore::AwardPoints(round);
    }
    // The second round drops the earlier operations for the setting and for x and puts the new
    // ones at the end, so y and the first score now lead. Scores are amounts to add, so both stay.
    EXPECT_EQ(Describe(UserSyncSession::Current()->Pending()),
              (Texts{"upsert_node y", "add_score ", "set_setting CurrentGameLevel", "upsert_node x", "add_score "}));
}

TEST(SyncQueue, AnUnusableAnswerLeavesQueueAndLibraryAlone) {
    Installation game;
    game.PretendLogin();
    SaveFile("x", "1");
    // All of these come with status 200, so the body has to be judged as well. The last one is
    // sound JSON whose node_id is a number instead of a text.
    for (const std::string body : {"", "null", "{}", "[]", "<html>", R"({"version":3,"nodes":[{"node_id":5}]})"}) {
        game.fates["/sync"] = HttpFate::Answer(200, body);
        EXPECT_FALSE(game.Sync()) << body;
    }
    // The change is still queued, and neither a failed round nor a half-read answer has touched
    // the library.
    EXPECT_EQ(UserSyncService::PendingCount(), 1);
    EXPECT_EQ(Library().Load("x"), "1");
}

// The bundled server says itself that it sends the whole view; another may not.
TEST(SyncQueue, ASessionAheadOfAServerThatDoesNotSayAsksForTheWholeView) {
    Installation game;
    game.PretendLogin();
    const std::string node =
        R"({"node_id":"f","name":"kept","is_folder":false,"content":"1","changed_at":1,"version":1})";
    const std::string lost =
        R"({"node_id":"g","name":"lost","is_folder":false,"content":"3","changed_at":1,"version":7})";
    std::vector<int64_t> asked;
    std::vector<std::string> sentAgain;
    // Takes the place of the fixture's script, so entries in fates have no effect in this test.
    game.platform.http.script = [&](const HttpRequest& request) {
        const Json body = Json::Parse(request.body);
        const int64_t since = body["since_version"].AsInt64().value();
        asked.push_back(since);
        for (const Json& op : body["ops"].Items()) {
            // Looks at g alone, so the upsert of "unsent" does not show up in the list.
            if (op["node_id"].AsString() == "g") sentAgain.push_back(op["name"].AsString().value_or(""));
        }
        // The server was at 9 when the device last saw it, and is at 4 after a restore that lost a game.
        const std::string view = R"(,"settings":[{"key":"CurrentGameLevel","value":2}],"nodes":[)" + node;
        if (asked.size() == 1) return HttpFate::Answer(200, R"({"version":9)" + view + "," + lost + "]}");
        // Nodes come along only when the request starts from version 0. To any other it merely
        // gives its version, without saying that it has fallen behind.
        return HttpFate::Answer(200, since == 0 ? R"({"version":4)" + view + "]}" : R"({"version":4})");
    };
    EXPECT_TRUE(game.Sync());
    SaveFile("unsent", "2");
    EXPECT_TRUE(game.Sync());
    // The first sync asks from 0 and learns version 9. The second asks from 9 and hears 4, which
    // is lower, so it asks again from 0. That view lacks g, so g is queued once more and sent from
    // version 4.
    EXPECT_EQ(asked, (std::vector<int64_t>{0, 9, 0, 4}));
    EXPECT_EQ(Library().Load("kept"), "1");
    EXPECT_EQ(sentAgain, std::vector<std::string>{"lost"});
    EXPECT_EQ(UserSyncService::PendingCount(), 0);
    EXPECT_EQ(UserSyncSession::Current()->SinceVersion(), 4);
}

// A change queued while the whole view was on its way is later than what the server lost, so it goes after it and has
// its say: a game deleted meanwhile is not sent again.
TEST(SyncQueue, WhatTheServerLostGoesBeforeTheChangesQueuedSinceAndNotWhereTheyDeleteIt) {
    Installation game;
    game.PretendLogin();
    // The doubled braces are fmt's way of writing a single one.
    const auto file = [](const char* id, const char* name) {
        return fmt::format(
            R"({{"node_id":"{}","name":"{}","is_folder":false,"content":"1","changed_at":1,"version":1}})", id, name);
    };
    std::vector<int64_t> asked;
    Texts sent;
    game.platform.http.script = [&](const HttpRequest& request) {
        const Json body = Json::Parse(request.body);
        asked.push_back(body["since_version"].AsInt64().value());
        for (const Json& op : body["ops"].Items()) {
            // The node_id is read even when there is a name, so this script suits a queue that
            // holds nothing but changes to nodes.
            sent.push_back(op["kind"].AsString().value() + " " +
                           op["name"].AsString().value_or(op["node_id"].AsString().value()));
        }
        const std::string settings = R"(,"settings":[{"key":"CurrentGameLevel","value":2}])";
        if (asked.size() == 1) {
            return HttpFate::Answer(200, R"({"version":9)" + settings + R"(,"nodes":[)" + file("k", "kept") + "," +
                                             file("l1", "lost") + "," + file("l2", "deleted meanwhile") + "]}");
        }
        // Restored from an older copy, the server is at 4 and knows neither game; its whole view is slow to come.
        if (asked.size() == 2) {
            // Here the answer itself says that it starts from 0, so no extra request for the whole
            // view is needed. The delay leaves time to delete a game while the answer is on its
            // way.
            return HttpFate::Answer(
                       200, R"({"version":4,"since_version":0)" + settings + R"(,"nodes":[)" + file("k", "kept") + "]}")
                .After(5);
        }
        return HttpFate::Answer(200, R"({"version":5,"since_version":4,"nodes":[]})");
    };
    EXPECT_TRUE(game.Sync());
    SaveFile("unsent", "2");
    bool done = false;
    // Started beside the test because game.Sync() would wait for the end. The lambda needs a name:
    // a coroutine reaches its captures through the closure object, which must outlive each pause,
    // and a temporary would be gone after the first.
    const auto sync = [&done]() -> Routine<> {
        co_await UserSyncService::SyncNowRoutine();
        done = true;
    };
    AuthRuntime::RoutineHost().Start(sync());
    // Stops at the moment when the second request is out and its answer is still to come.
    ASSERT_TRUE(game.RunUntil([&] { return asked.size() == 2; }));
    Take(Library().Root, "deleted meanwhile");
    UserConf::Instance().SaveUserGames();
    ASSERT_TRUE(game.RunUntil([&] { return done; }));

    ASSERT_GE(asked.size(), 3U);
    EXPECT_EQ(asked[2], 4);
    // "unsent" went out with the second request. The third carries "lost", then the deletion of
    // l2, and no upsert of l2 before it.
    EXPECT_EQ(sent, (Texts{"upsert_node unsent", "upsert_node lost", "delete_node l2"}));
    EXPECT_EQ(UserSyncService::PendingCount(), 0);
}

// Starts with ann logged in and synced, and with the record of requests emptied, so that the
// counts in the tests leave out the login. The game sits in an optional so that a second
// installation can take its place while the server goes on.
class SyncWithServer : public ::testing::Test {
protected:
    SyncWithServer() {
        server.CreateAccount("ann");
        game->LogIn("ann");
        game->platform.http.requests.clear();
    }

    void SwitchToAnotherInstallation() {
        // emplace destroys the old game before it builds the new one, which matters because both
        // use the same process-wide session and library. Changes not yet sent stay behind with the
        // old one.
        game.emplace(server.Url(), 2);
        game->LogIn("ann");
    }

    TestServer server;
    std::optional<Installation> game{server.Url()};
};

TEST_F(SyncWithServer, WhatOneInstallationSavesTheOtherSees) {
    SaveFile("Vintaro/game", "text");
    PlayerScore::AwardPoints(12);
    UserConf::Instance().MyGameSettings.LanguageCode = "fr";
    UserConf::Instance().SaveGameSettings();
    // No sync is asked for: the saves themselves must bring one about within these three seconds.
    game->RunFor(3);

    SwitchToAnotherInstallation();
    EXPECT_EQ(Library().Load("Vintaro/game"), "text");
    EXPECT_EQ(TotalScore(), 12);
    EXPECT_EQ(HexLocalization::CurrentLanguageCode(), "fr");
}

TEST_F(SyncWithServer, ANewAccountIsGivenTheSettingsOfItsFirstDevice) {
    // The sync at login has already filled the cache with the device's own settings. The next sync
    // has nothing to add and takes a single request.
    EXPECT_EQ(UserSyncSession::Current()->Cache().Settings["LanguageCode"].Text(), "en");
    EXPECT_TRUE(game->Sync());
    EXPECT_EQ(game->Requests("/sync"), 1);
}

TEST_F(SyncWithServer, OfflineFolderChangesNeitherDestroyNorReviveFiles) {
    SaveFile("F/G/h", "kept");
    SaveFile("D/old", "deleted");
    game->Sync();

    UserConf& conf = UserConf::Instance();
    // G leaves F in one save and F is deleted in the next. The file h must go with G and not be
    // lost with the folder that it used to be in.
    Library().Root.Children.push_back(Take(*Library().Find("F"), "G"));
    conf.SaveUserGames();
    Take(Library().Root, "F");
    Take(Library().Root, "D");
    conf.SaveUserGames();
    // G is renamed after its move, and a new folder D appears at the path of the deleted one.
    // D/new must arrive without bringing D/old back.
    Library().Find("G")->Name = "H";
    SaveFile("D/new", "made");
    game->Sync();

    SwitchToAnotherInstallation();
    EXPECT_EQ(Library().Load("H/h"), "kept");
    EXPECT_EQ(Library().Load("D/new"), "made");
    EXPECT_EQ(Library().Load("D/old"), std::nullopt);
}

TEST_F(SyncWithServer, UnsavedSettingsSurviveAnAnswerAndAreStoredBySave) {
    UserConf& conf = UserConf::Instance();
    conf.BeginSettingsEdit();
    conf.MyGameSettings.SoundEffectsVolumePercent = 13;
    // The answer arrives in the middle of an edit and must not overwrite the value that the player
    // has not stored yet. Only after the commit does the second sync have it to send.
    game->Sync();
    EXPECT_EQ(conf.MyGameSettings.SoundEffectsVolumePercent, 13);
    conf.CommitSettingsEdit();
    game->Sync();

    SwitchToAnotherInstallation();
    EXPECT_EQ(UserConf::Instance().MyGameSettings.SoundEffectsVolumePercent, 13);
}

TEST_F(SyncWithServer, SavesInQuickSuccessionCostOneRequest) {
    for (int second = 0; second < 10; ++second) {
        SaveFile("x", std::to_string(second));
        // Every save starts the wait anew, so one save a second keeps putting the request off.
        game->RunFor(1);
    }
    EXPECT_EQ(game->Requests("/sync"), 0);
    // The loop already ran 1 s after the last save, so the request falls due within 2.2 s of it.
    game->RunFor(1.2);
    EXPECT_EQ(game->Requests("/sync"), 1);
}

TEST_F(SyncWithServer, ThePeriodicPassWaitsForTheServerToBeReachable) {
    // Monitoring has not started, so the server does not count as reachable and a full period
    // passes without a request.
    game->RunFor(UserSyncService::PeriodicSeconds + 1);
    EXPECT_EQ(game->Requests("/sync"), 0);
    game->GoOnline();
    game->RunFor(UserSyncService::PeriodicSeconds);
    EXPECT_EQ(game->Requests("/sync"), 1);
}

TEST_F(SyncWithServer, APassSendsTenBatchesAtMost) {
    const UserSyncStore store = UserSyncSession::Current()->Store();
    std::vector<SyncOp> ops;
    while (ops.size() < 5200) ops.push_back(SyncOp::AddScore(1));
    // Written straight to the file, which the game reads when it starts again. Queueing the points
    // through the game would take 5200 awards.
    store.SavePending(ops);
    game->Relaunch();
    // Ten requests carry 5000 operations, 500 in each, and the other 200 wait for a later pass.
    // The score already counts those too.
    EXPECT_EQ(game->Requests("/sync"), 10);
    EXPECT_EQ(UserSyncService::PendingCount(), 200);
    EXPECT_EQ(TotalScore(), 5200);
}

TEST_F(SyncWithServer, AnAnswerForAClosedSessionIsNotApplied) {
    SaveFile("x", "account");
    // Holds the answer back for long enough that the session is closed before it arrives.
    game->fates["/sync"] = HttpFate::Forward().After(1);
    UserSyncService::SyncInBackground();
    UserSyncService::CloseSession(SyncData::Delete);
    UserConf::Instance().ReloadLocalState();
    // Lets the late answer come in. It must neither put x into the local library nor make the
    // deleted folder again.
    game->RunFor(3);
    EXPECT_EQ(Library().Load("x"), std::nullopt);
    EXPECT_FALSE(FileExists(UserSyncStore(Session().CurrentUser().value().id, "vintaro").Folder()));
}

TEST_F(SyncWithServer, ClosingInTheMiddleOfAPeriodicPassDoesNotBlockTheNextSession) {
    game->GoOnline();
    game->fates["/sync"] = HttpFate::Stall();
    // Waits until a periodic pass has its request out, so that the close below hits it midway.
    ASSERT_TRUE(game->RunUntil([&] { return game->Requests("/sync") > 0; }));
    UserSyncService::CloseSession(SyncData::Keep);

    game->fates.clear();
    UserSyncService::OpenForCurrentUser();
    // Succeeds only if the interrupted pass no longer counts as running.
    EXPECT_TRUE(game->Sync());
}

// Written by a damaged or a newer copy of the game, it would otherwise hold up every change queued after it.
TEST_F(SyncWithServer, AnOperationThatTheServerCannotReadIsDroppedAndTheRestGoes) {
    const std::string queue = JoinPath(UserSyncSession::Current()->Store().Folder(), "pending_ops.json");
    // Keeps the change in the queue file, so that there is something to put the foreign operation
    // in front of.
    game->fates["/sync"] = HttpFate::Fail();
    SaveFile("kept", "1");
    Json ops = Json::Parse(R"([{"op_id":"0a1b","kind":"rename_node","node_id":"n"}])");
    const Json queued = Json::Parse(ReadFile(queue));
    // The readable operations go behind the unreadable one, the order in which it could hold them
    // up.
    for (const Json& op : queued.Items()) ops.Push(op);
    WriteFileAtomically(queue, ops.Dump());
    game->fates.clear();

    game->Relaunch();
    EXPECT_EQ(UserSyncService::PendingCount(), 0);
    EXPECT_TRUE(game->log.Contains("cannot read operation 0a1b"));
    SwitchToAnotherInstallation();
    EXPECT_EQ(Library().Load("kept"), "1");
}

// The restored server's view takes the place of the device's former one only once what the server lacks is queued on
// the disk: a game that ends in between, here with a queue that it cannot store, finds the former view at its next
// start and works out again what to send.
TEST_F(SyncWithServer, WhatARestoredServerLacksOutlivesAnEndBeforeItIsSent) {
    TempDir backup;
    SaveFile("before", "1");
    ASSERT_TRUE(game->Sync());
    server.Stop();
    // The server is stopped for each copy so that its database is not written to meanwhile. The
    // backup knows "before" but not "after the backup".
    CopyDatabase(server.DataFolder(), backup.Path());
    server.Start();
    SaveFile("after the backup", "2");
    ASSERT_TRUE(game->Sync());
    server.Stop();
    CopyDatabase(backup.Path(), server.DataFolder());
    server.Start();

    const std::string queue = JoinPath(UserSyncSession::Current()->Store().Folder(), "pending_ops.json");
    RemovePath(queue);
    // A folder in the place of the file makes every write of the queue fail. The file has to go
    // first, as a folder cannot be made over it.
    std::filesystem::create_directory(queue);
    int syncs = 0;
    game->platform.http.script = [&syncs](const HttpRequest& request) {
        // Other requests pass without being counted, because the right side of the "or" is not
        // evaluated for them. The first sync reaches the restored server; from the second on they
        // fail, so what the server lacks is not delivered.
        if (!Contains(request.url, "/users/me/sync") || ++syncs == 1) return HttpFate::Forward();
        return HttpFate::Fail();
    };
    game->Sync();
    // Makes sure that the game got past the first answer; otherwise the relaunch would test
    // nothing.
    ASSERT_GE(syncs, 2);
    // Whatever the game had worked out in memory is lost here, and the folder in the queue's place
    // kept it off the disk. Only the former view is left to start from.
    game->Relaunch();

    game->platform.http.script = nullptr;
    ASSERT_TRUE(game->Sync());
    SwitchToAnotherInstallation();
    EXPECT_EQ(Library().Load("before"), "1");
    EXPECT_EQ(Library().Load("after the backup"), "2");
}

// A setting changed after the copy was made goes to the restored server again with the time it was changed, so that a
// later change that the server holds, such as another device's, keeps its place.
TEST_F(SyncWithServer, ASettingThatARestoredServerLostGoesAgainUnlessItHoldsALaterOne) {
    TempDir backup;
    server.Stop();
    // Copied before the settings change, so the restored server knows neither the level nor the
    // language set below.
    CopyDatabase(server.DataFolder(), backup.Path());
    server.Start();
    GameSettings& settings = UserConf::Instance().MyGameSettings;
    settings.CurrentGameLevel = 5;
    settings.LanguageCode = "fr";
    UserConf::Instance().SaveGameSettings();
    ASSERT_TRUE(game->Sync());
    server.Stop();
    CopyDatabase(backup.Path(), server.DataFolder());
    server.Start();
    // Another change of the language, dated an hour ahead and thus later than the device's "fr".
    const Json later = Json::Object({{"op_id", "later"},
                                     {"kind", "set_setting"},
                                     {"key", "LanguageCode"},
                                     {"value", "de"},
                                     {"changed_at", Now::Utc() + kMsPerHour}});
    ASSERT_EQ(server
                  .Send("POST", "/users/me/sync?app=vintaro",
                        Json::Object({{"since_version", 0}, {"ops", Json::Array({later})}}), Session().AccessToken())
                  .status,
              200);

    // Both settings are missing from the copy, but the level alone may win: the language that the
    // server now holds has the later time.
    ASSERT_TRUE(game->Sync());
    EXPECT_EQ(UserConf::Instance().MyGameSettings.CurrentGameLevel, 5);
    SwitchToAnotherInstallation();
    EXPECT_EQ(UserConf::Instance().MyGameSettings.CurrentGameLevel, 5);
    EXPECT_EQ(HexLocalization::CurrentLanguageCode(), "de");
}

TEST_F(SyncWithServer, ABatchRefusedForTheLibraryWaitsForAChangeAndSaysWhy) {
    // Without this no periodic pass would run, and a count of one request would prove nothing.
    game->GoOnline();
    // Unlike the refusal of a request for its size in the next test, smaller batches would not
    // help here, so the queue is held back as it is.
    game->fates["/sync"] = HttpFate::Answer(413, R"({"detail":"Library full"})");
    SaveFile("x", "1");
    EXPECT_FALSE(game->Sync());
    EXPECT_EQ(UserSyncService::RefusalText(), HexLocalization::Get("server.library_full"));
    game->RunFor(3 * UserSyncService::PeriodicSeconds);
    EXPECT_FALSE(game->Sync());
    EXPECT_EQ(game->Requests("/sync"), 1) << "the same queue is not sent again";

    game->fates.clear();
    // A new change lifts the hold. The second request takes x and y together.
    SaveFile("y", "2");
    game->RunFor(UserSyncService::DebounceSeconds + 1);
    EXPECT_EQ(game->Requests("/sync"), 2);
    EXPECT_EQ(UserSyncService::PendingCount(), 0);
    EXPECT_EQ(UserSyncService::RefusalText(), "");
}

TEST_F(SyncWithServer, ABatchTooLargeForTheServerGoesInSmallerOnesAndOneOperationTooLargeWaits) {
    // As a server that takes 100 operations a request, or none.
    int maxOps = 100;
    game->platform.http.script = [&](const HttpRequest& request) {
        int ops = 0;
        // Counts the operations by their ids in the raw text of the body.
        for (size_t at = request.body.find("op_id"); at != std::string::npos; at = request.body.find("op_id", at + 1)) {
            ++ops;
        }
        if (Contains(request.url, "/sync") && ops > maxOps) {
            return HttpFate::Answer(413, R"({"detail":"Request too large"})");
        }
        return HttpFate::Forward();
    };
    // With the folder F that is more than 300 operations, so the queue cannot go in fewer than
    // four requests of 100.
    for (int file = 0; file < 300; ++file) Library().Save(fmt::format("F/{}", file), "game");
    UserConf::Instance().SaveUserGames();
    EXPECT_TRUE(game->Sync());
    EXPECT_EQ(UserSyncService::PendingCount(), 0);

    // From now on even a single operation is refused, so there is nothing left to split.
    maxOps = 0;
    game->GoOnline();
    SaveFile("F/big", "game");
    game->RunFor(3 * UserSyncService::PeriodicSeconds);
    // The first stretch leaves time for whatever attempts the game makes. Over the second, equally
    // long, the count must stand still.
    const int sent = game->Requests("/sync");
    game->RunFor(3 * UserSyncService::PeriodicSeconds);
    EXPECT_EQ(game->Requests("/sync"), sent) << "one operation that is too large is not sent again";
    EXPECT_EQ(UserSyncService::RefusalText(), HexLocalization::Get("server.request_too_large"));

    SwitchToAnotherInstallation();
    // The last file of the first part, which shows that the split batches reached the server.
    EXPECT_EQ(Library().Load("F/299"), "game");
}

TEST_F(SyncWithServer, AServerOutOfRoomKeepsTheQueueSaysWhyAndTakesItLater) {
    // Set before the refusal, so that the text can be checked word for word in a language other
    // than the default.
    HexLocalization::Initialize("it");
    game->GoOnline();
    server.SetFreeDisk(0);
    SaveFile("x", "1");
    game->RunFor(UserSyncService::LastBackOffSeconds);
    EXPECT_EQ(UserSyncService::RefusalText(), HexLocalization::Get("server.out_of_room"));
    EXPECT_EQ(UserSyncService::RefusalText(), "Il server non ha più spazio per ora. Riprova più tardi.");
    EXPECT_LE(game->Requests("/sync"), 6) << "it waits longer each time";
    // The refusal costs nothing: the change stays queued until the server takes it.
    EXPECT_EQ(UserSyncService::PendingCount(), 1);

    // 2 to the power of 40 bytes, about a terabyte. The shift needs the 64-bit type, as it would
    // overflow an int.
    server.SetFreeDisk(std::uint64_t{1} << 40);
    // However long the current wait has grown, it ends within the longest one, and the next
    // periodic pass follows at most a period later.
    game->RunFor(UserSyncService::LastBackOffSeconds + UserSyncService::PeriodicSeconds);
    EXPECT_EQ(UserSyncService::PendingCount(), 0);
    EXPECT_EQ(UserSyncService::RefusalText(), "");
    SwitchToAnotherInstallation();
    EXPECT_EQ(Library().Load("x"), "1");
}

TEST_F(SyncWithServer, ASyncRefusedForComingTooOftenWaitsLongerEachTime) {
    game->GoOnline();
    game->fates["/sync"] = HttpFate::Answer(429, R"({"detail":"Too many requests from your address"})");
    SaveFile("x", "1");
    game->RunFor(UserSyncService::LastBackOffSeconds);
    EXPECT_EQ(UserSyncService::RefusalText(), HexLocalization::Get("server.too_many_requests"));
    // 2, 4, 8, 16 and 32 minutes, where a pass a minute would have sent 60.
    EXPECT_LE(game->Requests("/sync"), 6);

    // The wait already begun still runs on, so the queue empties only at a pass after its end.
    game->fates.clear();
    game->RunFor(UserSyncService::LastBackOffSeconds + UserSyncService::PeriodicSeconds);
    EXPECT_EQ(UserSyncService::PendingCount(), 0);
    EXPECT_EQ(UserSyncService::RefusalText(), "");
}

/// How docs/server.md writes a wait: in minutes below an hour.
std::string Wait(double seconds) {
    // 3600 gives "an hour", 120 gives "2 minutes" and 90, which is no whole number of minutes, "90
    // s".
    if (seconds == 3600) return "an hour";
    if (std::fmod(seconds, 60) == 0 && seconds < 3600) return fmt::format("{:g} minutes", seconds / 60);
    return fmt::format("{:g} s", seconds);
}

/// The waits between refused syncs, as the game's clock sees its requests go out, held against what docs/server.md
/// tells operators: doubled from the first on each refusal, up to the last.
TEST_F(SyncWithServer, RefusedSyncsWaitAsTheServersManualSays) {
    using UserSyncService::FirstBackOffSeconds;
    using UserSyncService::LastBackOffSeconds;
    std::string manual;
    // The lines are joined with blanks so that a sentence that the manual breaks over two lines is
    // still found.
    for (const std::string& line : Split(ReadFile(JoinPath(VINTARO_SOURCE_FOLDER, "docs/server.md")), "\n")) {
        manual += line + " ";
    }
    EXPECT_THAT(manual, testing::HasSubstr(fmt::format("429 and 507 wait {}, then twice as long each time up to {}.",
                                                       Wait(FirstBackOffSeconds), Wait(LastBackOffSeconds))));

    game->GoOnline();
    std::vector<double> sent;
    game->platform.http.script = [&](const HttpRequest& request) {
        if (!Contains(request.url, "/sync")) return HttpFate::Forward();
        // Noted when the request goes out, on the clock that RunFor moves.
        sent.push_back(Now::Seconds());
        return HttpFate::Answer(429, R"({"detail":"Too many requests from your address"})");
    };
    SaveFile("x", "1");
    // Doubled from the first up to the last, and the last once more.
    std::vector<double> waits{FirstBackOffSeconds};
    // Stops once the last two waits are equal. With a first wait of 2 and a last of 60 the list
    // would be 2, 4, 8, 16, 32, 60, 60. The limit of 20 ends the loop if the cap is not reached by
    // then.
    while (waits.size() < 20 && (waits.size() < 2 || waits.back() != waits[waits.size() - 2])) {
        waits.push_back(std::min(2 * waits.back(), LastBackOffSeconds));
    }
    double all = 0;
    for (const double wait : waits) all += wait;
    // A wait may end just after a periodic pass and then lasts up to one period more, so the run
    // allows a period for each.
    game->RunFor(all + static_cast<double>(waits.size()) * UserSyncService::PeriodicSeconds);
    // One request more than there are waits, since every wait lies between two requests.
    ASSERT_EQ(sent.size(), waits.size() + 1);
    for (std::size_t refusal = 0; refusal < waits.size(); ++refusal) {
        const double gap = sent[refusal + 1] - sent[refusal];
        // It goes again at the first periodic pass once its wait is over, give or take a frame.
        EXPECT_GE(gap, waits[refusal] - 1) << "after refusal " << refusal + 1;
        EXPECT_LE(gap, waits[refusal] + UserSyncService::PeriodicSeconds + 1) << "after refusal " << refusal + 1;
    }
}

}  // namespace
}  // namespace vintaro::test

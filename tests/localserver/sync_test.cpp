/*
 * Sends batches of operations to a running test server's sync endpoint and checks what comes back,
 * what is stored and what is refused. The fixture's helpers build operations as JSON under fresh
 * ids, wrap them with the version the device last saw, and post them as the current caller.
 * Passing one answer's version to the next call narrows that answer to later changes, and an
 * operation kept in a variable and sent twice stands for a resend. Where an answer cannot show
 * enough, the tests open, copy or rewrite the server's database file, and stop the server before
 * they copy or change it.
 */
#include <optional>

#include "base/files.h"
#include "localserver/http/listener.h"
#include "localserver/local_server.h"
#include "localserver/server_test.h"
#include "localserver/storage/database.h"

namespace vintaro::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Requests go out as whoever ann stands for at that moment. Tests reassign it to another account
// or device, and the calls after that use the new login.
class ServerSync : public ServerTest {
protected:
    // The counter goes up before use, so ids run "1", "2", "3" through a test, across accounts
    // too. Two calls with equal members still make two operations; to resend one, keep its Json.
    // Operations written in a braced list get rising ids, since C++ evaluates such a list from
    // left to right.
    Json Op(Json members) { return members.Set("op_id", std::to_string(++lastOpId_)); }

    // The id doubles as the name, so Folder("G", "F", 1) is a folder named G inside F. An empty
    // parent puts it at the top.
    Json Folder(std::string_view id, std::string_view parent, int time) {
        return Op(
            J("{{'kind':'upsert_node','node_id':'{0}','parent_id':'{1}','name':'{0}','is_folder':true,"
              "'changed_at':{2}}}",
              id, parent, time));
    }
    // Overwrites members of a folder operation, so a file uses up one op_id and not two. Without a
    // content argument it holds empty text, whereas a folder's content is null in the answers.
    Json File(std::string_view id, std::string_view parent, int time, std::string_view content = "") {
        return Folder(id, parent, time).Set("is_folder", false).Set("content", content);
    }
    Json Delete(std::string_view id, int time) {
        return Op(J("{{'kind':'delete_node','node_id':'{}','changed_at':{}}}", id, time));
    }
    // The value goes in unquoted, as JSON text: "1" becomes a number and "{'x':[1,2.5]}" an
    // object. The key is fixed, so that two settings compete for the same entry.
    Json Setting(std::string_view value, int time) {
        return Op(J("{{'kind':'set_setting','key':'Level','value':{},'changed_at':{}}}", value, time));
    }
    // Carries no changed_at: deltas add up, while nodes and settings are contested by time.
    Json Score(int64_t delta) { return Op(J("{{'kind':'add_score','delta':{}}}", delta)); }

    // Takes the version as Json, so that the one in an earlier answer can be passed on untouched.
    // The default 0 asks for the whole view.
    static Json Body(Json::ItemList ops, Json since = 0) {
        return Json::Object({{"since_version", std::move(since)}, {"ops", Json::Array(std::move(ops))}});
    }
    // Leaves the status unchecked, for the tests that expect a refusal.
    ServerAnswer Send(Json::ItemList ops, Json since = 0) {
        return ann.Post("/users/me/sync?app=vintaro", Body(std::move(ops), std::move(since)));
    }
    // For requests that must succeed. The check is an EXPECT because ASSERT macros cannot be used
    // in a function that returns a value; after a failure the test goes on with whatever JSON came
    // back.
    Json Sync(Json::ItemList ops, Json since = 0) {
        const ServerAnswer answer = Send(std::move(ops), std::move(since));
        EXPECT_EQ(answer.status, 200) << answer.body;
        return answer.json;
    }
    // With a delta of 1 each, the total score equals the number of operations that counted.
    Json::ItemList Scores(int count) {
        Json::ItemList ops;
        for (int i = 0; i < count; ++i) ops.push_back(Score(1));
        return ops;
    }

    /// "id=content" for each node that is alive, "-id" for each tombstone.
    static std::vector<std::string> Nodes(const Json& answer) {
        std::vector<std::string> nodes;
        for (const Json& node : answer["nodes"].Items()) {
            const std::string& id = node["node_id"].Text();
            // A folder's null content reads as empty text here, which is why a live folder F shows
            // up as "F=".
            nodes.push_back(node["deleted"] == true ? "-" + id : id + "=" + node["content"].Text());
        }
        return nodes;
    }

    Caller ann = Account("ann");

private:
    int lastOpId_ = 0;
};

TEST_F(ServerSync, AnswersWhatChangedSinceAVersionWithTheCallersOwnChanges) {
    // The four operations travel in one request, and both nodes and the setting come out with
    // version 1: they share a version instead of getting one apiece.
    const Json first = Sync({Folder("F", "", 1), File("a", "F", 1, "one"), Setting("{'x':[1,2.5]}", 1), Score(5)});
    EXPECT_EQ(first["nodes"], J("[{'node_id':'F','parent_id':'','name':'F','is_folder':true,'content':null,"
                                "'deleted':false,'changed_at':1,'version':1},"
                                "{'node_id':'a','parent_id':'F','name':'a','is_folder':false,'content':'one',"
                                "'deleted':false,'changed_at':1,'version':1}]"));
    EXPECT_EQ(first["settings"], J("[{'key':'Level','value':{'x':[1,2.5]},'changed_at':1,'version':1}]"));

    // Only b is newer than the version named, so F and a stay out. The score is not narrowed in
    // this way: it is still the full 5, though this batch added nothing to it.
    const Json second = Sync({File("b", "F", 2, "two")}, first["version"]);
    EXPECT_THAT(Nodes(second), ElementsAre("b=two"));
    EXPECT_THAT(second["settings"].Items(), IsEmpty());
    EXPECT_EQ(second["total_score"], 5);
    EXPECT_THAT(Nodes(Sync({}, second["version"])), IsEmpty());

    // Both accounts now use the node id F. Bob's delete makes a tombstone in his own library, for
    // a node he never had, and the last check finds ann's F still alive.
    ann = Account("bob");
    const Json stranger = Sync({Delete("F", 9)});
    EXPECT_THAT(Nodes(stranger), ElementsAre("-F"));
    EXPECT_EQ(stranger["total_score"], 0);
    ann = Device("ann", "phone");
    EXPECT_THAT(Nodes(Sync({})), ElementsAre("F=", "a=one", "b=two"));
}

// As for a server restored from a backup, or a device whose copy of the account is damaged.
TEST_F(ServerSync, ADeviceAheadOfTheServerGetsTheWholeViewWithItsOwnChanges) {
    const Json first = Sync({File("a", "", 1, "one"), Setting("1", 1)});
    EXPECT_EQ(first["since_version"], 0);
    const std::int64_t version = first["version"].AsInt64().value();
    // Naming exactly the newest version is still valid. The fall back to 0 starts one above it.
    EXPECT_EQ(Sync({}, version)["since_version"], version);

    // The smallest version that is ahead, which the batch sent along with it can itself reach, and
    // one far beyond. In both rounds a is in the answer although the request did not touch it,
    // which shows that the view is whole.
    for (const std::int64_t ahead : {version + 1, version + 50}) {
        const Json answer = Sync({File("b", "", 2, "two")}, ahead);
        EXPECT_EQ(answer["since_version"], 0);
        EXPECT_THAT(Nodes(answer), ElementsAre("a=one", "b=two"));
        EXPECT_EQ(answer["settings"].Items().size(), 1U);
    }
}

TEST_F(ServerSync, AnOperationCountsOnce) {
    const Json gain = Score(7);
    const Json file = File("a", "", 1, "old");
    // The repeated gain adds 7 once. The two writes of a have the same time, so the later one
    // leaves "new".
    Sync({gain, gain, file, File("a", "", 1, "new")});

    // Of these three only Score(1) is unknown to the server: applied is 1 and the score 7 + 1 = 8.
    // Were the resent file applied again, it would win the tie at time 1 and turn a back to "old".
    const Json answer = Sync({gain, file, Score(1)});
    EXPECT_EQ(answer["applied"], 1);
    EXPECT_EQ(answer["total_score"], 8);
    EXPECT_THAT(Nodes(answer), ElementsAre("a=new"));

    // The total stops at both ends instead of wrapping. From 8, INT64_MIN takes it to 0 and the
    // next 3 makes 3; adding INT64_MAX to that 3 stays at INT64_MAX.
    EXPECT_EQ(Sync({Score(INT64_MIN), Score(3)})["total_score"], 3);
    EXPECT_EQ(Sync({Score(INT64_MAX)})["total_score"], INT64_MAX);
}

// An operation that the server cannot read was once skipped, and the game then took the answer for its confirmation.
TEST_F(ServerSync, AnOperationThatCannotBeReadRefusesTheRequestByItsMemberAndStoresNothing) {
    struct Case {
        Json operation;
        Json loc;
    };
    // The index in each loc is 1 because a valid operation is sent in front at index 0. An
    // operation that is no object is reported by its index alone, the others by the missing or
    // unusable member. "2030-01-31T12:30:05" is refused for lack of a zone; the next test sends
    // the same time with a Z and it is accepted.
    const Case cases[]{
        {42, J("['body','ops',1]")},
        {J("{}"), J("['body','ops',1,'op_id']")},
        {Op(J("{'kind':'explode'}")), J("['body','ops',1,'kind']")},
        {Op(J("{'kind':'add_score'}")), J("['body','ops',1,'delta']")},
        {File("a", "", 2).Set("content", 3), J("['body','ops',1,'content']")},
        {Delete("a", 2).Set("changed_at", "now"), J("['body','ops',1,'changed_at']")},
        {Delete("a", 2).Set("changed_at", "2030-01-31T12:30:05"), J("['body','ops',1,'changed_at']")},
        {Setting("1", 2).Set("changed_at", true), J("['body','ops',1,'changed_at']")},
        {Op(J("{'kind':'delete_node','node_id':'a'}")), J("['body','ops',1,'changed_at']")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.operation.Dump());
        const ServerAnswer answer = Send({Score(1), test.operation});
        ASSERT_EQ(answer.status, 422) << answer.body;
        EXPECT_EQ(answer.json["detail"].Items().at(0)["loc"], test.loc);
    }
    // Nine requests each led with a valid Score(1). Had one of them been stored before the bad
    // operation was found, the total would not be 0.
    EXPECT_EQ(Sync({})["total_score"], 0);
}

TEST_F(ServerSync, AChangeTimeIsReadInUtcWithZAsTheApiWritesItsTimes) {
    const UnixMs time = FromCivilTime({.year = 2030, .month = 1, .day = 31, .hour = 12, .minute = 30, .second = 5});
    // The times set here replace the 0 given to the helpers. 13:30:05+01:00 is the same instant as
    // 12:30:05Z, so a and b must end up with equal milliseconds, and the fraction .250 must
    // survive as 250 more.
    const Json answer = Sync({File("a", "", 0, "one").Set("changed_at", "2030-01-31T12:30:05Z"),
                              File("b", "", 0, "two").Set("changed_at", "2030-01-31T13:30:05+01:00"),
                              Setting("1", 0).Set("changed_at", "2030-01-31T12:30:05.250Z")});
    EXPECT_EQ(answer["applied"], 3);
    ASSERT_THAT(Nodes(answer), ElementsAre("a=one", "b=two"));
    EXPECT_EQ(answer["nodes"].Items()[0]["changed_at"], time);
    EXPECT_EQ(answer["nodes"].Items()[1]["changed_at"], time);
    EXPECT_EQ(answer["settings"].Items().at(0)["changed_at"], time + 250);
    // Later than that time as milliseconds, a delete wins.
    EXPECT_THAT(Nodes(Sync({Delete("a", 0).Set("changed_at", time + 1)}, answer["version"])), ElementsAre("-a"));
}

/// A device that names the version it last saw learns whether the server's history since is still the one it saw, also
/// when others have synced past that version after a restore.
TEST_F(ServerSync, ADeviceWhoseVersionTheServerMadeOtherwiseGetsTheWholeView) {
    TempDir backup;
    const Json before = Sync({File("a", "", 1, "one")});
    // The server is stopped around both copies, so that it cannot write to the database while the
    // files are read or replaced.
    server.Stop();
    CopyDatabase(server.DataFolder(), backup.Path());
    server.Start();
    // This version comes after the backup, so the restored server will not know it. Its number and
    // tag together are what the device later presents.
    const Json seen = Sync({File("b", "", 2, "two")}, before["version"]);
    ASSERT_TRUE(seen["version_tag"].IsString());
    const auto since = [&](const Json& answer) {
        return Body({}, answer["version"]).Set("since_version_tag", answer["version_tag"]);
    };
    // Its history holds, whatever comes after.
    const Json later = Sync({File("c", "", 3, "three")}, seen["version"]);
    EXPECT_EQ(ann.Post("/users/me/sync?app=vintaro", since(seen)).json["since_version"], seen["version"]);
    // Asking again without operations gives the same tag: it belongs to the version, not to the
    // answer.
    EXPECT_EQ(later["version_tag"], Sync({}, later["version"])["version_tag"]);

    server.Stop();
    CopyDatabase(backup.Path(), server.DataFolder());
    server.Start();
    ann = Device("ann", "tablet");
    // Two batches carry the restored server up to or past the number that the device saw. From
    // then on the number alone no longer gives the device away, and the ASSERT_GE below makes sure
    // that this is the case under test.
    Sync({File("d", "", 4, "four")}, before["version"]);
    const Json past = Sync({File("e", "", 5, "five")}, before["version"]);
    ASSERT_GE(past["version"].AsInt64(), seen["version"].AsInt64());

    // The number exists again but with another tag, so the answer starts from 0. Node b is absent
    // because it was written after the backup; d and e are the history that took its place.
    const Json whole = ann.Post("/users/me/sync?app=vintaro", since(seen)).json;
    EXPECT_EQ(whole["since_version"], 0);
    EXPECT_THAT(Nodes(whole), ElementsAre("a=one", "d=four", "e=five"));
    // A version of the history that the copy kept still holds, and a device that names none is answered as before.
    EXPECT_EQ(ann.Post("/users/me/sync?app=vintaro", since(before)).json["since_version"], before["version"]);
    EXPECT_EQ(Sync({}, seen["version"])["since_version"], seen["version"]);

    // A displaced device learns only that much.
    Device("ann", "phone");
    // The login just above is made for its effect: it takes the session from the tablet, which ann
    // still stands for.
    const Json displaced = ann.Post("/users/me/sync?app=vintaro", since(seen)).json;
    EXPECT_EQ(displaced["session_taken_over"], true);
    EXPECT_EQ(displaced["since_version"], 0);
    EXPECT_FALSE(displaced.Has("nodes"));
}

TEST_F(ServerSync, TheLastWriterWinsAndATieGoesToTheLaterOperation) {
    // Traced by node: "newer" at 5 outlasts a write and a delete at 4. "gone" and "back" each have
    // two operations at 5, and the second decides, be it a delete or a write. "unseen" is deleted
    // before it exists, and that tombstone holds off the older write at 4. Of the settings, 2 wins
    // its tie with 1, and 3 is too old.
    const Json answer = Sync({
        File("newer", "", 5, "kept"),
        File("newer", "", 4, "stale"),
        Delete("newer", 4),
        File("tie", "", 5, "first"),
        File("tie", "", 5, "second"),
        File("gone", "", 5),
        Delete("gone", 5),
        File("gone", "", 4),
        Delete("back", 5),
        File("back", "", 5, "again"),
        Delete("unseen", 5),
        File("unseen", "", 4),
        Setting("1", 5),
        Setting("2", 5),
        Setting("3", 4),
    });
    EXPECT_THAT(Nodes(answer), UnorderedElementsAre("newer=kept", "tie=second", "-gone", "back=again", "-unseen"));
    EXPECT_THAT(Column(answer["settings"], "value"), ElementsAre("2"));
}

TEST_F(ServerSync, DeletingAFolderLeavesATombstoneForEveryDescendant) {
    // F holds G, which holds "deep" and "moved". X and Y are each other's parent, a loop that the
    // walk over descendants has to leave.
    const Json before = Sync({Folder("F", "", 1), Folder("G", "F", 1), File("deep", "G", 1), File("moved", "G", 1),
                              Folder("X", "Y", 1), Folder("Y", "X", 1)});
    // "moved" goes to the top before F is deleted, so it is no longer a descendant and stays
    // alive. Writing F again at 4 revives F alone; G and "deep" remain tombstones. Deleting X
    // takes Y with it and must come to an end in spite of the loop.
    const Json after =
        Sync({File("moved", "", 2), Delete("F", 3), Folder("F", "", 4), Delete("X", 4)}, before["version"]);
    EXPECT_THAT(Nodes(after), UnorderedElementsAre("F=", "-G", "-deep", "moved=", "-X", "-Y"));
}

TEST_F(ServerSync, AFullBatchOfLargeListsFits) {
    // 500 files of 10,000 characters give a request, and an answer, of more than 5 million
    // characters.
    const std::string list(10'000, 'x');
    Json::ItemList batch;
    for (int i = 0; i < 500; ++i) batch.push_back(File(std::to_string(i), "", 1, list));
    const Json answer = Sync(std::move(batch));
    ASSERT_EQ(answer["nodes"].Items().size(), 500u);
    EXPECT_EQ(answer["nodes"].Items().back()["content"].Text(), list);
}

TEST_F(ServerSync, ABatchIsAppliedInShortTurnsAndACutOneResumesWhereItStopped) {
    // Kept in a variable, since the second request has to carry the same op_ids as the one that is
    // cut.
    const Json::ItemList ops = Scores(300);
    // The first turn finds the session, the second applies the first operations; the client is gone after that.
    int turns = 0;
    // Built by hand and given to the server directly, because clientGone is a callback that no
    // posted request can carry. It says false twice and true from the third call on.
    localserver::Request request{.method = "POST",
                                 .path = "/api/v1/users/me/sync",
                                 .authorization = "Bearer " + ann.login.accessToken,
                                 .contentType = "application/json",
                                 .clientAddress = "10.0.0.1",
                                 .body = Body(ops).Dump(),
                                 .clientGone = [&] { return ++turns > 2; }};
    request.target = request.path;
    EXPECT_EQ(server.Direct().Handle(request).status, localserver::Status::BadRequest);

    // Of the 300 resent, 200 are new, so the cut request had kept its first 100 although it was
    // answered with an error. A total of 300 shows that none was lost or counted twice.
    const Json resent = Sync(ops);
    EXPECT_EQ(resent["applied"], 200);
    EXPECT_EQ(resent["total_score"], 300);
}

TEST_F(ServerSync, MoreOperationsThanTheGameSendsAreRefusedWhole) {
    EXPECT_EQ(Sync(Scores(1000))["applied"], 1000);
    EXPECT_THAT(Send(Scores(1001)), IsRefused(413, "Too many operations"));
    EXPECT_EQ(Sync({})["total_score"], 1000);
    EXPECT_TRUE(log.Contains("\"operations per sync\" refused"));

    // A body of far more values than such a batch holds is refused while it is read, before it takes the memory of
    // all its values: many small operations, or one with a huge value.
    const Json huge = Setting(Json::Array(Json::ItemList(150'000, Json(0))).Dump(), 5);
    // The first list also breaks the limit of 1000 operations, yet the message is the one about
    // size: the values are counted before the operations are.
    for (const Json::ItemList& ops : {Json::ItemList(150'000, Json::Object()), Json::ItemList{huge}}) {
        EXPECT_THAT(Send(ops), IsRefused(413, "Request too large"));
    }
    EXPECT_TRUE(Sync({})["settings"].Items().empty());
    EXPECT_TRUE(log.Contains("\"values per sync\" refused"));
}

TEST_F(ServerSync, TheLibraryIsBoundedBySizeYetCanAlwaysShrink) {
    // 11 MiB. Two such files fit and a third does not, so the limit lies between 22 and 33 MiB.
    const std::string third(11 << 20, 'x');
    // Each answer only brings what changed since the one before.
    Json version = Sync({File("a", "", 1, third), File("b", "", 1, third)})["version"];
    // Moves the shared version forward after each answer; otherwise later answers would bring back
    // files of 11 MiB.
    const auto sync = [&](Json::ItemList ops) {
        const Json answer = Sync(std::move(ops), version);
        version = answer["version"];
        return answer;
    };
    sync({File("a", "", 2, std::string(third.size(), 'y'))});
    // Score(5) would be acceptable by itself. It rides along to show that a full library refuses
    // the batch as a whole, hence the total of 0 below.
    EXPECT_THAT(Send({File("c", "", 3, third), Score(5)}, version), IsRefused(413, "Library full"));
    EXPECT_TRUE(log.Contains("\"library per account\" refused"));
    const Json unchanged = sync({});
    EXPECT_THAT(Nodes(unchanged), IsEmpty()) << "a change replaces its bytes, and the refused batch left no trace";
    EXPECT_EQ(unchanged["total_score"], 0);

    sync({Delete("a", 4)});
    EXPECT_EQ(sync({File("c", "", 5, third)})["applied"], 1) << "a tombstone gave back its bytes";
}

TEST_F(ServerSync, AFullPullOfALibraryThatEscapesPastOneClientsMemoryArrivesWhole) {
    // Each byte escaped as six, so that the pull's answer passes what one client may hold in memory.
    const std::string escaped(6 << 20, '\x01');
    Json version = Sync({File("a", "", 1, escaped)})["version"];
    // Names the version after a, so that this answer brings b alone and the full pull is the first
    // to hold both.
    Sync({File("b", "", 1, escaped)}, version);
    // Uses Send because Sync would print the whole body on a failure; the check below prints 200
    // characters of it.
    const ServerAnswer pull = Send({});
    ASSERT_EQ(pull.status, 200) << pull.body.substr(0, 200);
    ASSERT_GT(pull.body.size(), std::size_t{64} << 20);
    // Parsed here with the limit raised to the size of this very body.
    const std::optional<Json> whole = Json::TryParse(pull.body, {.maxBytes = pull.body.size()});
    ASSERT_TRUE(whole);
    EXPECT_THAT(Nodes(*whole), UnorderedElementsAre("a=" + escaped, "b=" + escaped));
}

TEST_F(ServerSync, AnAccountRemembersItsLatestOperationsOnly) {
    std::vector<Json::ItemList> batches;
    for (int batch = 0; batch < 25; ++batch) {
        batches.push_back(Scores(1000));
        ASSERT_EQ(Sync(batches.back())["applied"], 1000);
    }
    // A second connection to the file of the running server, to count rows that no answer reveals.
    localserver::Database db(JoinPath(server.DataFolder(), "server.db"), localserver::Durability::None);
    // 25 batches of 1000 were applied and 20,000 ids are left, so batches 5 to 24 are remembered
    // and 0 to 4 are not.
    EXPECT_EQ(db.First("SELECT count(*) AS n FROM sync_seen_ops").value().Int("n"), 20'000);
    EXPECT_EQ(Sync(batches.back())["applied"], 0) << "the latest batch, resent, counts once";
    // Batch 5 is the oldest one still known. It has to be tried before batch 4, whose ids count as
    // new and would push older ones out.
    EXPECT_EQ(Sync(batches[5])["applied"], 0);
    EXPECT_EQ(Sync(batches[4])["applied"], 1000) << "the oldest are forgotten";
}

TEST_F(ServerSync, AStoredDatabaseOfTheFormerSchemaCountsEachLibrary) {
    const Json::ItemList ops{File("a", "", 1, "12345"), Folder("F", "", 1), Setting("[1]", 1), Delete("F", 2)};
    Sync(ops);
    // Opens and closes its own connection at each call, so none is left open when the server stops
    // or starts. It reads the first account and relies on there being no other.
    const auto libraryBytes = [&] {
        localserver::Database db(JoinPath(server.DataFolder(), "server.db"), localserver::Durability::None);
        return db.First("SELECT library_bytes FROM accounts").value().Int("library_bytes");
    };
    // "a", "a" and "12345"; the tombstone's "F"; "Level" and "[1]".
    constexpr std::int64_t kStored = 1 + 1 + 5 + 1 + 5 + 3;
    ASSERT_EQ(libraryBytes(), kStored);
    server.Stop();
    {
        localserver::Database db(JoinPath(server.DataFolder(), "server.db"), localserver::Durability::None);
        // SQLite refuses to drop a column that a trigger or an index still uses, so the triggers
        // go first, and the index goes before its column.
        for (const char* trigger : {"sync_nodes_added", "sync_nodes_changed", "sync_nodes_removed",
                                    "sync_settings_added", "sync_settings_changed", "sync_settings_removed"}) {
            db.Run(fmt::format("DROP TRIGGER {}", trigger).c_str());
        }
        // Takes the stopped server's file back step by step. The table of seen operations is
        // rebuilt by copying, so its ids survive, and user_version is set last to mark the file as
        // the former schema that the next start has to upgrade.
        for (const char* step : {
                 "DROP INDEX accounts_by_name_look",
                 "ALTER TABLE accounts DROP COLUMN name_look",
                 "ALTER TABLE accounts DROP COLUMN library_bytes",
                 "ALTER TABLE accounts DROP COLUMN seen_ops",
                 R"(CREATE TABLE old_seen_ops (account_id INTEGER NOT NULL REFERENCES accounts ON DELETE CASCADE,
                        op_id TEXT NOT NULL, PRIMARY KEY (account_id, op_id)) WITHOUT ROWID)",
                 "INSERT INTO old_seen_ops SELECT account_id, op_id FROM sync_seen_ops",
                 "DROP TABLE sync_seen_ops",
                 "ALTER TABLE old_seen_ops RENAME TO sync_seen_ops",
                 "DROP TABLE known_devices",
                 "DROP TABLE sync_versions",
                 "PRAGMA user_version = 2",
             }) {
            db.Run(step);
        }
    }
    server.Start();
    EXPECT_EQ(libraryBytes(), kStored);
    // Five more bytes: "b" as id, "b" as name and "123".
    Sync({File("b", "", 3, "123")});
    EXPECT_EQ(libraryBytes(), kStored + 5) << "and keeps counting";
    EXPECT_EQ(Sync(ops)["applied"], 0) << "the operations seen before are still known";
}

}  // namespace
}  // namespace vintaro::test

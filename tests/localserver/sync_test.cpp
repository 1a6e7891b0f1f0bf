#include "localserver/server_test.h"

namespace vintaro::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class ServerSync : public ServerTest {
protected:
    Json Op(Json members) { return members.Set("op_id", std::to_string(++lastOpId_)); }

    Json Folder(std::string_view id, std::string_view parent, int time) {
        return Op(
            J("{{'kind':'upsert_node','node_id':'{0}','parent_id':'{1}','name':'{0}','is_folder':true,"
              "'changed_at':{2}}}",
              id, parent, time));
    }
    Json File(std::string_view id, std::string_view parent, int time, std::string_view content = "") {
        return Folder(id, parent, time).Set("is_folder", false).Set("content", content);
    }
    Json Delete(std::string_view id, int time) {
        return Op(J("{{'kind':'delete_node','node_id':'{}','changed_at':{}}}", id, time));
    }
    Json Setting(std::string_view value, int time) {
        return Op(J("{{'kind':'set_setting','key':'Level','value':{},'changed_at':{}}}", value, time));
    }
    Json Score(int64_t delta) { return Op(J("{{'kind':'add_score','delta':{}}}", delta)); }

    Json Sync(Json::ItemList ops, Json since = 0) {
        const Json request = Json::Object({{"since_version", std::move(since)}, {"ops", Json::Array(std::move(ops))}});
        const ServerAnswer answer = ann.Post("/users/me/sync?app=vintaro", request);
        EXPECT_EQ(answer.status, 200) << answer.body;
        return answer.json;
    }

    /// "id=content" for each node that is alive, "-id" for each tombstone.
    static std::vector<std::string> Nodes(const Json& answer) {
        std::vector<std::string> nodes;
        for (const Json& node : answer["nodes"].Items()) {
            const std::string& id = node["node_id"].Text();
            nodes.push_back(node["deleted"] == true ? "-" + id : id + "=" + node["content"].Text());
        }
        return nodes;
    }

    Caller ann = Account("ann");

private:
    int lastOpId_ = 0;
};

TEST_F(ServerSync, AnswersWhatChangedSinceAVersionWithTheCallersOwnChanges) {
    const Json first = Sync({Folder("F", "", 1), File("a", "F", 1, "one"), Setting("{'x':[1,2.5]}", 1), Score(5)});
    EXPECT_EQ(first["nodes"], J("[{'node_id':'F','parent_id':'','name':'F','is_folder':true,'content':null,"
                                "'deleted':false,'changed_at':1,'version':1},"
                                "{'node_id':'a','parent_id':'F','name':'a','is_folder':false,'content':'one',"
                                "'deleted':false,'changed_at':1,'version':1}]"));
    EXPECT_EQ(first["settings"], J("[{'key':'Level','value':{'x':[1,2.5]},'changed_at':1,'version':1}]"));

    const Json second = Sync({File("b", "F", 2, "two")}, first["version"]);
    EXPECT_THAT(Nodes(second), ElementsAre("b=two"));
    EXPECT_THAT(second["settings"].Items(), IsEmpty());
    EXPECT_EQ(second["total_score"], 5);
    EXPECT_THAT(Nodes(Sync({}, second["version"])), IsEmpty());

    ann = Account("bob");
    const Json stranger = Sync({Delete("F", 9)});
    EXPECT_THAT(Nodes(stranger), ElementsAre("-F"));
    EXPECT_EQ(stranger["total_score"], 0);
    ann = Device("ann", "phone");
    EXPECT_THAT(Nodes(Sync({})), ElementsAre("F=", "a=one", "b=two"));
}

TEST_F(ServerSync, AnOperationCountsOnceAndABadOneSpoilsNothing) {
    const Json gain = Score(7);
    const Json file = File("a", "", 1, "old");
    Sync({gain, gain, file, File("a", "", 1, "new")});

    const Json answer = Sync({gain, file, 42, J("{}"), Op(J("{'kind':'explode'}")), Op(J("{'kind':'add_score'}")),
                              File("a", "", 2).Set("content", 3), Delete("a", 2).Set("changed_at", "now"), Score(1)});
    EXPECT_EQ(answer["applied"], 1);
    EXPECT_EQ(answer["total_score"], 8);
    EXPECT_THAT(Nodes(answer), ElementsAre("a=new"));

    EXPECT_EQ(Sync({Score(INT64_MIN), Score(3)})["total_score"], 3);
    EXPECT_EQ(Sync({Score(INT64_MAX)})["total_score"], INT64_MAX);
}

TEST_F(ServerSync, TheLastWriterWinsAndATieGoesToTheLaterOperation) {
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
    const Json before = Sync({Folder("F", "", 1), Folder("G", "F", 1), File("deep", "G", 1), File("moved", "G", 1),
                              Folder("X", "Y", 1), Folder("Y", "X", 1)});
    const Json after =
        Sync({File("moved", "", 2), Delete("F", 3), Folder("F", "", 4), Delete("X", 4)}, before["version"]);
    EXPECT_THAT(Nodes(after), UnorderedElementsAre("F=", "-G", "-deep", "moved=", "-X", "-Y"));
}

TEST_F(ServerSync, AFullBatchOfLargeListsFits) {
    const std::string list(10'000, 'x');
    Json::ItemList batch;
    for (int i = 0; i < 500; ++i) batch.push_back(File(std::to_string(i), "", 1, list));
    const Json answer = Sync(std::move(batch));
    ASSERT_EQ(answer["nodes"].Items().size(), 500u);
    EXPECT_EQ(answer["nodes"].Items().back()["content"].Text(), list);
}

}  // namespace
}  // namespace vintaro::test

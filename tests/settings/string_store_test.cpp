/*
 * Tests the tree of named texts: saving and loading by path, the ids of its nodes, its JSON form
 * and its size limits. Save builds missing folders on the way to a file, and Find reaches any node
 * so that a test can rename it or change its id. TryPopulateFromJson replaces the tree only when
 * the text passes its checks; otherwise it returns false, sets the error and leaves the tree as it
 * was.
 */
#include "settings/store/string_store.h"

#include <gmock/gmock.h>

#include "settings/store/string_store_ids.h"
#include "settings/store/string_store_json.h"
#include "settings/store/string_store_validator.h"
#include "support/test_platform.h"

namespace vintaro::test {
namespace {

using StringStoreIds::PathNodeId;
using testing::HasSubstr;

std::string Repeat(std::string_view text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

// Depth counts the folders below Root, not Root itself.
std::string NestedFolders(int depth) {
    return R"({"Root":{"Children":[)" + Repeat(R"({"Name":"f","IsFolder":true,"Children":[)", depth) +
           Repeat("]}", depth) + "]}}";
}

// Needs a count of at least 1, because the last file is written separately to avoid a trailing
// comma.
std::string TopLevelFiles(int count) {
    return R"({"Root":{"Children":[)" + Repeat(R"({"Name":"g"},)", count - 1) + R"({"Name":"last"}]}})";
}

class StringStoreTest : public testing::Test {
protected:
    TestRuntime runtime;
    StringStore store;
    std::string error;
};

// Extra slashes are ignored, but case matters, and neither a folder nor a path below a file yields
// a text. Folder ids follow from the path, while a file keeps the id it first got.
TEST_F(StringStoreTest, SaveCreatesFoldersAndOverwritesWithoutChangingIds) {
    store.Save("/A//B/g", "first");
    const std::string fileId = store.Find("A/B/g")->Id;
    store.Save("A/B/g", "second");

    EXPECT_EQ(store.Load("A/B/g/"), "second");
    EXPECT_EQ(store.Find("A/B")->Children.size(), 1U);
    EXPECT_EQ(store.Find("A/B")->Id, PathNodeId("A/B"));
    EXPECT_EQ(store.Find("A/B/g")->Id, fileId);
    EXPECT_THAT(fileId, testing::MatchesRegex("[0-9a-f]{32}"));
    for (const char* noFile : {"", "/", "A", "a/B/g", "A/B/g/h"}) EXPECT_EQ(store.Load(noFile), std::nullopt) << noFile;
}

TEST_F(StringStoreTest, SaveMakesAFolderBesideAFileOfTheSameName) {
    store.Save("A", "file");
    store.Save("A/g", "inside");

    EXPECT_EQ(store.Root.Children.size(), 2U);
    EXPECT_EQ(store.Load("A"), "file");
}

TEST_F(StringStoreTest, PathsAndMovesStopAtTwentyLevels) {
    // Twenty folders plus the file make 21 levels. The check must come before any folder is
    // created, or a refused save would leave an empty branch.
    EXPECT_THROW(store.Save(Repeat("f/", 20) + "g", "x"), std::runtime_error);
    EXPECT_TRUE(store.Root.Children.empty());

    store.Save(Repeat("f/", 19) + "g", "x");
    // The subtree at f/f is 19 levels high, which fits under "other" as 1 + 19 = 20; the one at f
    // is 20 high and would make 21.
    EXPECT_FALSE(StringStoreValidator::WouldExceedDepthAfterMove("other", *store.Find("f/f")));
    EXPECT_TRUE(StringStoreValidator::WouldExceedDepthAfterMove("other", *store.Find("f")));
}

TEST_F(StringStoreTest, ANewFolderDoesNotTakeTheIdOfOneThatWasRenamed) {
    store.Save("A/g", "x");
    store.Find("A")->Name = "B";
    store.Save("A/h", "y");

    EXPECT_EQ(store.Find("B")->Id, PathNodeId("A"));
    EXPECT_NE(store.Find("A")->Id, PathNodeId("A"));
}

// The first holder of a shared id keeps it and B gets the id of its path. C cannot have its own
// path id because A/moved already holds it. The second run must find nothing left to repair.
TEST_F(StringStoreTest, EnsureIdsRepairsMissingSharedAndWrongIds) {
    store.Root.AddChild("Vintaro", true).Id = "wrong";
    store.Root.AddChild("A", true).Id = "shared";
    store.Find("A")->AddChild("g", false);
    store.Find("A")->AddChild("moved", true).Id = PathNodeId("C");
    store.Root.AddChild("B", true).Id = "shared";
    store.Root.AddChild("C", true);

    EXPECT_TRUE(StringStoreIds::EnsureIds(store));
    // Every device and the server must arrive at this very id.
    EXPECT_EQ(store.Find("Vintaro")->Id, "29f0848afc5ac9a8bf6114ba7822a9a3");
    EXPECT_EQ(store.Find("A")->Id, "shared");
    EXPECT_EQ(store.Find("A/g")->Id, PathNodeId("A/g"));
    EXPECT_EQ(store.Find("B")->Id, PathNodeId("B"));
    EXPECT_NE(store.Find("C")->Id, PathNodeId("C"));
    EXPECT_FALSE(StringStoreIds::EnsureIds(store));
}

// 9007199254740993 is 2^53 + 1, which a double cannot hold, so ChangedAt must stay an integer.
// Brackets inside Content must not count as nesting, and an absent Id or Content must stay absent.
TEST_F(StringStoreTest, TheStoredTextSurvivesARoundTripByteForByte) {
    const std::string json =
        R"({"Root":{"Name":"root","IsFolder":true,"Children":[{"Name":"Игры","IsFolder":true,"Children":[)"
        R"({"Name":"g","IsFolder":false,"Content":"{\"t\":[[[\n\\","Children":[],"Id":"b","ChangedAt":9007199254740993},)"
        R"({"Name":"h","IsFolder":false,"Children":[],"ChangedAt":0}],"Id":"a","ChangedAt":0}],"ChangedAt":0}})";

    ASSERT_TRUE(StringStoreJson::TryPopulateFromJson(json, store, error)) << error;
    EXPECT_EQ(store.Load("Игры/g"), "{\"t\":[[[\n\\");
    EXPECT_EQ(StringStoreJson::ToJson(store.Clone()), json);
}

TEST_F(StringStoreTest, ReadingForgivesCaseNullsAndUnknownMembers) {
    const std::string json = R"({"v":2,"root":{"NAME":null,"children":[null,{"name":"g","content":"x","tags":[1]}]}})";

    ASSERT_TRUE(StringStoreJson::TryPopulateFromJson(json, store, error)) << error;
    EXPECT_EQ(store.Root.Name, "root");
    // A blank text succeeds without touching the tree, so g is still there.
    EXPECT_TRUE(StringStoreJson::TryPopulateFromJson(" \n", store, error));
    EXPECT_EQ(store.Load("g"), "x");
}

TEST_F(StringStoreTest, TreesAtTheLimitsLoad) {
    EXPECT_TRUE(StringStoreJson::TryPopulateFromJson(NestedFolders(20), store, error)) << error;
    // Root counts as a visit too: 9999 files make exactly 10000.
    EXPECT_TRUE(StringStoreJson::TryPopulateFromJson(TopLevelFiles(9999), store, error)) << error;
}

// Positions are counted after leading blanks, so the second brace of the first unbalanced text is
// at 8. With 76 brackets inside the object the depth is 77, and the last of them stands at 5 + 75
// = 80. Each "[]," costs two tokens, so 250000 of them use up the limit of 500000.
TEST_F(StringStoreTest, ARefusedTextSaysWhyAndLeavesTheStoreAlone) {
    const std::pair<std::string, std::string> cases[] = {
        {"[]", "is not a JSON object."},
        {R"( {"Root":{ )", "unbalanced brackets near position 8."},
        {"{}}{", "unbalanced brackets near position 2."},
        {"{[}]", ""},
        {R"({"Root":{"Children":[{"Name":"a"},{"IsFolder":"yes"}]}})", "'IsFolder' has the wrong type"},
        {R"({"a":)" + Repeat("[", 76) + Repeat("]", 76) + "}", "nesting depth 77 (limit 76) near char 80:"},
        {NestedFolders(21), "nesting depth 21 exceeds limit 20 at path '" + Repeat("f/", 20) + "f'."},
        {TopLevelFiles(10000), "exceeded visit limit 10000 at path 'last'."},
        {R"({"a":[)" + Repeat("[],", 250000) + "0]}", "exceeded token read limit 500000 near path 'a["},
    };
    store.Save("kept", "x");
    for (const auto& [json, reason] : cases) {
        SCOPED_TRACE(json.substr(0, 60));
        EXPECT_FALSE(StringStoreJson::TryPopulateFromJson(json, store, error));
        EXPECT_THAT(error, testing::AllOf(testing::Ne(""), HasSubstr(reason)));
        EXPECT_EQ(store.Load("kept"), "x");
    }
}

}  // namespace
}  // namespace vintaro::test

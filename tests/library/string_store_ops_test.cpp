/*
 * Exercises listing, deleting, renaming, moving and creating nodes in a StringStore that addresses
 * its nodes by slash-separated paths. Each test gets a new fixture with three saved values, two of
 * whose names differ only in case, and then compares what the store holds after the operations.
 */
#include "library/operations/string_store_ops.h"

#include <gmock/gmock.h>

#include "settings/store/string_store_json.h"
#include "support/test_platform.h"

namespace vintaro::test {
namespace {

using namespace StringStoreOps;
using testing::ElementsAre;
using testing::Field;

class StringStoreOpsTest : public testing::Test {
protected:
    StringStoreOpsTest() {
        for (const char* path : {"Vintaro/a", "Vintaro/A", "Vintaro/b/c/a"}) store.Save(path, path);
    }

    // The argument is the number of levels: Nested(3) gives "deep/deep/deep".
    static std::string Nested(int depth) { return depth == 1 ? "deep" : Nested(depth - 1) + "/deep"; }

    TestRuntime runtime;
    StringStore store;
};

TEST_F(StringStoreOpsTest, ListsFoldersFirstAndKeepsTheStoredOrderOfEqualNames) {
    // Saved last yet listed before "a", so names are sorted; "a" and "A" compare as equal and keep
    // the order in which they were saved.
    store.Save("Vintaro/0", "");
    EXPECT_THAT(List(store, "Vintaro/"), ElementsAre(NodeInfo{"b", true, "Vintaro/b"}, Field(&NodeInfo::Name, "0"),
                                                     Field(&NodeInfo::Name, "a"), Field(&NodeInfo::Name, "A")));
    EXPECT_TRUE(List(store, "Vintaro/a").empty());
}

TEST_F(StringStoreOpsTest, RefusalsChangeNothing) {
    CreateFolder(store, Nested(18));
    const std::string before = StringStoreJson::ToJson(store);

    EXPECT_FALSE(Delete(store, "/Vintaro/"));
    EXPECT_FALSE(Delete(store, "Vintaro/a/x"));
    EXPECT_FALSE(Rename(store, "Vintaro", "x"));
    EXPECT_FALSE(Rename(store, "Vintaro/a", "b"));
    EXPECT_FALSE(Rename(store, "Vintaro/a", "x/y"));
    EXPECT_FALSE(Move(store, "Vintaro", "deep"));
    EXPECT_FALSE(Move(store, "Vintaro/b", "Vintaro/b/c"));
    EXPECT_FALSE(Move(store, "Vintaro/a", "Vintaro/b/c"));
    EXPECT_FALSE(Move(store, "Vintaro/a", "Vintaro/A"));
    // "Vintaro/b" is three levels tall (b, c, a), so below 18 levels it would reach 21, a depth
    // that CreateFolder refuses too.
    EXPECT_FALSE(Move(store, "Vintaro/b", Nested(18)));
    EXPECT_THROW(CreateFolder(store, "Vintaro/a/x"), std::runtime_error);
    EXPECT_THROW(CreateFolder(store, Nested(21)), std::runtime_error);
    EXPECT_EQ(StringStoreJson::ToJson(store), before);
}

TEST_F(StringStoreOpsTest, RenamedAndMovedNodesKeepTheIdsThatSyncKnowsThemBy) {
    const std::string id = store.Find("Vintaro/b")->Id;
    CreateFolder(store, Nested(17));
    EXPECT_TRUE(Rename(store, "Vintaro/b", "z"));
    // 17 levels plus z, c and a make 20, which is still allowed.
    EXPECT_TRUE(Move(store, "Vintaro/z", Nested(17)));
    EXPECT_EQ(store.Find(Nested(17) + "/z")->Id, id);
    EXPECT_EQ(store.Load(Nested(17) + "/z/c/a"), "Vintaro/b/c/a");

    CreateFolder(store, "Vintaro/b");
    EXPECT_NE(store.Find("Vintaro/b")->Id, id);
}

}  // namespace
}  // namespace vintaro::test

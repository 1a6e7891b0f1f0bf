// A database that goes bad while the server runs: the server says so once in its log and at /health.
#include "base/files.h"
#include "localserver/server_test.h"
#include "support/test_server_damage.h"

namespace vintaro::test {
namespace {

class DamagedDatabase : public ServerTest {};

TEST_F(DamagedDatabase, FoundWhileRunningIsLoggedOnceAndToldByHealth) {
    const Caller ann = Anonymous("Ann");
    ASSERT_TRUE(ann.Get("/anonymous/me").Ok());
    ASSERT_EQ(server.SendText("GET", "/health").json["status"].Text(), "ok");

    DamageTables(JoinPath(server.DataFolder(), "server.db"), {"players", "anonymous_players"});
    EXPECT_EQ(ann.Get("/anonymous/me").status, 500);
    EXPECT_EQ(ann.Post("/anonymous/register", J("{'installation_id':'Ann','short_name':'Anna'}")).status, 500);
    EXPECT_EQ(log.Count("the database is damaged"), 1);
    EXPECT_FALSE(log.Contains("request failed")) << "each request that meets it is not logged again";

    const ServerAnswer health = server.SendText("GET", "/health");
    EXPECT_EQ(health.status, 500);
    EXPECT_EQ(health.json["status"].Text(), "database damaged");
}

}  // namespace
}  // namespace vintaro::test

// Names that other players read: one form each, nothing in them that shows nothing, and none that looks like another.
#include "localserver/accounts/names.h"

#include "base/files.h"
#include "localserver/accounts/credentials.h"
#include "localserver/server_test.h"
#include "localserver/storage/database.h"

namespace vintaro::test {
namespace {

using localserver::LookOf;

TEST(NameLooks, AreOneForNamesThatAReaderCannotTellApart) {
    const std::pair<std::string_view, std::string_view> alike[] = {
        {"alice", "\u0430lice"},                      // Cyrillic a
        {"alice", "\uff41\uff4c\uff49\uff43\uff45"},  // full-width
        {"alice", "ALICE"},
        {"alice", "a1ice"},
        {"alice", "\u0430l\u0456\u0441\u0435"},  // all but the l Cyrillic
        {"jos\u00e9", "jose\u0301"},             // composed and decomposed
        {"bob", "b0b"},
        {"mary", "rnary"},
        {"stra\u00dfe", "strasse"},
        {"ann lee", "ann  lee"},
        {"ann lee", "ann\u3000\u2003lee"},
    };
    for (const auto& [name, other] : alike) EXPECT_EQ(LookOf(name), LookOf(other)) << name << " " << other;
    const std::pair<std::string_view, std::string_view> apart[] = {
        {"alice", "alicia"},
        {"ivan", "lvan"},
        {"jos\u00e9", "jose"},
        {"\u042e\u043b\u044f", "\u042e\u043b\u0438\u044f"},
    };
    for (const auto& [name, other] : apart) EXPECT_NE(LookOf(name), LookOf(other)) << name << " " << other;
}

/// The refusal of one member, which names it in its message.
MATCHER_P(IsInvalid, message, "") {
    *result_listener << arg.status << ' ' << arg.body;
    return arg.status == 422 && arg.json["detail"].Items().at(0)["msg"].Text() == message;
}

class Names : public ServerTest {
protected:
    ServerAnswer Register(std::string_view name) {
        return nobody.Post("/auth/register", Json::Object({{"username", name},
                                                           {"email", fmt::format("p{}@example.org", ++registered_)},
                                                           {"password", std::string(TestServer::kPassword)}}));
    }
    int LogIn(std::string_view login) const {
        return nobody
            .Post("/auth/login",
                  Json::Object(
                      {{"login", login}, {"password", std::string(TestServer::kPassword)}, {"device_id", "phone"}}))
            .status;
    }

private:
    int registered_ = 0;
};

TEST_F(Names, ANameThatLooksLikeATakenOneOrHidesCharactersIsRefused) {
    ASSERT_EQ(Register("alice").status, 201);
    const auto taken = IsRefused(409, "Username already taken");
    const auto invisible = IsInvalid("username must not contain invisible characters");
    const struct {
        std::string_view name;
        testing::Matcher<ServerAnswer> refusal;
    } cases[] = {
        {"\u0430lice", taken},
        {"\uff41\uff4c\uff49\uff43\uff45", taken},
        {"Alice", taken},
        {"a1ice", taken},
        {"al\u200bice", invisible},
        {"alice\u200b", invisible},
        {"alice\u200d", invisible},
        {"alice\u00ad", invisible},
        {"alice\u2060", invisible},
        {"\ufeffalice", invisible},
        {"alice\u3164", invisible},
        {"alice\u2800", invisible},
        {"\u202eecila", invisible},
        {"\u2067alice\u2069", invisible},
        {"alice\U000e0041", invisible},
        {"alice\ufe0f", invisible},
        // Marks that add nothing to what shows, or show on no letter of the name.
        {"ali\u0307ce", invisible},
        {"alic\u00e9\u0301", invisible},
        {"\u0301\u0301\u0301", invisible},
        {"\u0301alice", invisible},
        {"ann \u0301lee", invisible},
        // Anonymous players' long names, which no user name can look like.
        {"alice#0008", IsInvalid("username must not contain @ or #")},
        {"alice\uff030008", IsInvalid("username must not contain @ or #")},
        {"alice\ufe5f0008", IsInvalid("username must not contain @ or #")},
        {"alice\uff20example.org", IsInvalid("username must not contain @ or #")},
    };
    for (const auto& [name, refusal] : cases) EXPECT_THAT(Register(name), refusal) << name;

    // One written with its accent as a second character is stored composed, and found however it is typed.
    ASSERT_EQ(Register("jose\u0301").status, 201);
    EXPECT_EQ(Register("Nguye\u0302\u0303n").status, 201) << "two marks on one letter";
    EXPECT_EQ(Register("I\u0307lker").status, 201) << "a dot above a capital";
    EXPECT_THAT(Register("jos\u00e9"), taken);
    server.Stop();
    {
        localserver::Database db(JoinPath(server.DataFolder(), "server.db"), localserver::Durability::None);
        db.Run("UPDATE accounts SET email_verified = 1");
    }
    server.Start();
    EXPECT_EQ(LogIn("jos\u00e9"), 200);
    EXPECT_EQ(LogIn("jose\u0301"), 200);

    // Nor may an account be renamed to look like another.
    const Caller bob = Account("bob");
    EXPECT_THAT(bob.Send("PATCH", "/users/me", J("{'username':'\u0430lice'}")), taken);
    EXPECT_EQ(bob.Send("PATCH", "/users/me", J("{'username':'B\u00f6b'}")).json["username"], "B\u00f6b");
}

/// Two names stored before their looks were compared keep their accounts, and hold off a third.
TEST_F(Names, StoredNamesThatLookAlikeKeepLoggingIn) {
    server.CreateAccount("alice");
    server.CreateAccount("bob");
    server.Stop();
    {
        localserver::Database db(JoinPath(server.DataFolder(), "server.db"), localserver::Durability::None);
        db.Run("UPDATE accounts SET name_look = NULL");
        db.Run("UPDATE players SET name = '\u0430lice' WHERE name = 'bob'");
        db.Run("UPDATE accounts SET username_key = ? WHERE username_key = 'bob'", {localserver::KeyOf("\u0430lice")});
    }
    server.Start();
    EXPECT_EQ(LogIn("alice"), 200);
    EXPECT_EQ(LogIn("\u0430lice"), 200);
    EXPECT_THAT(Register("\u0430l\u0456\u0441\u0435"), IsRefused(409, "Username already taken"));
    const Caller second = Device("\u0430lice", "tablet");
    EXPECT_EQ(second.Send("PATCH", "/users/me", J("{'username':'\u0430lice'}")).status, 200);
    // Another way to write the look that it shares is a new name, which may look like no other account's.
    EXPECT_THAT(second.Send("PATCH", "/users/me", J("{'username':'a1ice'}")), IsRefused(409, "Username already taken"));
    EXPECT_EQ(second.Send("PATCH", "/users/me", J("{'username':'bob'}")).status, 200);
}

/// The game sends the name with every change of the profile. One stored before names were normalised and checked,
/// which would be refused as new, or taken in its normal form by another account, stays as it is.
TEST_F(Names, AStoredNameThatANewOneMayNotBeStaysWhileTheProfileChanges) {
    server.CreateAccount("alice");
    server.CreateAccount("bob");
    server.CreateAccount("carl");
    const std::string wide = "\uff41\uff4c\uff49\uff43\uff45";
    const std::string hidden = "car\u200bl";
    server.Stop();
    {
        localserver::Database db(JoinPath(server.DataFolder(), "server.db"), localserver::Durability::None);
        db.Run("UPDATE accounts SET name_look = NULL");
        for (const auto& [before, after] : {std::pair{"bob", wide}, std::pair{"carl", hidden}}) {
            db.Run("UPDATE players SET name = ? WHERE name = ?", {after, before});
            db.Run("UPDATE accounts SET username_key = ? WHERE username_key = ?", {localserver::KeyOf(after), before});
        }
    }
    server.Start();
    for (const std::string& name : {wide, hidden}) {
        const Caller player = Device(name, "phone");
        const Json profile =
            Json::Object({{"username", name}, {"email", "new." + std::to_string(name.size()) + "@example.org"}});
        const ServerAnswer changed = player.Send("PATCH", "/users/me", profile);
        EXPECT_EQ(changed.status, 200) << name << ' ' << changed.body;
        EXPECT_EQ(player.Get("/users/me").json["username"], name);
    }
    // A new name is one all the same.
    EXPECT_THAT(Device(wide, "tablet").Send("PATCH", "/users/me", J("{'username':'ALICE'}")),
                IsRefused(409, "Username already taken"));
}

TEST_F(Names, AnAnonymousNameIsStoredInItsNormalFormAndShowsAllItsLetters) {
    const ServerAnswer wide =
        nobody.Post("/anonymous/register", J("{'installation_id':'a','short_name':'\uff41\uff4e\uff4e'}"));
    EXPECT_THAT(wide.json["long_name"].Text(), testing::StartsWith("ann#"));
    for (const std::string_view hidden : {"ann\u3164", "an\u200bn", "\u202eann"}) {
        EXPECT_EQ(
            nobody.Post("/anonymous/register", Json::Object({{"installation_id", "b"}, {"short_name", hidden}})).status,
            422)
            << hidden;
    }

    // One stored before is the player's still, as the game sends it again after a logout; but it is no new one.
    server.Stop();
    {
        localserver::Database db(JoinPath(server.DataFolder(), "server.db"), localserver::Durability::None);
        db.Run("UPDATE anonymous_players SET short_name = 'ann\u3164' WHERE installation_id = 'a'");
    }
    server.Start();
    const auto again = [&](std::string_view name) {
        return nobody.Post("/anonymous/register", Json::Object({{"installation_id", "a"}, {"short_name", name}}));
    };
    EXPECT_THAT(again("ann\u3164").json["long_name"].Text(), testing::StartsWith("ann\u3164#"));
    EXPECT_EQ(again("an\u200bn").status, 422);
}

}  // namespace
}  // namespace vintaro::test

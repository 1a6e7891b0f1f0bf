// A page of any site that a player opens can send the server requests from the player's browser, and so from the
// player's address, without asking first: as a form, as text, or with no type at all. None of them may count against
// that address or store anything.
#include "localserver/server_test.h"

namespace vintaro::test {
namespace {

class OtherSites : public ServerTest {
protected:
    ServerAnswer Post(std::string_view path, std::string_view body, std::string_view headers) const {
        return server.SendText("POST", path, body, headers);
    }
    std::string AsJson(std::string_view headers = {}) const {
        return fmt::format("Content-Type: application/json\r\n{}", headers);
    }
    std::string Own() const { return "Origin: " + server.Url() + "\r\n"; }
};

TEST_F(OtherSites, AreRefusedWhereverTheRouteReadsJson) {
    const std::string login = R"({"login":"ann","password":"wrong guess","device_id":"d"})";
    const std::string shortLink = R"({"target":"https://example.org/?g=1"})";
    const std::string evil = "Origin: https://evil.example\r\n";
    struct Case {
        std::string_view path;
        std::string body;
        std::string headers;
        int status;
    };
    const Case cases[] = {
        // What the game sends, and what a page of the server's own may.
        {"/api/v1/auth/login", login, AsJson(), 401},
        {"/api/v1/auth/login", login, "Content-Type: Application/JSON; charset=utf-8\r\n", 401},
        {"/api/v1/auth/login", login, AsJson(Own()), 401},
        {"/api/v1/url-shorts", shortLink, AsJson(), 200},
        // What a page of another site sends without asking first.
        {"/api/v1/auth/login", login, "", 415},
        {"/api/v1/auth/login", login, "Content-Type: text/plain;charset=UTF-8\r\n", 415},
        {"/api/v1/auth/login", login, "Content-Type: application/x-www-form-urlencoded\r\n", 415},
        {"/api/v1/auth/login", "", "Content-Type: text/plain\r\n", 415},
        {"/api/v1/url-shorts", shortLink, "Content-Type: text/plain\r\n", 415},
        {"/api/v1/auth/forgot-password", R"({"email":"ann@example.org"})", "", 415},
        {"/api/v1/auth/login", login, AsJson(evil), 403},
        {"/api/v1/auth/login", login, AsJson("Origin: null\r\n"), 403},
        {"/api/v1/auth/login", login, evil, 403},
        {"/api/v1/url-shorts", shortLink, AsJson(evil), 403},
        {"/vintaro/reset-password", "code=x&password=12345678&confirmation=12345678",
         "Content-Type: application/x-www-form-urlencoded\r\n" + evil, 403},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(Post(test.path, test.body, test.headers).status, test.status) << test.path << '\n' << test.headers;
    }
    // An account's sync from another site, with a live token, which no page can send without asking; and a read.
    const Caller ann = Account("ann");
    const std::string token = "Authorization: Bearer " + ann.login.accessToken + "\r\n";
    EXPECT_EQ(Post("/api/v1/users/me/sync", R"({"since_version":0,"ops":[]})", AsJson(token + evil)).status, 403);
    EXPECT_EQ(server.SendText("GET", "/api/v1/users/me", "", token + evil).status, 403);
    EXPECT_EQ(server.SendText("GET", "/api/v1/users/me", "", token + Own()).status, 200);
}

/// A site may have its own name lead to the server's address, so that its page's origin, the Host and the forwarded
/// host all name that site. Once the server knows where players reach it, only that is its own.
TEST_F(OtherSites, WhoseNameLeadsHereAreRefusedOnceTheServersAddressIsNamed) {
    const std::string login = R"({"login":"ann","password":"wrong guess","device_id":"d"})";
    const auto send = [&](std::string_view host, std::string_view headers) {
        return server
            .SendBytes(fmt::format("POST /api/v1/auth/login HTTP/1.1\r\nHost: {}\r\nContent-Length: {}\r\n{}{}\r\n{}",
                                   host, login.size(), AsJson(), headers, login))
            .status;
    };
    const std::string rebound = "Origin: http://evil.example\r\n";
    EXPECT_EQ(send("evil.example", rebound), 401) << "a server that knows no name of its own";

    // Named with the port that its scheme takes anyway, which a browser leaves out of the origin.
    server.SetPublicUrl("https://vintaro.example.org:443/");
    server.Stop();
    server.Start();
    const std::string own = server.Url().substr(std::string_view("http://").size());
    const struct {
        std::string host;
        std::string headers;
        int status;
    } cases[] = {
        {"evil.example", rebound, 403},
        {"vintaro.example.org", "Origin: https://vintaro.example.org\r\n", 401},
        {own, Own(), 401},
    };
    for (const auto& [host, headers, status] : cases) EXPECT_EQ(send(host, headers), status) << host << '\n' << headers;
}

TEST_F(OtherSites, CountAgainstNoLoginAndStoreNothing) {
    server.CreateAccount("ann");
    const std::size_t mailed = server.Outbox().size();
    const std::string wrong = R"({"login":"ann","password":"wrong guess","device_id":"d"})";
    // Past the 10 that bar the account to this address, and the 50 that bar the address.
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(Post("/api/v1/auth/login", wrong, "Content-Type: text/plain\r\n").status, 415);
        EXPECT_EQ(Post("/api/v1/auth/login", wrong, AsJson("Origin: https://evil.example\r\n")).status, 403);
    }
    EXPECT_EQ(Post("/api/v1/auth/forgot-password", R"({"email":"ann@example.org"})", "").status, 415);
    EXPECT_EQ(Post("/api/v1/auth/register", R"({"username":"bob","email":"bob@example.org","password":"12345678"})",
                   AsJson("Origin: https://evil.example\r\n"))
                  .status,
              403);
    EXPECT_EQ(server.Outbox().size(), mailed);
    EXPECT_EQ(server.LogIn("ann", "phone").accessToken.empty(), false);
}

}  // namespace
}  // namespace vintaro::test

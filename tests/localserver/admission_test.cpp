// A request that needs an account is refused at its head, before any of its body is read, unless the head shows an
// access token that the route would take; and with the same answer, so that the game refreshes its token as before.
#include <string>
#include <string_view>

#include "localserver/listener_fixture.h"

namespace vintaro::test {
namespace {

class Admission : public ServerTest {
protected:
    /// What comes first for the head of a request, a 4 MiB sync unless told otherwise, that waits for the go-ahead
    /// before it sends its body: the go-ahead, or a refusal, which then closes the connection.
    std::string HeadAnswer(std::string_view accessToken, std::string_view request = "POST /users/me/sync",
                           std::size_t bytes = 4 << 20) const {
        const std::size_t space = request.find(' ');
        const std::string authorization =
            accessToken.empty() ? std::string() : fmt::format("Authorization: Bearer {}\r\n", accessToken);
        Connection connection(server.Port());
        connection.Send(
            fmt::format("{} /api/v1{} HTTP/1.1\r\nHost: 127.0.0.1\r\n{}Content-Length: {}\r\n"
                        "Expect: 100-continue\r\n\r\n",
                        request.substr(0, space), request.substr(space + 1), authorization, bytes));
        std::string text = connection.Arrived();
        if (!text.starts_with("HTTP/1.1 100 ")) text += connection.Text();
        return text;
    }
};

MATCHER(IsGoAhead, "") {
    return arg.starts_with("HTTP/1.1 100 Continue\r\n");
}

MATCHER_P(IsRefusedAtHead, detail, "") {
    *result_listener << arg;
    return arg.starts_with("HTTP/1.1 401 ") && arg.ends_with(fmt::format(R"({{"detail":"{}"}})", detail)) &&
           arg.find("HTTP/1.1", 1) == std::string::npos;
}

TEST_F(Admission, AStrangerIsRefusedBeforeItsBodyIsRead) {
    const Caller ann = Account("ann");
    EXPECT_THAT(HeadAnswer(ann.login.accessToken), IsGoAhead());
    EXPECT_THAT(HeadAnswer(""), IsRefusedAtHead("Not authenticated"));
    EXPECT_THAT(HeadAnswer(ann.login.refreshToken), IsRefusedAtHead("Invalid or expired token"));
    EXPECT_THAT(HeadAnswer(std::string(64, 'a')), IsRefusedAtHead("Invalid or expired token"));
    for (const char* request :
         {"PATCH /users/me", "DELETE /users/me", "POST /users/me/password", "POST /users/me/accept-terms",
          "POST /anonymous/merge", "POST /tournaments", "POST /prize-images"}) {
        EXPECT_THAT(HeadAnswer("made-up", request, 1000), IsRefusedAtHead("Invalid or expired token")) << request;
    }
    // Routes that anyone may call read the body first.
    EXPECT_THAT(HeadAnswer("made-up", "POST /url-shorts", 1000), IsGoAhead());
    // What is known of the tokens outlasts a restart.
    server.Stop();
    server.Start();
    EXPECT_THAT(HeadAnswer(ann.login.accessToken), IsGoAhead());
}

TEST_F(Admission, TokensThatEndAreRefusedAtTheHeadAndARefreshedOneIsNot) {
    const Caller ann = Account("ann");
    server.Advance(kMsPerHour);
    EXPECT_THAT(HeadAnswer(ann.login.accessToken), IsRefusedAtHead("Invalid or expired token"));
    const ServerAnswer refreshed =
        nobody.Post("/auth/refresh", J("{{'refresh_token':'{}','device_id':'phone'}}", ann.login.refreshToken));
    ASSERT_TRUE(refreshed.Ok());
    EXPECT_THAT(HeadAnswer(refreshed.json["access_token"].Text()), IsGoAhead());

    const Caller phone = Device("ann", "phone");
    ASSERT_TRUE(nobody.Post("/auth/logout", J("{{'refresh_token':'{}'}}", phone.login.refreshToken)).Ok());
    EXPECT_THAT(HeadAnswer(phone.login.accessToken), IsRefusedAtHead("Invalid or expired token"));

    // A password change ends the other sessions; deleting the account ends them all.
    const Caller laptop = Device("ann", "laptop");
    const Caller tablet = Device("ann", "tablet");
    ASSERT_TRUE(
        tablet.Post("/users/me/password", J("{'current_password':'correct horse','new_password':'12345678'}")).Ok());
    EXPECT_THAT(HeadAnswer(laptop.login.accessToken), IsRefusedAtHead("Invalid or expired token"));
    EXPECT_THAT(HeadAnswer(tablet.login.accessToken), IsGoAhead());
    ASSERT_TRUE(tablet.Send("DELETE", "/users/me").Ok());
    EXPECT_THAT(HeadAnswer(tablet.login.accessToken), IsRefusedAtHead("Invalid or expired token"));
}

TEST_F(Admission, ADisplacedDeviceMayHandInItsChangesAsLongAsItsRouteTakesThem) {
    const Caller phone = Account("ann");
    const Caller laptop = Device("ann", "laptop");
    server.Advance(2 * kMsPerHour);
    EXPECT_THAT(HeadAnswer(phone.login.accessToken), IsGoAhead());
    EXPECT_THAT(HeadAnswer(laptop.login.accessToken), IsRefusedAtHead("Invalid or expired token"));
    server.Advance(90 * kMsPerDay);
    EXPECT_THAT(HeadAnswer(phone.login.accessToken), IsRefusedAtHead("Invalid or expired token"));
}

}  // namespace
}  // namespace vintaro::test

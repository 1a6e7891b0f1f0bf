// The transport, reachability and the small endpoint wrappers, against scripted answers.
#include <map>

#include "client_fixture.h"
#include "exchange/game_payload.h"
#include "server/anonymous_user_api.h"
#include "server/api_error_detail_parser.h"
#include "server/game_archive_client.h"
#include "server/game_list_api.h"
#include "server/halden_api_client.h"
#include "server/retry_pause.h"
#include "server/url_shorts_api.h"

namespace vintaro::test {
namespace {

// These tokens end in 2, while the session that PretendLogin sets up holds access-1 and refresh-1,
// so a check can tell a renewed token from the first one by its value.
const HttpFate kNewTokens = HttpFate::Answer(200, R"({"access_token":"access-2","refresh_token":"refresh-2"})");
const HttpFate kExpired = HttpFate::Answer(401, R"({"detail":"Token expired"})");
// It has the same status as kExpired. Only the detail text sets it apart, and that text decides
// between a refresh and a raised takeover.
const HttpFate kTakenOver = HttpFate::Answer(401, R"({"detail":"SESSION_TAKEN_OVER"})");

// The name is matched with its exact capitals. A request without the header gives an empty string,
// which is what the check for UseAuth::No compares with.
std::string Authorization(const HttpRequest& request) {
    for (const auto& [name, value] : request.headers) {
        if (name == "Authorization") return value;
    }
    return {};
}

/// A server that takes only the renewed access token.
void ExpireAccessToken(Installation& game, const HttpFate& refresh) {
    // The answer is copied into the lambda, because the script runs long after this call and the
    // argument may be a temporary, as with kNewTokens.After(1).
    game.platform.http.script = [refresh](const HttpRequest& request) {
        // The refresh route has to be tested first. A refresh request without the renewed token
        // would otherwise fall through to the 401 below, and no refresh could succeed.
        if (Contains(request.url, "/auth/refresh")) return refresh;
        if (Authorization(request) == "Bearer access-2") return HttpFate::Answer(200, "{}");
        // The late 401 for /slow arrives when a refresh started by other requests is already over,
        // so it meets a session whose token has changed since it was sent.
        return Contains(request.url, "/slow") ? kExpired.After(5) : kExpired;
    };
}

// The path is taken by value, since a coroutine that held a reference would outlive the temporary
// string made from a literal. The vector must outlive the routine. A status is added only on
// completion, so a stopped routine leaves no entry and the order is that of finishing.
Routine<> GetInto(std::string path, std::vector<int64_t>* statuses) {
    statuses->push_back((co_await HaldenAPIClient::Get(path, UseAuth::Yes)).StatusCode);
}

ApiResult GetAsAccount(Installation& game) {
    return game.Await(HaldenAPIClient::Get("/things", UseAuth::Yes));
}

// A page is a proxy's and not the server's, whatever its status; a success whose body does not hold the route's record
// is none, and an argument not worth sending is refused without a word to the server.
TEST(Transport, EachAnswerHasOneKind) {
    Installation game;
    const std::string page = "<html><body>Bad Gateway</body></html>";
    // The status alone does not settle the kind. A bare 404 is Refused but a 404 with a page is
    // TryLater, and 408 and 429 are the 4xx rows that are TryLater even without a body. The last
    // two 200 rows hold JSON that is cut off and JSON with an array in place of the token string.
    const std::pair<HttpFate, AnswerKind> cases[]{
        {kNewTokens, AnswerKind::Accepted},
        {HttpFate::Answer(401, R"({"detail":"Invalid refresh token"})"), AnswerKind::Refused},
        {HttpFate::Answer(404), AnswerKind::Refused},
        {HttpFate::Answer(422, R"({"detail":"refresh_token is missing"})"), AnswerKind::Refused},
        {HttpFate::Answer(408), AnswerKind::TryLater},
        {HttpFate::Answer(429), AnswerKind::TryLater},
        {HttpFate::Answer(500), AnswerKind::TryLater},
        {HttpFate::Answer(507), AnswerKind::TryLater},
        {HttpFate::Answer(404, page), AnswerKind::TryLater},
        {HttpFate::Answer(200, page), AnswerKind::TryLater},
        {HttpFate::Answer(200, R"({"access_token":)"), AnswerKind::TryLater},
        {HttpFate::Answer(200, R"({"access_token":["a"]})"), AnswerKind::TryLater},
        {HttpFate::Fail(), AnswerKind::NoAnswer},
        {HttpFate::Stall(), AnswerKind::NoAnswer},
    };
    for (const auto& [fate, kind] : cases) {
        SCOPED_TRACE(fate.response ? fate.response->status : 0);
        game.platform.http.script = [fate](const HttpRequest&) { return fate; };
        const auto answer = game.Await(AccountApi::Refresh("refresh-1"));
        EXPECT_EQ(answer.Kind(), kind);
        // The untyped result must agree with the typed answer. For a 200 with an unusable body
        // this means that Success is false there too, so a caller that looks only at the result is
        // not misled.
        EXPECT_EQ(answer.result.Kind(), kind);
        EXPECT_EQ(answer.result.Success, kind == AnswerKind::Accepted);
        EXPECT_EQ(answer.ShouldRetry(), kind == AnswerKind::TryLater || kind == AnswerKind::NoAnswer);
    }
    // A failure found before sending has the kind for which the loop above expects ShouldRetry to
    // be false.
    EXPECT_EQ(ApiResult::LocalFailure("too long").Kind(), AnswerKind::Refused);

    // Also on a route whose body nobody reads: a page given as a success did not come from the server.
    game.platform.http.script = [&](const HttpRequest&) { return HttpFate::Answer(200, page); };
    const ApiResult deletion = game.Await(AccountApi::DeleteAccount());
    EXPECT_EQ(deletion.Kind(), AnswerKind::TryLater);
    EXPECT_FALSE(deletion.Success);
}

TEST(ApiConfig, TakesOnlyWellFormedLines) {
    const auto values = HaldenAPIConfig::Parse(
        "API_BASE_URL=http://old\n API_BASE_URL = http://a/api/v1/// \r\n#API_BASE_URL=http://b\nAPI_BASE_URL=\n=x\nx\n"
        "REQUEST_TIMEOUT_SECONDS= +12\nREQUEST_TIMEOUT_SECONDS=0\nREQUEST_TIMEOUT_SECONDS=abc");
    EXPECT_EQ(values.baseUrl, "http://a/api/v1");
    EXPECT_EQ(values.timeoutSeconds, 12);
}

TEST(ApiErrorDetail, FindsTheTextForThePlayer) {
    // A detail may be a text or a list of entries. In a list, string_too_short becomes a sentence
    // chosen by the field in loc, with 8 for password and 3 for username. An entry without a msg
    // is passed over, so the list that starts with "missing" yields the "x" of its second entry. A
    // text that never ends and a page yield nothing.
    const std::pair<std::string, std::optional<std::string>> cases[]{
        {R"({"detail" : "Invalid current password"})", "Invalid current password"},
        {R"({"detail":"say \"hi\"\\n[1]"})", "say \"hi\"\n[1]"},
        {R"({"detail":[{"type":"string_too_short","loc":["body","password"],"msg":"x"}]})",
         "Password must be at least 8 characters."},
        {R"({"detail":[{"type":"string_too_short","loc":["body","username"],"msg":"x"}]})",
         "Username must be at least 3 characters."},
        {R"({"detail":[{"type":"missing"},{"type":"other","loc":["password"],"msg":"x"}]})", "x"},
        {R"({"detail":[{"type":"other","msg":"x","ctx":{"min":8}}]})", std::nullopt},
        {R"({"detail":"cut short\)", std::nullopt},
        {"<html>Bad gateway</html>", std::nullopt},
    };
    for (const auto& [body, detail] : cases) EXPECT_EQ(ApiErrorDetailParser::Parse(body), detail) << body;
}

/// The server refuses a body of another type, and a request that names another site as the page that sent it.
TEST(Transport, SaysThatItsBodyIsJsonAndNamesNoSite) {
    Installation game;
    game.fates["/things"] = HttpFate::Answer(200, "{}");
    // The request is awaited here, so the last one recorded is its own. Names are put in lower
    // case because HTTP header names do not depend on case.
    const auto headersOf = [&](Routine<ApiResult> request) {
        game.Await(std::move(request));
        std::map<std::string, std::string> headers;
        for (const auto& [name, value] : game.platform.http.requests.back().headers) headers[ToLower(name)] = value;
        return headers;
    };
    // Both requests are sent before the first check, as the braced list is built in full. The loop
    // copies each map because the list's elements are const and operator[] needs a map it may
    // change.
    for (auto headers : {headersOf(HaldenAPIClient::PostJson("/things", "{}", UseAuth::No)),
                         headersOf(HaldenAPIClient::PatchJson("/things", "{}", UseAuth::No))}) {
        EXPECT_EQ(headers["content-type"], "application/json");
        EXPECT_FALSE(headers.contains("origin"));
    }
    // An empty body has no type to declare, so PostJson with "" must look like Delete here.
    for (auto headers : {headersOf(HaldenAPIClient::PostJson("/things", "", UseAuth::No)),
                         headersOf(HaldenAPIClient::Delete("/things", UseAuth::No))}) {
        EXPECT_FALSE(headers.contains("content-type"));
        EXPECT_FALSE(headers.contains("origin"));
    }
}

TEST(Transport, ReportsEveryKindOfFailure) {
    Installation game;
    game.PretendLogin();
    const auto post = [&](const HttpFate& fate) {
        game.fates["/things"] = fate;
        return game.Await(HaldenAPIClient::PostJson("/things?a=1", "{}", UseAuth::No));
    };

    EXPECT_TRUE(post(HttpFate::Stall()).Kind() == AnswerKind::NoAnswer);
    // An answer without a body gives no detail at all, not an empty one.
    EXPECT_EQ(post(HttpFate::Answer(500)).ErrorDetail, std::nullopt);
    // ErrorDetail keeps the whole body of 100,000 characters, while DetailText must cut it to
    // under 300.
    const std::string page(100'000, 'x');
    const ApiResult refused = post(HttpFate::Answer(502, page));
    EXPECT_EQ(refused.ErrorDetail, page);
    EXPECT_LT(refused.DetailText().size(), 300U);

    // The player is logged in but the request opts out with UseAuth::No. It therefore carries no
    // token, and its 401 is handed back without a refresh.
    EXPECT_EQ(post(kExpired).StatusCode, 401);
    EXPECT_EQ(game.LastRequest().url, "http://game.example/api/v1/things?a=1");
    EXPECT_EQ(Authorization(game.LastRequest()), "");
    EXPECT_EQ(game.Requests("/auth/refresh"), 0);
}

TEST(Transport, RequestsThatMeetA401ShareOneRefresh) {
    Installation game;
    game.PretendLogin();
    ExpireAccessToken(game, kNewTokens.After(1));
    std::vector<int64_t> statuses;
    RoutineHost host;
    // The first two requests meet their 401 at once and wait for a refresh that takes until 1. The
    // first is stopped at 0.5, and the refresh must survive that for the second to finish. The 401
    // for /slow comes at 5 and must lead to a retry with the new token, not to a second refresh.
    const RoutineHandle first = host.Start(GetInto("/first", &statuses));
    host.Start(GetInto("/second", &statuses));
    host.Start(GetInto("/slow", &statuses));
    game.RunFor(0.5);
    first.Stop();
    game.RunFor(6);

    // There are two entries for three requests, because the stopped one never reported.
    EXPECT_EQ(statuses, (std::vector<int64_t>{200, 200}));
    EXPECT_EQ(game.Requests("/auth/refresh"), 1);
}

TEST(Transport, ASecond401IsReportedWithoutAnotherRefresh) {
    Installation game;
    game.PretendLogin();
    // The route answers 401 whatever the token is, so the count of 2 is the request and its single
    // retry. Without that limit, refresh and retry would follow each other without end.
    game.fates = {{"/things", kExpired}, {"/auth/refresh", kNewTokens}};
    EXPECT_EQ(GetAsAccount(game).StatusCode, 401);
    EXPECT_EQ(game.Requests("/things"), 2);
    EXPECT_EQ(game.Requests("/auth/refresh"), 1);
}

TEST(Transport, ARefreshStoresTokensOnlyForAPlayerWhoChoseToStay) {
    for (const PersistSession persist : {PersistSession::No, PersistSession::Yes}) {
        Installation game;
        game.PretendLogin(persist);
        ExpireAccessToken(game, kNewTokens);
        EXPECT_TRUE(GetAsAccount(game).Success);
        EXPECT_EQ(Session().RefreshToken(), "refresh-2");
        // The session in memory takes the new token in both cases, and only the stored copy
        // depends on the choice. An absent token is read as "" here.
        EXPECT_EQ(game.StoredRefreshToken().value_or(""), persist == PersistSession::Yes ? "refresh-2" : "");
    }
}

// A busy server, or a proxy in front of one that restarts, says nothing of the token; only a refusal of it signs out.
TEST(Transport, OnlyARefusalOfTheRefreshTokenEndsTheSession) {
    struct Case {
        HttpFate refresh;
        bool signsOut;
        /// What the request that met the expired token reports.
        int64_t shownStatus;
    };
    // When the session ends, the caller sees the 401 of its own request. Otherwise it sees the
    // status of the refresh, such as 429, or 0 for no answer, so it can tell a delay from a
    // refusal. Compare the bare 403, which signs out, with the 404 that carries a page, which does
    // not.
    const Case cases[]{
        {HttpFate::Answer(401, R"({"detail":"Invalid refresh token"})"), true, 401},
        {HttpFate::Answer(403), true, 401},
        {HttpFate::Answer(429, R"({"detail":"Too many requests from your address"})"), false, 429},
        {HttpFate::Answer(500), false, 500},
        {HttpFate::Answer(502, "<html>Bad gateway</html>"), false, 502},
        {HttpFate::Answer(503, R"({"detail":"The server is stopping"})"), false, 503},
        {HttpFate::Answer(507), false, 507},
        {HttpFate::Answer(404, "<html>Not found</html>"), false, 404},
        {HttpFate::Fail(), false, 0},
        // A success without tokens is one to try later, and the request is kept as for a busy server.
        {HttpFate::Answer(200, "<html>"), false, 200},
        {HttpFate::Answer(200, "{}"), false, 200},
    };
    for (const Case& refresh : cases) {
        SCOPED_TRACE(refresh.refresh.response ? refresh.refresh.response->status : 0);
        Installation game;
        // The wish to stay logged in is saved before the login, as the checks below expect
        // refresh-1 to be in storage.
        StayLoggedInStorage::Save();
        game.PretendLogin();
        int expiries = 0;
        Session().Expired.Listen([&] { ++expiries; });
        ExpireAccessToken(game, refresh.refresh);
        const ApiResult shown = GetAsAccount(game);
        EXPECT_EQ(shown.StatusCode, refresh.shownStatus);
        // The two 200 rows show a status of success, yet they must count neither as a refusal nor
        // as a reason to sign out.
        EXPECT_EQ(shown.IsRefused(), refresh.signsOut);
        EXPECT_EQ(Session().IsLoggedIn(), !refresh.signsOut);
        EXPECT_EQ(expiries, refresh.signsOut ? 1 : 0);
        EXPECT_EQ(game.StoredRefreshToken(), refresh.signsOut ? std::nullopt : std::optional<std::string>("refresh-1"));
        if (refresh.signsOut) continue;

        // And the next request tries again.
        EXPECT_EQ(Session().AccessToken(), "access-1");
        // The kept access-1 meets a 401 once more, and this time the refresh succeeds. This shows
        // that a failed refresh does not block later ones.
        ExpireAccessToken(game, kNewTokens);
        EXPECT_TRUE(GetAsAccount(game).Success);
        EXPECT_EQ(game.StoredRefreshToken(), "refresh-2");
    }
}

TEST(Transport, ARefreshAnswerAfterSignOutIsDropped) {
    Installation game;
    StayLoggedInStorage::Save();
    game.PretendLogin();
    ExpireAccessToken(game, kNewTokens.After(1));
    std::vector<int64_t> statuses;
    // The request is started and not awaited, because the sign-out has to fall between its 401 and
    // the refresh answer: it comes at 0.5, the answer at 1.
    AuthRuntime::RoutineHost().Start(GetInto("/things", &statuses));
    game.RunFor(0.5);
    Session().Clear();
    game.RunFor(2);

    // The late tokens must neither revive the session nor reach storage. The waiting request still
    // ends, once, with its own 401.
    EXPECT_FALSE(Session().IsLoggedIn());
    EXPECT_EQ(game.StoredRefreshToken(), std::nullopt);
    EXPECT_EQ(statuses, std::vector<int64_t>{401});
}

TEST(Transport, ARejectedRefreshGoesBackToTheDevicesLibraryAndKeepsTheQueue) {
    Installation game;
    // What is saved before the login belongs to the device, and what is saved after it to the
    // account. The refusal switches back to the device's library, where "unsent" cannot be seen,
    // and the second login finds it again, so it was set aside and not deleted.
    SaveFile("mine", "device");
    game.PretendLogin();
    SaveFile("unsent", "account");
    ExpireAccessToken(game, HttpFate::Answer(401, R"({"detail":"Invalid refresh token"})"));
    EXPECT_FALSE(game.Sync());

    EXPECT_FALSE(Session().IsLoggedIn());
    EXPECT_FALSE(UserConf::Instance().HasSyncSession());
    EXPECT_EQ(Library().Load("mine"), "device");
    EXPECT_EQ(Library().Load("unsent"), std::nullopt);
    game.PretendLogin();
    EXPECT_EQ(Library().Load("unsent"), "account");
}

TEST(Transport, ATakeoverIsRaisedAndLeftToItsHandlers) {
    Installation game;
    game.PretendLogin();
    game.fates = {{"/things", kTakenOver}};
    GetAsAccount(game);
    EXPECT_EQ(game.takeovers, 1);
    EXPECT_EQ(game.Requests("/auth/refresh"), 0);

    // The first takeover was the answer to the request itself. This one is scripted as the answer
    // to the refresh and must be raised in the same way, without ending the session.
    ExpireAccessToken(game, kTakenOver);
    GetAsAccount(game);
    EXPECT_EQ(game.takeovers, 2);
    EXPECT_TRUE(Session().IsLoggedIn());
}

TEST(RetryPause, DoublesUpToTheLongestAndBeginsAgainOnceAnswered) {
    Installation game;
    // The first pause is 1 and the longest 5, so the fourth would be 8 and is held at 5.
    RetryPause pause(1, 5);
    std::vector<double> pauses;
    for (int i = 0; i < 5; ++i) {
        pauses.push_back(pause.NextSeconds());
        // Ended at once: a pause is counted when it begins.
        RoutineHost().Start(pause.Wait());
    }
    EXPECT_EQ(pauses, (std::vector<double>{1, 2, 4, 5, 5}));
    pause.Reset();
    EXPECT_EQ(pause.NextSeconds(), 1);
}

TEST(Reachability, GoesOfflineAtTheSecondFailureInARow) {
    using namespace HaldenConnectivityService;
    // The health route lies at the root of the host, so the path of the base address has to be
    // dropped, in capitals and with a closing slash as here.
    Installation game("http://game.example/API/V1/");
    std::vector<bool> changes;
    OnlineStateChanged().Listen([&](bool online) { changes.push_back(online); });
    // A probe asked for before monitoring has started sends nothing.
    ProbeNow();
    EXPECT_EQ(game.Requests(""), 0);

    game.fates["/health"] = HttpFate::Fail();
    StartMonitoring();
    // The extra second lets the first probe fail and moves the later steps off the polling
    // instant, so each of them holds one probe.
    game.RunFor(1);
    // A single 500 after a 200 changes nothing, and the next 200 starts the count afresh. The
    // second 500 in a row goes offline, and the third raises no further change. With the failure
    // at the start, which raises none either, only two changes are left.
    const std::pair<int, bool> probes[]{{200, true}, {500, true}, {200, true}, {500, true}, {500, false}, {500, false}};
    for (const auto& [status, online] : probes) {
        game.fates["/health"] = HttpFate::Answer(status);
        game.RunFor(PollIntervalSeconds);
        EXPECT_EQ(IsOnline(), online);
    }
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(game.LastRequest().url, "http://game.example/health");
}

TEST(Reachability, NoNetworkBlocksAllButLoopback) {
    for (const std::string url : {"http://game.example", "http://127.0.0.1:9"}) {
        Installation game(url);
        game.platform.hasNetwork = false;
        // The health route would answer well for both addresses, so the missing network alone can
        // make the first one offline. Loopback needs no network.
        game.fates["/health"] = HttpFate::Answer(200);
        HaldenConnectivityService::StartMonitoring();
        game.RunFor(1);
        EXPECT_EQ(HaldenConnectivityService::IsOnline(), Contains(url, "127.0.0.1")) << url;
    }
}

TEST(Endpoints, RubbishNeverBecomesARecord) {
    Installation game;
    // Ten thousand open brackets would exhaust the stack of a parser that recursed without a limit
    // on depth.
    const std::string tooDeep(10'000, '[');
    for (const std::string body : {"", "null", "{}", "[]", "7", "<html>", R"({"id":"x","games":3)", tooDeep.c_str()}) {
        game.fates[""] = HttpFate::Answer(200, body);
        EXPECT_FALSE(game.Await(AccountApi::Login("a", "b")).record) << body;
        EXPECT_FALSE(game.Await(AccountApi::GetProfile()).record) << body;
        EXPECT_FALSE(game.Await(AnonymousUserApi::GetMe("id")).record) << body;
        EXPECT_FALSE(game.Await(UrlShortsApi::Create("g=1")).record) << body;
        EXPECT_FALSE(game.Await(UrlShortsApi::Get("id")).record) << body;
        EXPECT_FALSE(game.Await(GameListApi::Get("id")).record) << body;
    }
}

TEST(Endpoints, ShortLinksAndHostedListsComeBackFromTheServer) {
    // The server is declared before the installation and so outlives it, as locals are destroyed
    // in reverse order.
    const TestServer server;
    Installation game(server.Url());
    EXPECT_EQ(game.Await(UrlShortsApi::Create(" ")).result.ErrorDetail, "empty target");
    EXPECT_EQ(game.Await(GameListApi::Get(" ")).result.ErrorDetail, "empty id");
    EXPECT_EQ(game.Requests(""), 0);

    // The target comes back without its outer spaces and its leading question mark: " ?g=abc " is
    // read back as g=abc.
    const std::string shortId = game.Await(UrlShortsApi::Create(" ?g=abc ")).record.value().short_id;
    EXPECT_EQ(game.Await(UrlShortsApi::Get(shortId)).record.value().target, "g=abc");
    EXPECT_TRUE(game.Await(GameListApi::Get("first-steps")).record.value().list.IsPlayable());
}

TEST(Endpoints, AHostedListNeedsNoSchema) {
    Installation game;
    const std::string task = R"({"t":[[4,6,18]],"s":[[4,2,3],[4,3,4]]})";
    // The id is sent as a number and must come back as the text "12".
    game.fates[""] = HttpFate::Answer(200, R"({"id":12,"msg":"Hi","game":1,"games":[)" + task + "]}");
    const GameListApi::FetchResult fetched = game.Await(GameListApi::Get(" a b/ ")).record.value();
    // The outer spaces are trimmed, and the inner space and the slash are escaped, so the id stays
    // one segment of the path.
    EXPECT_TRUE(game.LastRequest().url.ends_with("/game-lists/a%20b%2F?app=vintaro"));
    EXPECT_EQ(fetched.id, "12");
    EXPECT_EQ(fetched.msg, "Hi");

    // A bare array of tasks is accepted as a list too, without the object around it.
    game.fates[""] = HttpFate::Answer(200, "[" + task + "]");
    EXPECT_EQ(game.Await(GameListApi::Get("a")).record.value().list.Count(), 1);
}

TEST(Endpoints, TheArchiveKnowsATaskByItsCellsAlone) {
    const TestServer server;
    Installation game(server.Url());
    const Game task = Game::FromJson(R"({"t":[[4,4,7]],"s":[[4,2,3],[4,3,4]]})");
    // A task without a solution is not worth sending, so no request goes out.
    game.Await(GameArchiveClient::PostSolveRoutine(task, 1));
    EXPECT_EQ(game.Requests(""), 0);

    Game solved = task;
    solved.sol = CellList{{4, 4, 7}};
    // Neither r nor n may show in the body or alter the id, which is computed from the unsolved
    // task and must still match.
    solved.r = "2";
    solved.n = "N";
    game.Await(GameArchiveClient::PostSolveRoutine(solved, -3));
    // The third number of each cell is written as binary text: 7 becomes 111, 3 becomes 11 and 4
    // becomes 100. The negative value -3 is sent as 0.
    EXPECT_EQ(game.LastRequest().body, R"({"game_id":")" + GamePayload::ComputeGameId(task) +
                                           R"(","task":{"t":[[4, 4, "111"]],"s":[[4, 2, "11"], [4, 3, "100"]]},)"
                                           R"("solution":{"sol":[[4, 4, "111"]]},"solution_value":0})");
    EXPECT_FALSE(game.log.Contains("GameArchiveClient"));
}

}  // namespace
}  // namespace vintaro::test

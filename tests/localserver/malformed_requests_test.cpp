/*
 * Sends broken, extreme and unexpected requests to a running server and checks that each gets a
 * success or a proper refusal. The JSON tests take a request body, let Mutations put a hostile
 * value in each place of it in turn, send the copies through a Caller and judge the answers with
 * ExpectNoServerError. The tests of HTTP itself write raw bytes with SendBytes and compare exact
 * statuses. Ids in the paths are plain numbers that depend on what was created before, so the
 * order of the set-up calls and of the table rows matters. A mutation may be accepted and change
 * what the server holds, and later requests then run against that state.
 */
#include "base/bytes.h"
#include "localserver/server_test.h"

namespace vintaro::test {
namespace {

using MalformedRequests = ServerTest;

// One request of a table. The body is in the single-quoted notation that J reads, and a row
// without one sends an empty object, even with GET. The method is only a view, so it has to point
// at text that outlives the table, as the literals do; path and body own their text because some
// rows are put together at run time.
struct Example {
    std::string_view method;
    std::string path;
    std::string body = "{}";
};

/// Values of every type and at every edge.
Json::ItemList HostileValues() {
    // Twenty values here and two added below make 22. Among the numbers are the limits of signed
    // 32-bit and 64-bit integers, and 1e300, which fits a double but no integer type. The braces
    // stand single because this call of J passes no arguments; calls that pass some double them.
    Json::ItemList values =
        J("[null,true,0,-1,1.5,1e300,2147483647,-2147483648,9223372036854775807,-9223372036854775808,'',' ',"
          "'\\u0000','../x','%s{}\\n',[],[[]],[null],{},{'a':{}}]")
            .Items();
    // Added as a ready value because its text holds a single quote, which in J's notation would
    // end the string.
    values.emplace_back("'; DROP TABLE players; --");
    // Digits only, but far too many for any integer type, and long for a name or a title.
    values.emplace_back(std::string(2000, '9'));
    return values;
}

/// Copies of `value` in which one place, at any depth, holds a hostile value.
Json::ItemList Mutations(const Json& value) {
    // The value as a whole is replaced first, then each member and item by recursion, so the
    // result has 22 entries for every value in the tree, the root included. {'target':'g=x'} has
    // two, the object and its text, and gives 44; [[4,4,7]] has five and gives 110. The number
    // grows with the size of the example, and each entry costs a request.
    Json::ItemList mutations = HostileValues();
    for (const auto& [name, member] : value.Members()) {
        // Sets the member in a fresh copy, so one mutation never carries over into the next and
        // the other members keep their accepted values.
        for (Json& mutation : Mutations(member)) mutations.push_back(Json(value).Set(name, std::move(mutation)));
    }
    for (size_t i = 0; i < value.Items().size(); ++i) {
        for (Json& mutation : Mutations(value.Items()[i])) {
            Json::ItemList items = value.Items();
            items[i] = std::move(mutation);
            mutations.push_back(Json::Array(std::move(items)));
        }
    }
    return mutations;
}

// A refusal has to be a 4xx whose JSON has a "detail". The division drops the last two digits: 422
// / 100 is 4 and passes, 500 / 100 is 5 and fails, and so does a status of 0. The request serves
// only the failure message and is cut to 300 bytes, since a mutation can hold 2000 digits. A
// failure does not stop the loop that called.
void ExpectNoServerError(const ServerAnswer& answer, std::string_view request) {
    EXPECT_TRUE(answer.Ok() || (answer.status / 100 == 4 && answer.json.Has("detail")))
        << request.substr(0, 300) << " got " << answer.status << ' ' << answer.body;
}

TEST_F(MalformedRequests, NoBodyOrPathBringsAServerError) {
    const Caller ann = Account("ann");
    server.CreateAccount("bob");
    Anonymous("Anon");
    // One task in the server's short notation, spliced into the competition below, which is used
    // both to set up tournament 2 and as an example of its own.
    const std::string task = "{'t':[[4,4,7]],'s':[[4,2,3],[4,3,4]],'sol':[[4,4,7]],'r':'16','n':'Z','tm':0,'gl':'hex'}";
    const std::string competition = "{'title':'T','duration_hours':24,'tasks':[" + task + "]}";
    // This tournament gets id 2 and the one named 'A' gets id 3. The paths below name them by
    // these numbers, so another tournament created before or between them would make the examples
    // miss.
    ASSERT_TRUE(ann.Post("/tournaments", J("{'name':'M','generation_mode':'manual','prize_name':'M',"
                                           "'prize_collectible_id':1}"))
                    .Ok());
    ASSERT_TRUE(ann.Post("/tournaments/2/competitions", J(competition)).Ok());
    ASSERT_TRUE(ann.Post("/tournaments", J("{'name':'A','prize_name':'A','prize_collectible_id':1}")).Ok());
    // A picture the server itself serves, so that the upload example carries real image data and
    // is accepted.
    const std::string picture = EncodeBase64(server.SendText("GET", "/static/collectibles/sun.png").body);

    // Each is accepted as it stands, so that its mutations reach past the first check.
    const Example examples[] = {
        {"POST", "/anonymous/register", "{'installation_id':'Anon','short_name':'Anon'}"},
        {"GET", "/anonymous/me?installation_id=Anon"},
        {"PUT", "/anonymous/me/score", "{'installation_id':'Anon','total_score':1}"},
        {"POST", "/anonymous/merge", "{'installation_id':'Anon'}"},
        {"POST", "/url-shorts", "{'target':'g=x'}"},
        {"GET", "/game-lists/first-steps"},
        {"POST", "/games/archive/solve",
         "{'game_id':'x','task':{'t':[],'s':[]},'solution':{'sol':[]},'solution_value':1}"},
        {"POST", "/auth/register", "{'username':'cat','email':'cat@example.org','password':'12345678'}"},
        {"POST", "/auth/resend-verification", "{'email':'cat@example.org'}"},
        {"POST", "/auth/forgot-password", "{'email':'bob@example.org'}"},
        {"POST", "/auth/login", "{'login':'bob','password':'correct horse','device_id':'d'}"},
        {"POST", "/auth/refresh", "{'refresh_token':'" + ann.login.refreshToken + "','device_id':'phone'}"},
        {"POST", "/auth/logout", "{'refresh_token':'x'}"},
        {"PATCH", "/users/me", "{'username':'ann','email':'ann@example.org'}"},
        {"POST", "/users/me/password", "{'current_password':'correct horse','new_password':'correct horse'}"},
        {"POST", "/users/me/accept-terms", "{'terms_version':'1.0','newsletter_opt_in':false}"},
        {"POST", "/competitions/1/start"},
        {"POST", "/competitions/1/games/1/solve", "{'solution':{'sol':[[4,4,7]]}}"},
        {"POST", "/competitions/2/cancel"},
        {"GET", "/tournaments?filter=all"},
        {"GET", "/tournaments/2"},
        {"POST", "/tournaments/2/subscribe"},
        {"POST", "/tournaments/2/competitions", competition},
        {"PATCH", "/tournaments/3",
         "{'name':'A','description':'','visibility':'open','generation_mode':'auto','period_kind':'daily',"
         "'prize_collectible_id':1,'prize_name':'A','gen_number_set':'Z','gen_representation':'10','gen_logic':'hex',"
         "'gen_targeting_mode':0,'gen_min_source':0,'gen_max_source':7,'gen_min_target':0,'gen_max_target':99,"
         "'gen_level':1,'gen_task_count':1,'active':true}"},
        {"POST", "/prize-images", "{'name':'P','data_base64':'" + picture + "'}"},
        {"PATCH", "/prize-images/11", "{'name':'Q'}"},
        {"DELETE", "/prize-images/11"},
    };
    for (const auto& [method, path, body] : examples) {
        // An example that is no longer accepted ends the test here, because its mutations would
        // then prove little. The rows build on each other: an image is uploaded before number 11
        // is renamed and then deleted, and 'cat' registers before asking for another verification
        // mail.
        const ServerAnswer accepted = ann.Send(method, path, J(body));
        ASSERT_TRUE(accepted.Ok()) << path << ' ' << accepted.body;
        for (const Json& mutation : Mutations(J(body))) {
            ExpectNoServerError(ann.Send(method, path, mutation), path + mutation.Dump());
        }
        for (const std::string& piece : Split(path, "/?=", EmptyPieces::Drop)) {
            for (const char* hostile : {"", "-1", "99999999999999999999", "%00", "%ff", "%", "..", "%0a"}) {
                // Replaces every occurrence of the piece, not just one. In
                // "/competitions/1/games/1/solve" the piece "1" becomes "-1" in both places,
                // giving "/competitions/-1/games/-1/solve", and an empty replacement leaves
                // "/competitions//games//solve".
                const std::string mutated = ReplaceAll(path, piece, hostile);
                ExpectNoServerError(ann.Send(method, mutated, J(body)), mutated);
            }
        }
    }
    for (const char* path : {"/auth/verify-email", "/tournaments/join", "/tournaments", "/users/me/sync"}) {
        // One body with the fields of all four routes, so that a single list serves them. It is
        // not first shown to be accepted, unlike the examples above. The object and its five
        // members make 6 times 22, or 132, requests for each path.
        for (const Json& mutation : Mutations(J("{'token':'x','code':'x','name':'x','since_version':0,'ops':[]}"))) {
            ExpectNoServerError(ann.Post(path, mutation), path + mutation.Dump());
        }
    }
}

TEST_F(MalformedRequests, NoRouteFailsOnAHostileArgumentWhoeverCalls) {
    const Caller owner = Account("ann");
    // Private and owned by ann, so the four callers below differ in what they may do with it. The
    // member route below names it as number 2.
    ASSERT_TRUE(owner
                    .Post("/tournaments", J("{'name':'M','generation_mode':'manual','visibility':'private',"
                                            "'prize_name':'M','prize_collectible_id':1}"))
                    .Ok());
    // A "*" is an argument. The routes that take something away come last.
    const Example routes[] = {
        {"GET", "/users/me?app=*"},
        {"POST", "/users/me/sync?app=*", "{'device_id':'phone','since_version':0,'ops':[]}"},
        {"GET", "/url-shorts/*"},
        {"GET", "/tutorials/*?app=vintaro"},
        {"GET", "/tutorials/START?app=*&lang=*"},
        {"GET", "/competitions/active?app=*&installation_id=*"},
        {"POST", "/competitions/*/start"},
        {"POST", "/competitions/1/games/*/solve"},
        {"POST", "/competitions/*/cancel"},
        {"GET", "/collectibles?installation_id=*"},
        {"GET", "/prize-images?installation_id=*"},
        {"GET", "/tournaments/*"},
        {"GET", "/tournaments/invite/*"},
        {"POST", "/tournaments/*/invite-code"},
        {"POST", "/tournaments/*/subscribe"},
        {"POST", "/tournaments/*/unhide"},
        {"POST", "/tournaments/*/unsubscribe"},
        {"DELETE", "/tournaments/2/members/*"},
        {"DELETE", "/tournaments/*/members/1"},
        {"DELETE", "/tournaments/*"},
        {"DELETE", "/users/me?app=*"},
    };
    // Includes the largest signed 64-bit number and one beyond it, a lone "%" that begins no
    // complete escape, "%ff", which is not UTF-8 by itself, and "..%2f..%2fx", which unescapes to
    // "../../x".
    const std::string arguments[] = {"",    "0",   "1", "2",  "-1",  "9223372036854775807", "99999999999999999999",
                                     "%00", "%ff", "%", "..", "%0a", "..%2f..%2fx",         std::string(300, 'a')};
    // All four callers are made before the first request goes out. The owner comes last, because
    // the owner's turn can delete the tournament and the account, and the others would then no
    // longer meet an existing tournament. With 21 routes and 14 arguments this makes 1176
    // requests.
    for (const Caller& caller : {nobody, Anonymous("Anon"), Account("bob"), owner}) {
        for (const auto& [method, path, body] : routes) {
            for (const std::string& argument : arguments) {
                // Fills each "*" of the path with the same argument, as in
                // "/tutorials/START?app=*&lang=*", where both parameters receive it.
                const std::string request = ReplaceAll(path, "*", argument);
                ExpectNoServerError(caller.Send(method, request, J(body)), request);
            }
        }
    }
    for (const std::string& argument : arguments) {
        for (const char* page : {"/?g=", "/vintaro?g=", "/vintaro/play/current?g=", "/vintaro/legal/",
                                 "/static/collectibles/", "/vintaro/reset-password?code="}) {
            // These are pages rather than API routes, so no JSON "detail" is asked for and the
            // status alone is checked against a short list.
            EXPECT_THAT(server.SendText("GET", page + argument).status, testing::AnyOf(200, 400, 404, 410))
                << page << argument;
        }
        // The argument goes unescaped into the code and into both passwords, so that the two
        // always agree: "-1" gives "code=-1&password=1234567-18&confirmation=1234567-18". Even
        // when it is empty, the password still has eight characters.
        const std::string form = fmt::format("code={0}&password=1234567{0}8&confirmation=1234567{0}8", argument);
        EXPECT_EQ(server.SendText("POST", "/vintaro/reset-password", form).status, 400) << form;
    }
}

TEST_F(MalformedRequests, NoSolutionOrGeneratorSettingFailsACompetition) {
    const Caller ann = Account("ann");
    ASSERT_TRUE(ann.Get("/competitions/active").Ok());
    ASSERT_TRUE(ann.Post("/competitions/1/start").Ok());
    // Number of the task that is being solved. It moves on only after an accepted answer: if a
    // mutation is accepted for task 1, the next one goes to "/competitions/1/games/2/solve". The
    // mutations themselves are all made from the solution of task 1.
    int seq = 1;
    const Json solution = Json::Object({{"solution", Json::Object({{"sol", server.SolutionOf(1, seq)}})}});
    for (const Json& mutation : Mutations(solution)) {
        const ServerAnswer answer = ann.Post(fmt::format("/competitions/1/games/{}/solve", seq), mutation);
        ExpectNoServerError(answer, mutation.Dump());
        // A solved task would refuse the rest unread.
        if (answer.Ok()) ++seq;
    }

    // Tasks are generated only when a competition is wanted, long after the settings were accepted.
    const Json settings =
        J("{'gen_number_set':'Z','gen_representation':'10','gen_logic':'hex','gen_targeting_mode':0,"
          "'gen_min_source':0,'gen_max_source':7,'gen_min_target':0,'gen_max_target':99,"
          "'gen_level':1,'gen_task_count':1}");
    // Counts the competitions that really started. Without the check at the end, the test would
    // also pass if every draft were refused at creation and no task were ever generated.
    int started = 0;
    for (Json& draft : Mutations(settings)) {
        // Set after the mutation, so that these four fields stay valid and only the generator
        // settings are hostile. The ten settings and the object around them give 242 drafts.
        draft.Set("name", "T").Set("prize_name", "P").Set("prize_collectible_id", 1).Set("period_kind", "daily");
        const ServerAnswer created = ann.Post("/tournaments", draft);
        ExpectNoServerError(created, draft.Dump());
        // A refused draft has no id to go on with; the refusal itself has just been checked.
        if (!created.Ok()) continue;
        const std::string tournament = "/tournaments/" + created.json["id"].Dump();
        const ServerAnswer detail = ann.Get(tournament);
        ExpectNoServerError(detail, draft.Dump());
        const ServerAnswer start =
            ann.Post(fmt::format("/competitions/{}/start", detail.json["tournament"]["current_competition_id"].Dump()));
        ExpectNoServerError(start, draft.Dump());
        started += start.Ok() ? 1 : 0;
        // Asks for the tournament's removal before the next draft, so that accepted drafts do not
        // pile up in ann's account.
        ExpectNoServerError(ann.Send("DELETE", tournament), tournament);
    }
    EXPECT_GT(started, 0);
}

/// An operation that cannot be read refuses its batch by its place in it, so that the game can tell which it is.
TEST_F(MalformedRequests, AnUnreadableSyncOperationIsRefusedByItsPlace) {
    const Caller ann = Account("ann");
    int opId = 0;
    for (const char* kind : {"upsert_node", "delete_node", "set_setting", "add_score"}) {
        // One operation carries the fields of all four kinds, so the same template serves each.
        // Its ten members and the object itself give 242 batches for each kind.
        for (Json& operation : Mutations(J("{{'kind':'{}','changed_at':1,'node_id':'n','parent_id':'','name':'n',"
                                           "'is_folder':false,'content':'c','key':'k','value':1,'delta':1}}",
                                           kind))) {
            // Set after the mutation, so the id itself is never hostile. Each id is new: the first
            // operation gets 1 and the one before it in the batch gets 2, the next pair 3 and 4,
            // so no operation repeats the id of an earlier one. Some mutations replace the whole
            // operation with a text, number or list, which cannot take an id.
            if (operation.IsObject()) operation.Set("op_id", std::to_string(++opId));
            const Json before = J("{{'op_id':'{}','kind':'add_score','delta':1}}", ++opId);
            // The valid operation goes first so that the mutated one is at place 1. A refusal that
            // always named place 0 would then be noticed.
            const Json body = Json::Object({{"since_version", 0}, {"ops", Json::Array({before, operation})}});
            const ServerAnswer answer = ann.Post("/users/me/sync", body);
            ExpectNoServerError(answer, operation.Dump());
            if (answer.status == 422) {
                // The third entry of "loc" is the place within "ops", counted from 0.
                EXPECT_EQ(answer.json["detail"].Items().at(0)["loc"].Items().at(2), 1) << operation.Dump();
            } else {
                // Stricter than the check above: a batch is either refused with 422 or carried
                // out, and another 4xx fails the test.
                EXPECT_EQ(answer.status, 200) << operation.Dump() << ' ' << answer.body;
            }
        }
    }
}

TEST_F(MalformedRequests, BrokenHttpIsRefused) {
    const std::string post = "POST /api/v1/url-shorts HTTP/1.1\r\n";
    // Computes the Content-Length from the body, so these cases fail for their content and not for
    // a wrong length. Headers passed in must end with a line break of their own, since the length
    // line follows directly.
    const auto withBody = [&](const std::string& body,
                              std::string_view headers = "Content-Type: application/json\r\n") {
        return fmt::format("{}{}Content-Length: {}\r\n\r\n{}", post, headers, body.size(), body);
    };
    // Where a request has two faults, the status shows which is found first: the PRI request
    // announces a huge body but gets 405, not 413. The case with only a Content-Length of
    // 999999999999 is refused on the announcement alone, as no body is sent. The 100,000 opening
    // brackets are small enough to be read and must fail as JSON, without exhausting the stack.
    const std::pair<std::string, int> cases[] = {
        {"BREW /health HTTP/1.1\r\n\r\n", 400},
        {"PRI /health HTTP/1.1\r\nContent-Length: 999999999999\r\n\r\n", 405},
        {"GET /api/v1/url-shorts HTTP/1.1\r\n\r\n", 405},
        {"GET /" + std::string(8000, 'a') + " HTTP/1.1\r\n\r\n", 414},
        {"GET /api/v1/url-shorts?" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", 414},
        {"GET /none HTTP/1.1\r\nRange: bytes=900-,1000-\r\n\r\n", 404},
        {"GET /api/v1/users/me HTTP/1.1\r\nAuthorization: Bearer\r\n\r\n", 401},
        {"GET /api/v1/users/me HTTP/1.1\r\nAuthorization: \xff\xfe\xfd\xfc\xfb\xfa\xf9\r\n\r\n", 401},
        {post + "\r\n", 400},
        {post + "Content-Length: 999999999999\r\n\r\n", 413},
        {withBody("{\"target\":"), 400},
        {withBody("{\"target\":\"\xff\"}"), 400},
        {withBody(std::string(100'000, '[')), 400},
        {withBody(std::string(2'000'000, ' ')), 413},
        {withBody("", "Content-Encoding: gzip\r\n"), 415},
        {withBody("", "Content-Type: multipart/form-data; boundary=x\r\n"), 415},
    };
    for (const auto& [request, status] : cases) {
        const ServerAnswer answer = server.SendBytes(request);
        EXPECT_EQ(answer.status, status) << request.substr(0, 100);
        EXPECT_TRUE(answer.json["detail"].IsString()) << request.substr(0, 100);
    }
    // Not HTTP, so refused by the parser in its own words, or with the connection closed unanswered.
    EXPECT_EQ(server.SendBytes("rubbish\r\n\r\n").status, 0);
    // A chunk size is written in hexadecimal, and "zz" is not.
    EXPECT_EQ(server.SendBytes(post + "Transfer-Encoding: chunked\r\n\r\nzz\r\n").status, 400);
    // Byte ranges are not served, so a broken one is no matter.
    EXPECT_EQ(server.SendBytes("GET /health HTTP/1.1\r\nRange: bytes=900-,800-1\r\n\r\n").body, R"({"status":"ok"})");
    EXPECT_EQ(server.SendText("GET", "/health").status, 200);
}

TEST_F(MalformedRequests, AHeadPastWhatTheServerTakesIsAnsweredOnceInItsOwnWords) {
    // The last line break is the blank line that ends the head, provided that `lines` ends with
    // one of its own. The case that leaves it out, "X-Fill: aaa...", only gets its own line ended,
    // so the head stays open and the server has to answer without seeing its end.
    const auto head = [](std::string_view target, std::string_view lines = "") {
        return fmt::format("GET {} HTTP/1.1\r\nHost: 127.0.0.1\r\n{}\r\n", target, lines);
    };
    const std::string longTarget = std::string(32'000, 'a');
    // The head is complete and valid, so what is refused is the chunk size after it.
    // "10000000000000000" is 2 to the power of 64 in hexadecimal, one more than 64 bits hold.
    // "00000000000000001" is only 1, but also has 17 digits and is refused too, here after a first
    // chunk that was in order.
    const std::string chunked = "POST /api/v1/url-shorts HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n";
    struct Case {
        std::string request;
        int status;
        /// A browser's refusals are pages in its language.
        std::string_view pageSays;
    };
    // A case without the third value leaves `pageSays` empty, and the loop then expects a JSON
    // refusal instead of a page.
    const Case cases[] = {
        {head("/api/v1/url-shorts?" + longTarget), 414},
        {head("/vintaro/" + longTarget, "Accept: text/html\r\nAccept-Language: de\r\n"), 414, "Adresse zu lang"},
        // A share link longer than all that is looked at of a head, read by the header lines that come after it.
        {head("/vintaro/play/current?gl=" + std::string(40'000, 'a'), "Accept-Language: de\r\n"), 414,
         "Adresse zu lang"},
        {head("/s/" + std::string(40'000, 'a'), "Accept: text/html\r\n"), 414, "Address too long"},
        // Whole, or not yet ended once it is past what the server takes.
        {head("/health", "X-Fill: " + std::string(20'000, 'a') + "\r\n"), 431},
        {head("/health", "X-Fill: " + std::string(40'000, 'a') + "\r\n"), 431},
        {head("/health", "X-Fill: " + std::string(40'000, 'a')), 431},
        // Sending the same head again cannot help, so the page does not ask for it.
        {head("/", "Accept-Language: de\r\nX-Fill: " + std::string(20'000, 'a') + "\r\n"), 431, "Anfrage zu groß"},
        {"GET /api/v1/" + std::string(40'000, 'a'), 414},
        {chunked + "10000000000000000\r\n", 413},
        {chunked + "1\r\n{\r\n00000000000000001\r\n", 413},
    };
    for (const auto& [request, status, pageSays] : cases) {
        const std::string_view shown = std::string_view(request).substr(0, 60);
        const ServerAnswer answer = server.SendBytes(request);
        EXPECT_EQ(answer.status, status) << shown;
        EXPECT_THAT(answer.head, testing::HasSubstr("X-Content-Type-Options: nosniff\r\n")) << shown;
        if (pageSays.empty()) {
            EXPECT_TRUE(answer.json["detail"].IsString()) << shown << answer.body.substr(0, 200);
        } else {
            EXPECT_THAT(answer.body, testing::HasSubstr(pageSays)) << shown;
            EXPECT_THAT(answer.head, testing::HasSubstr("Content-Security-Policy: ")) << shown;
        }
        // A second answer on the same connection would be read as part of the first one's body,
        // where its status line would show up.
        EXPECT_EQ(answer.body.find("HTTP/1.1 "), std::string::npos) << shown;
    }
    // After all these refusals the server still answers an ordinary request.
    EXPECT_EQ(server.SendText("GET", "/health").status, 200);
}

}  // namespace
}  // namespace vintaro::test

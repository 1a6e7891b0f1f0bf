/*
 * Checks what the server hands out to browsers and to the game: short links, game lists, the solve
 * archive, tutorials, legal pages, share and password pages, and refusals. Most tests use the
 * fixture's running server, either through a caller that gets parsed JSON or with raw requests
 * whose status, head and body are examined. Some stop and start that server, to show that data
 * lasts or that a setting takes effect, and a few build a server of their own. Files written into
 * the data folder are picked up without a restart. Language is the common thread: the
 * Accept-Language header chooses the words, and the answer's headers must say so.
 */
#include <array>
#include <cstring>
#include <filesystem>
#include <set>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/bytes.h"
#include "base/files.h"
#include "base/language.h"
#include "board/rules/solution_check.h"
#include "exchange/game_list.h"
#include "localserver/content/pages.h"
#include "localserver/local_server.h"
#include "localserver/server_test.h"
#include "support/in_child_process.h"
#include "support/temp_dir.h"

namespace vintaro::test {
namespace {

using testing::HasSubstr;
using testing::Not;

using ServerContent = ServerTest;

TEST_F(ServerContent, ShortLinksKeepTheirTargetVerbatimForGood) {
    // The leading space, the percent sequence, the ampersand, the quotes, the letter outside ASCII
    // and the length would each show up trimming, decoding, escaping or a cap.
    const std::string target = " g=%20&'\"ж" + std::string(80'000, 'x');
    const Json request = Json::Object({{"target", target}});
    const std::string id = nobody.Post("/url-shorts?app=vintaro", request).json["short_id"].Text();
    // The id depends on the target: the same target gives the same id, even without the query of
    // the first call, and another target gives another id.
    EXPECT_EQ(nobody.Post("/url-shorts", request).json["short_id"], id);
    EXPECT_NE(nobody.Post("/url-shorts", J("{'target':'g=other'}")).json["short_id"], id);

    // The restart shows that the link is not held in memory alone, and the 5000 days, more than 13
    // years, that it does not expire in that time.
    server.Stop();
    server.Advance(5000 * kMsPerDay);
    server.Start();
    // EXPECT_TRUE with == keeps a failure from printing 80,000 characters.
    EXPECT_TRUE(nobody.Get("/url-shorts/" + id).json["target"] == target);
    EXPECT_EQ(nobody.Get("/url-shorts/unknown").status, 404);
}

TEST_F(ServerContent, HostedListsComeOnlyFromTheirFolder) {
    const auto store = [&](std::string_view path, std::string_view text) {
        WriteFileAtomically(JoinPath(server.DataFolder(), path), text);
    };
    store("lists/mine.json", R"([{"t":[[1]],"s":[]}])");
    // This one lies in the right folder but is not JSON, and is answered with 404 like a list that
    // does not exist.
    store("lists/broken.json", "{");
    // One folder above the lists, where "../secret" would lead if the id were used as a path,
    // plain or percent-encoded.
    store("secret.json", R"({"games":[]})");

    // The file holds a bare array of games. The answer wraps it in an object and adds the id taken
    // from the request.
    EXPECT_EQ(nobody.Get("/game-lists/mine").json, J("{'games':[{'t':[[1]],'s':[]}],'id':'mine'}"));
    for (const std::string id : {"broken", "missing", "..%2Fsecret", "../secret", "mine.json%00"}) {
        EXPECT_EQ(nobody.Get("/game-lists/" + id).status, 404) << id;
    }
}

TEST_F(ServerContent, EveryGameOfTheSampleListCanBeSolved) {
    // One solution for each game, in the order of the list, so a change to the sample list needs a
    // change here.
    const std::vector<CellList> solutions{
        {{4, 5, 5}, {4, 6, 8}}, {{4, 4, 5}, {4, 3, 3}},  {{5, 5, 5}, {5, 7, 7}},
        {{5, 4, 3}, {5, 6, 7}}, {{5, 5, 6}, {5, 7, 10}},
    };
    const Json list = nobody.Get("/game-lists/first-steps").json;
    EXPECT_TRUE(GameList::LooksLikeListObject(list));
    // Has to stop the test, since the loop below uses one index for both lists.
    ASSERT_EQ(list["games"].Items().size(), solutions.size());
    for (size_t i = 0; i < solutions.size(); ++i) {
        EXPECT_TRUE(CheckSolution(Game::FromDict(list["games"].Items()[i]), solutions[i])) << i;
    }
}

TEST_F(ServerContent, TheBuiltInListIsNamedAsTheHomePageOfTheCallersLanguageNamesIt) {
    // The end of the link's opening tag; the text behind it, up to "</a>", is the name that the
    // home page shows.
    const std::string_view kLink = "?gl=first-steps\">";
    const std::vector<std::string> english = Column(nobody.Get("/game-lists/first-steps").json["games"], "msg");
    for (const std::string_view language : kLanguageCodes) {
        Caller caller = nobody;
        // The region XX exists in no translation, so the language alone must be enough to match.
        caller.language = fmt::format("{}-XX, en;q=0.5", language);
        const std::string home =
            server.SendText("GET", "/vintaro", {}, "Accept-Language: " + caller.language + "\r\n").body;
        const size_t start = home.find(kLink) + kLink.size();
        // If the link is missing, find returns npos, and adding the length wraps round to that
        // length less one: 17 characters give 16. That is the value ruled out here.
        ASSERT_NE(start, kLink.size() - 1) << language;

        const Json list = caller.Get("/game-lists/first-steps").json;
        EXPECT_EQ(list["msg"].Text(), home.substr(start, home.find("</a>", start) - start)) << language;
        const std::vector<std::string> hints = Column(list["games"], "msg");
        ASSERT_EQ(hints.size(), english.size()) << language;
        for (size_t i = 0; i < hints.size(); ++i) {
            // A hint equals the English one exactly when English was asked for, so a single hint
            // left untranslated in another language fails.
            EXPECT_EQ(hints[i] == english[i], language == "en") << language << ' ' << hints[i];
        }
    }

    // Words that someone wrote stay as they are, even in a list of that name.
    WriteFileAtomically(JoinPath(server.DataFolder(), "lists/first-steps.json"),
                        R"({"msg":"Meine","games":[{"t":[[1]],"s":[],"msg":"Add your way"}]})");
    // The stored file takes the place of the built-in list of the same id. One of its hints is in
    // English, and a German caller would see it change if it were translated.
    Caller german = nobody;
    german.language = "de";
    EXPECT_EQ(german.Get("/game-lists/first-steps").json,
              J("{'msg':'Meine','games':[{'t':[[1]],'s':[],'msg':'Add your way'}],'id':'first-steps'}"));
}

TEST_F(ServerContent, TheArchiveCountsSolvesAndKeepsTheSimplest) {
    // The text is a format string, so its own braces are doubled and only the last pair takes the
    // value.
    const auto upload = [&](int value) {
        return nobody.Post("/games/archive/solve",
                           J("{{'game_id':'sha256:x','task':{{'t':[[4,4,'a']],'s':[]}},'solution':{{'sol':[]}},"
                             "'solution_value':{}}}",
                             value));
    };
    // The smallest value comes second of 5, 3 and 4. Keeping the first would give 5 and keeping
    // the latest 4; only keeping the smallest gives 3.
    upload(5);
    upload(3);
    EXPECT_EQ(upload(4).json, J("{'solve_count':3,'solution_value':3}"));
}

TEST_F(ServerContent, EveryPageThatTheGameLinksToExists) {
    EXPECT_THAT(server.SendText("GET", "/vintaro").body, HasSubstr("id=\"help\""));
    for (const std::string_view language : kLanguageCodes) {
        for (const std::string_view document : {"eula", "privacy"}) {
            const ServerAnswer page =
                server.SendText("GET", fmt::format("/vintaro/legal/{}_{}.html", document, language));
            EXPECT_THAT(page.body, HasSubstr(fmt::format("<html lang=\"{}\">", language))) << document;
            // Double braces in a page are a placeholder of its template that was not filled in.
            EXPECT_THAT(page.body, Not(HasSubstr("{{")));
        }
    }
    // A name that is not a document in one of the languages is not served, even under the same
    // path.
    EXPECT_EQ(server.SendText("GET", "/vintaro/legal/layout.html").status, 404);
}

TEST(PageLanguage, IsTheBrowsersFavouriteOfOurs) {
    // A missing q counts as 1, and on a tie the earlier entry wins: "it;q=1.0, fr" gives Italian.
    // A q of 0 rules a language out, and an entry whose q is no number or above 1 is dropped, so
    // "ru;q=1.5, fr;q=0.5, de;q=0.500" gives French. Regions are ignored, and with no match the
    // answer is English.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "en"},
        {"de", "de"},
        {"DE-at", "de"},
        {"fr-CA,fr;q=0.9,en;q=0.8", "fr"},
        {"en;q=0.5, ru;q=0.9", "ru"},
        {"it;q=1.0, fr", "it"},
        {"ja, zh-Hant, it;q=0.3", "it"},
        {"pt-BR, es-419;q=0.8", "es"},
        {"es;q=0, de;q=0.125", "de"},
        {"de;q=abc, fr;q=0.2", "fr"},
        {"ru;q=1.5, fr;q=0.5, de;q=0.500", "fr"},
        {"de;Q=0.2, fr;Q=0.7", "fr"},
        {"ru ; Q=0 , it", "it"},
        {"ja, *", "en"},
    };
    for (const auto& [header, language] : cases) {
        EXPECT_EQ(localserver::PageLanguage(header), language) << header;
    }
}

TEST_F(ServerContent, ThePagesOfALinkSpeakTheBrowsersLanguage) {
    for (const std::string_view language : kLanguageCodes) {
        const std::string header = fmt::format("Accept-Language: {}-XX, en;q=0.1\r\n", language);
        for (const std::string_view path :
             {"/vintaro", "/vintaro/play/current?g=abc", "/vintaro/reset-password?code=123"}) {
            const std::string page = server.SendText("GET", path, {}, header).body;
            EXPECT_THAT(page, HasSubstr(fmt::format("<html lang=\"{}\">", language))) << path;
            EXPECT_THAT(page, Not(HasSubstr("{{"))) << path;
        }
        // The password of five characters is refused, and the message has to state the minimum
        // length; "{min}" left in the page would mean that the number was not put in.
        const ServerAnswer refused =
            server.SendText("POST", "/vintaro/reset-password", "code=1&password=short&confirmation=short",
                            "Content-Type: application/x-www-form-urlencoded\r\n" + header);
        EXPECT_EQ(refused.status, 400);
        EXPECT_THAT(refused.body, Not(HasSubstr("{min}")));
    }
    const std::string german = "Accept-Language: de-AT\r\n";
    EXPECT_THAT(server.SendText("GET", "/vintaro/play/current?g=abc", {}, german).body, HasSubstr("Öffne diesen Link"));
    // Japanese is not among the languages, so the page falls back to English.
    EXPECT_THAT(server.SendText("GET", "/vintaro/play/current?g=abc", {}, "Accept-Language: ja\r\n").body,
                HasSubstr("Open this link"));
}

TEST_F(ServerContent, PagesInTheBrowsersLanguageTellCachesThatTheyDependOnIt) {
    // The line breaks on both sides make this match the whole header line, so a Vary that lists
    // anything more would not pass.
    constexpr std::string_view kVary = "\r\nVary: Accept-Language\r\n";
    const std::string french = "Accept-Language: fr\r\n";
    for (const std::string_view path : {"/vintaro", "/", "/vintaro/play/current?g=abc", "/vintaro/reset-password"}) {
        EXPECT_THAT(server.SendText("GET", path, {}, french).head, HasSubstr(kVary)) << path;
    }
    // A refusal is worded in the browser's language as well, so it needs the header just like the
    // page itself.
    const ServerAnswer refused = server.SendText("POST", "/vintaro/reset-password", "code=1&password=a&confirmation=a",
                                                 "Content-Type: application/x-www-form-urlencoded\r\n" + french);
    EXPECT_EQ(refused.status, 400);
    EXPECT_THAT(refused.head, HasSubstr(kVary));
    // This answer of the API carries translated names and hints, unlike the health answer checked
    // below.
    EXPECT_THAT(server.SendText("GET", "/api/v1/game-lists/first-steps", {}, french).head, HasSubstr(kVary));

    // A page of one language, and the rest of the API, are the same for every browser.
    for (const std::string_view path : {"/vintaro/legal/eula_fr.html", "/health"}) {
        const ServerAnswer answer = server.SendText("GET", path, {}, french);
        EXPECT_EQ(answer.status, 200) << path;
        EXPECT_THAT(answer.head, Not(HasSubstr("Vary:"))) << path;
    }
}

/// The text between `open` and the next `close`; empty when either is missing.
std::string Between(std::string_view text, std::string_view open, std::string_view close) {
    const std::size_t start = text.find(open);
    if (start == std::string_view::npos) return {};
    // Searching only behind `open` keeps an earlier `close` from being found, so the length below
    // cannot become negative.
    const std::size_t end = text.find(close, start + open.size());
    if (end == std::string_view::npos) return {};
    return std::string(text.substr(start + open.size(), end - start - open.size()));
}

TEST_F(ServerContent, EveryPageHasATitleOfItsOwnAndMayNotBeFramedOrPostedFromElsewhere) {
    // holdsCode marks the pages that must not be stored by a cache, and takesPasswords the one
    // with the password form and therefore a script. An unknown code gives a page without the
    // form, hence no script there.
    const struct {
        std::string_view path;
        bool holdsCode;
        bool takesPasswords = false;
    } pages[] = {
        {"/vintaro", false},
        {"/vintaro/play/current?g=abc", false},
        {"/vintaro/legal/eula_{}.html", false},
        {"/vintaro/legal/privacy_{}.html", false},
        {"/vintaro/reset-password", true, true},
        {"/vintaro/reset-password?code=spent", true},
        {"/vintaro/reset-password/done", true},
        {"/vintaro/nothing", false},
    };
    for (const std::string_view language : kLanguageCodes) {
        // Titles have to differ within one language only, so each language starts with an empty
        // set.
        std::set<std::string> titles;
        for (const auto& [path, holdsCode, takesPasswords] : pages) {
            // The path is not a constant, so fmt needs runtime() to accept it as a format. Paths
            // without braces ignore the language.
            const std::string target = fmt::format(fmt::runtime(path), language);
            const ServerAnswer page =
                server.SendText("GET", target, {}, fmt::format("Accept-Language: {}\r\n", language));
            EXPECT_THAT(page.head, HasSubstr("\r\nX-Frame-Options: DENY\r\n")) << target;
            const std::string policy = Between(page.head, "\r\nContent-Security-Policy: ", "\r\n");
            EXPECT_THAT(policy, testing::AllOf(HasSubstr("frame-ancestors 'none'"), HasSubstr("form-action 'self'"),
                                               HasSubstr("default-src 'none'")))
                << target;
            // The style sheet is the one thing that the page may use, allowed by its digest.
            const std::string style = Between(page.body, "<style>", "</style>");
            // A browser compares the digest with the exact text between the tags, so even a
            // changed space in the style would stop it from being applied. The same holds for the
            // script below.
            EXPECT_THAT(policy, HasSubstr(fmt::format("style-src 'sha256-{}'", EncodeBase64(Sha256(style))))) << target;
            // Only a form of passwords runs a script, its own, which empties them before Back can show them again.
            const std::string script = Between(page.body, "<script>", "</script>");
            EXPECT_EQ(Contains(policy, "script-src"), takesPasswords) << target;
            if (takesPasswords) {
                EXPECT_THAT(policy, HasSubstr(fmt::format("script-src 'sha256-{}'", EncodeBase64(Sha256(script)))));
                // The pagehide event comes when the page is left, and persisted tells whether it
                // is kept for, or restored from, the browser's back-forward cache.
                EXPECT_THAT(script, testing::AllOf(HasSubstr("pagehide"), HasSubstr("persisted")));
            }
            EXPECT_EQ(Contains(page.head, "\r\nCache-Control: no-store\r\n"), holdsCode) << target;

            const std::string title = Between(page.body, "<title>", "</title>");
            EXPECT_TRUE(title.ends_with(" – Vintaro")) << target << ": " << title;
            // insert reports false in second when the title is already in the set.
            EXPECT_TRUE(titles.insert(title).second) << target << ": " << title;
        }
        // The form says what was wrong in a line that a screen reader reads out at once.
        const ServerAnswer problem = server.SendText(
            "POST", "/vintaro/reset-password", "code=x&password=12345678&confirmation=87654321",
            fmt::format("Content-Type: application/x-www-form-urlencoded\r\nAccept-Language: {}\r\n", language));
        EXPECT_EQ(problem.status, 400) << language;
        EXPECT_THAT(problem.body, HasSubstr("<p class=\"problem\" role=\"alert\">")) << language;
        EXPECT_THAT(problem.head, HasSubstr("\r\nCache-Control: no-store\r\n")) << language;
    }
}

TEST_F(ServerContent, ABrowserGetsARefusalAsAPageInItsLanguageAndAnApiClientInJson) {
    // Both addresses are long enough to be refused with 414, one as a page and one in JSON.
    const std::string longLink = "/vintaro/play/current?gl=" + std::string(9000, 'a');
    const std::string longCall = "/api/v1/url-shorts?" + std::string(9000, 'a');
    const std::string html = "Accept: text/html,application/xhtml+xml,*/*;q=0.8\r\n";
    // The rows fix when a refusal is a page. Under /vintaro it is one even without an Accept
    // header; elsewhere, as with /nothing, only when the browser accepts HTML; under /api it stays
    // JSON even then. The 405 shows the same heading as a 404, and the 413 a general one.
    const struct {
        std::string method;
        std::string target;
        std::string headers;
        int status;
        /// Of the page; none for JSON.
        std::string heading;
    } cases[] = {
        {"GET", "/vintaro/nothing", "Accept-Language: de\r\n", 404, "Seite nicht gefunden"},
        {"GET", "/vintaro/legal/eula_xx.html", "", 404, "Page not found"},
        {"GET", "/nothing", html + "Accept-Language: fr-CH\r\n", 404, "Page introuvable"},
        {"DELETE", "/vintaro", "Accept-Language: it\r\n", 405, "Pagina non trovata"},
        // Refused by the HTTP layer before the service has seen it.
        {"GET", longLink, "Accept-Language: ru\r\n", 414, "Слишком длинный адрес"},
        {"GET", longLink, html + "Accept-Language: es\r\n", 414, "Dirección demasiado larga"},
        {"POST", "/vintaro/reset-password", "Content-Length: 99999999\r\n", 413, "Something went wrong"},
        {"GET", "/nothing", "", 404, ""},
        {"GET", "/static/collectibles/none.png", "Accept: image/png\r\n", 404, ""},
        {"GET", "/api/v1/nothing", html, 404, ""},
        {"GET", longCall, html, 414, ""},
    };
    for (const auto& [method, target, headers, status, heading] : cases) {
        // Cut to 40 characters, so that a failure does not print the 9000 of the long addresses.
        const std::string request = fmt::format("{} {}", method, target.substr(0, 40));
        // A line of its own replaces the one that SendText adds.
        const std::string text =
            Contains(headers, "Content-Length")
                ? fmt::format("{} {} HTTP/1.1\r\nHost: 127.0.0.1\r\n{}\r\n", method, target, headers)
                : fmt::format("{} {} HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n{}\r\n", method, target,
                              headers);
        const ServerAnswer answer = server.SendBytes(text);
        EXPECT_EQ(answer.status, status) << request;
        if (heading.empty()) {
            EXPECT_TRUE(answer.json["detail"].IsString()) << request << ": " << answer.body.substr(0, 200);
            continue;
        }
        EXPECT_THAT(answer.head, HasSubstr("\r\nContent-Type: text/html; charset=utf-8\r\n")) << request;
        // Accept is named too, because for some addresses it decides between a page and JSON.
        EXPECT_THAT(answer.head, HasSubstr("\r\nVary: Accept, Accept-Language\r\n")) << request;
        EXPECT_THAT(answer.head, HasSubstr("\r\nX-Frame-Options: DENY\r\n")) << request;
        EXPECT_THAT(answer.body, HasSubstr("<h1>" + heading + "</h1>")) << request;
        EXPECT_THAT(answer.body, HasSubstr("<title>" + heading + " – Vintaro</title>")) << request;
        EXPECT_THAT(answer.body, HasSubstr("<p class=\"problem\" role=\"alert\">")) << request;
        EXPECT_THAT(answer.body, Not(HasSubstr("{{"))) << request;
        // A refused long address must not be repeated in the page.
        EXPECT_THAT(answer.body, Not(HasSubstr("aaaa"))) << request;
    }
}

TEST_F(ServerContent, TheSharePageNamesTheServersOwnAddressWhateverHostIsSent) {
    // Host and the forwarded headers all name the same foreign host, so using any one of them
    // would put "evil" into the page.
    const ServerAnswer page = server.SendBytes(
        "GET /vintaro/play/current?g=abc HTTP/1.1\r\nHost: evil.example\r\n"
        "X-Forwarded-Proto: https\r\nX-Forwarded-Host: evil.example\r\n\r\n");
    EXPECT_THAT(page.body, HasSubstr("./run.sh '" + server.Url() + "/vintaro/play/current?g=abc'"));
    EXPECT_THAT(page.body, Not(HasSubstr("evil")));
}

TEST_F(ServerContent, APublicUrlIsWhatMailAndPagesNameWhateverTheRequestSays) {
    // Given with a capital letter and a final slash. The expected links have lower case and no
    // slash, as otherwise the path would follow a double one.
    server.SetPublicUrl("https://Vintaro.example.org/");
    server.Stop();
    server.Start();
    const ServerAnswer page = server.SendBytes(
        "GET /vintaro/play/current?g=abc HTTP/1.1\r\nHost: evil.example\r\n"
        "X-Forwarded-Proto: http\r\nX-Forwarded-Host: evil.example\r\n\r\n");
    EXPECT_THAT(page.body, HasSubstr("./run.sh 'https://vintaro.example.org/vintaro/play/current?g=abc'"));

    server.CreateAccount("ann");
    // The mail goes out only for an address that has an account, so the account is created first.
    ASSERT_TRUE(nobody.Post("/auth/forgot-password", J("{'email':'ann@example.org'}")).Ok());
    EXPECT_THAT(server.Outbox().back().text, HasSubstr("https://vintaro.example.org/vintaro/reset-password?code="));
    // The form on the page that the mail opens is the server's own.
    const std::string form = "code=1&password=short&confirmation=short";
    const std::string type = "Content-Type: application/x-www-form-urlencoded\r\n";
    // The 400 means that the origin was accepted and the short password then refused. With http in
    // place of https the request already fails on its origin, with 403.
    EXPECT_EQ(server.SendText("POST", "/vintaro/reset-password", form, type + "Origin: https://vintaro.example.org\r\n")
                  .status,
              400);
    EXPECT_EQ(server.SendText("POST", "/vintaro/reset-password", form, type + "Origin: http://vintaro.example.org\r\n")
                  .status,
              403);
}

TEST(PublicUrl, IsASchemeAndAHostAlone) {
    // An empty problem means that the address is accepted. A single final slash, a port, an IPv6
    // host in brackets and a scheme in capitals are all allowed.
    for (const std::string_view good : {"https://vintaro.example.org", "http://[fd00::1]:8080/", "HTTPS://a.b:443"}) {
        EXPECT_EQ(PublicUrlProblem(good), "") << good;
    }
    // In turn these have no scheme, a wrong scheme, no host, a path, a query, a user and a letter
    // outside ASCII.
    for (const std::string_view bad : {"vintaro.example.org", "ftp://a.b", "https://", "https://a.b/vintaro",
                                       "https://a.b?x", "https://u@a.b", "https://b\u00fccher.example"}) {
        EXPECT_NE(PublicUrlProblem(bad), "") << bad;
    }
}

/// Behind a proxy, the server's own address is one that players cannot reach.
TEST(PublicUrl, WhoTrustsAProxyWithoutOneIsToldThatMailNamesTheInnerAddress) {
    for (const bool named : {false, true}) {
        // Has to exist before the server, whose constructor writes the warning.
        const LogCapture log;
        const TempDir folder;
        // The fixed amount of free disk, 2 to the 40th bytes or 1 TiB, keeps the result
        // independent of the machine. The folder is declared before the server and so is removed
        // after it.
        const LocalServer server({.dataFolder = folder.Path(),
                                  .trustedProxies = {"127.0.0.1"},
                                  .publicUrl = named ? "https://vintaro.example.org" : "",
                                  .freeDisk = [] { return std::uint64_t{1} << 40; },
                                  .disposable = true});
        EXPECT_EQ(log.Contains("without --public-url"), !named);
    }
}

/// Brings up the loopback of a network of this thread's own, where nothing else listens. Only root may make one.
bool OwnLoopbackNetwork() {
    // A new network namespace has a loopback interface, but it is down. The change holds for the
    // calling thread and for threads that it starts later.
    if (unshare(CLONE_NEWNET) != 0) return false;
    const int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // Zeroed, so that copying at most IFNAMSIZ - 1 characters leaves the name terminated.
    ifreq loopback{};
    std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = control >= 0 && ioctl(control, SIOCGIFFLAGS, &loopback) == 0;
    // The flags read before are kept and IFF_UP is added, because the call below replaces them
    // all.
    loopback.ifr_flags = static_cast<short>(loopback.ifr_flags | IFF_UP);
    up = up && ioctl(control, SIOCSIFFLAGS, &loopback) == 0;
    if (control >= 0) close(control);
    return up;
}

/// The whole answer to `request` sent to `address` at `port`.
std::string ExchangeAt(const std::string& address, int port, std::string_view request) {
    const int connection = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in peer{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port))};
    inet_pton(AF_INET, address.c_str(), &peer.sin_addr);
    std::string answer;
    // MSG_NOSIGNAL turns writing to a closed connection into an error instead of a signal that
    // ends the process. If connecting fails or only part is sent, the answer stays empty.
    // Otherwise it is read until the server closes the connection or an error occurs.
    if (connect(connection, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0 &&
        send(connection, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        std::array<char, 16384> buffer{};
        ssize_t count = 0;
        while ((count = read(connection, buffer.data(), buffer.size())) > 0) answer.append(buffer.data(), count);
    }
    close(connection);
    return answer;
}

/// A server that listens on every address has no address of its own to name: the share page and the reset mail name
/// the one that the reader's connection reached, whatever Host it sends. In a network of the test's own, so that no
/// other machine reaches it.
TEST(EveryAddress, TheShareLinkAndTheResetMailNameTheAddressThatTheReaderReached) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may make a network of its own";
    // In a process of its own, so that the tests that follow keep the machine's usual network.
    InChildProcess([] {
        // Must come before the server starts, since a socket belongs to the network in which it
        // was created.
        ASSERT_TRUE(OwnLoopbackNetwork());
        const TempDir folder;
        const LocalServer server({.dataFolder = folder.Path(),
                                  .host = "0.0.0.0",
                                  .freeDisk = [] { return std::uint64_t{1} << 40; },
                                  .disposable = true});
        const auto post = [&](const std::string& address, std::string_view path, std::string_view body) {
            return ExchangeAt(address, server.Port(),
                              fmt::format("POST /api/v1{} HTTP/1.1\r\nHost: evil.example\r\nContent-Type: "
                                          "application/json\r\nContent-Length: {}\r\n\r\n{}",
                                          path, body.size(), body));
        };
        int account = 0;
        for (const std::string address : {"127.0.0.1", "127.0.0.2"}) {
            const std::string reached = fmt::format("http://{}:{}", address, server.Port());
            const std::string page = ExchangeAt(
                address, server.Port(), "GET /vintaro/play/current?g=abc HTTP/1.1\r\nHost: evil.example\r\n\r\n");
            EXPECT_THAT(page, HasSubstr("./run.sh '" + reached + "/vintaro/play/current?g=abc'"));
            EXPECT_THAT(page, Not(HasSubstr("evil")));

            // A new account for each round, p1 and then p2, lets the mail be found by its
            // recipient.
            const std::string email = fmt::format("p{}@example.org", ++account);
            EXPECT_THAT(
                post(address, "/auth/register",
                     fmt::format(R"({{"username":"player{}","email":"{}","password":"12345678"}})", account, email)),
                HasSubstr("201 Created"));
            EXPECT_THAT(post(address, "/auth/forgot-password", fmt::format(R"({{"email":"{}"}})", email)),
                        HasSubstr("200 OK"));
            std::string mail;
            // The folder still holds the mail of the earlier round, and other letters may have
            // gone to the same recipient, so both the address and the link must match.
            for (const auto& file : std::filesystem::directory_iterator(server.OutboxFolder())) {
                const std::string letter = ReadFile(file.path().string());
                if (Contains(letter, "To: " + email) && Contains(letter, "reset-password")) mail = letter;
            }
            EXPECT_THAT(mail, HasSubstr(reached + "/vintaro/reset-password?code="));
        }
    });
}

TEST_F(ServerContent, PagesShowWhatALinkCarriesAsHarmlessText) {
    const std::string share = server.SendText("GET", "/vintaro/play/current?g=abc';<script>").body;
    // The quote becomes %27, as a plain one would end the quoted argument of the command that the
    // reader copies. The angle brackets become character references, so the browser shows them and
    // does not open an element.
    EXPECT_THAT(share, HasSubstr("./run.sh '" + server.Url() + "/vintaro/play/current?g=abc%27;&#60;script&#62;'"));
    // The code decodes to a quote, a closing bracket and a script tag, which would break out of an
    // attribute if it were written into the page unescaped.
    EXPECT_THAT(server.SendText("GET", "/vintaro/reset-password?code=%22%3E%3Cscript%3E").body,
                Not(HasSubstr("<script")));
}

TEST_F(ServerContent, OnlyListedTutorialsAndLanguagesAreServed) {
    // A name in the wrong case, an unknown language, a word that is no language and a path in
    // place of one all get the same answer.
    for (const std::string path : {"start?lang=en", "START?lang=xx", "START?lang=program", "START?lang=../START/en"}) {
        EXPECT_THAT(nobody.Get("/tutorials/" + path), IsRefused(404, "Tutorial not found")) << path;
    }
}

TEST_F(ServerContent, ASecondServerCannotTakeTheSamePort) {
    // A folder of its own leaves the port as the only thing that the two servers would share.
    const TempDir folder;
    EXPECT_THROW(LocalServer({.dataFolder = folder.Path(), .port = server.Port()}), std::runtime_error);
    // The failed attempt must leave the first server answering.
    EXPECT_EQ(server.SendText("GET", "/health").status, 200);
}

}  // namespace
}  // namespace vintaro::test

/*
 * Plays everything around the game: a server with two accounts and their tournaments, a connection
 * that decides the fate of each request, and the texts that get typed, pasted or opened as links.
 * The constructor sets up the server through its own requests and keeps the invite codes,
 * tournament ids and short link that later texts refer to. FateOf also learns from the urls which
 * competition was started, and KnownSolutions asks the server for the solutions of its tasks.
 * Random choices come from a dice of its own, seeded by the constructor's argument.
 */
#include "monkey/outside_world.h"

#include <stdexcept>

#include <fmt/format.h>

#include "base/text.h"
#include "exchange/game_record_io.h"
#include "exchange/game_share_codec.h"
#include "support/library_driver.h"

namespace vintaro::test {
namespace {

constexpr std::string_view kSharePage = "https://example.org/share";
// SoundSharedText pairs a game with its successor, so it draws the first from 1 to 3.
// KnownSolutions covers all four.
constexpr int kChainGames = 4;
constexpr int kMostTasks = 5;
constexpr float kLongestDelaySeconds = 4;

/// Well-formed records that no editor would write.
constexpr std::string_view kOddRecords[] = {
    R"({"t":[],"s":[]})",
    R"({"t":[[400,-600,18]],"s":[[-4,2000,3],[4,3,4]],"sol":[[99,99,1]],"st":[[-7,-7,2]]})",
    R"({"t":[[4,2,3],[4,2,5]],"s":[[4,2,3],[4,2,4]],"sol":[[4,2,9]],"st":[[4,2,1]]})",
    R"({"t":[[4,6,2147483647]],"s":[[4,2,2147483647],[4,3,-2147483648]],"msg":"<b>{0}</b>\n%s"})",
    R"({"t":[[4,6,18]],"s":[[4,2,0],[4,3,0]],"gl":"tet","r":"2","n":"N"})",
    R"({"t":[[4,6,18]],"s":[[4,2,3],[4,3,4]],"gl":"ring"})",
    R"({"t":[[4,6,18]],"s":[[4,2,3],[4,3,4]],"gl":"?","r":"99","n":"?"})",
};

// Appends by length, so a piece with a zero byte inside is kept whole.
std::string Repeat(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

}  // namespace

// The second owner provides invite codes to tournaments that do not belong to kAccount. An answer
// without the expected field makes value() throw, so a broken setup ends here and not in the
// middle of a run.
OutsideWorld::OutsideWorld(uint64_t seed) : dice_(seed) {
    FoundTournaments(std::string(kAccount));
    FoundTournaments("bob");
    const Json target = Json::Object({{"target", "gl=first-steps"}});
    shortLinkId_ = server->Send("POST", "/url-shorts?app=vintaro", target).json["short_id"].AsString().value();
}

void OutsideWorld::FoundTournaments(const std::string& owner) {
    server->CreateAccount(owner);
    const std::string token = server->LogIn(owner, owner + "-laptop").accessToken;
    for (const std::string mode : {"auto", "manual"}) {
        Json draft = Json::Parse(R"({"visibility":"private","prize_collectible_id":9,"gen_task_count":1})");
        draft.Set("name", fmt::format("{}'s {} club", owner, mode));
        draft.Set("prize_name", mode + " cup");
        draft.Set("generation_mode", mode);
        // The dumped id serves as text in the next url and is parsed back to a number below. The
        // invite code is read from the detail, hence the second request.
        const std::string id = server->Send("POST", "/tournaments?app=vintaro", draft, token).json["id"].Dump();
        const ServerAnswer detail = server->Send("GET", "/tournaments/" + id + "?app=vintaro", {}, token);
        inviteCodes_.push_back(detail.json["tournament"]["invite_code"].AsString().value());
        // Codes are kept for both owners, ids only for kAccount, because OwnTournament is opened
        // as the signed-in user's.
        if (owner == kAccount) accountsTournaments_.push_back(ParseInt(id).value());
    }
}

HttpFate OutsideWorld::FateOf(const HttpRequest& request) {
    const std::vector<std::string> parts = Split(request.url, "/?");
    // Parts "12" and "start" in a row set the competition to 12; without a number before it, to 0.
    // The loop begins at 1 because it looks one part back. This happens before the fate is
    // decided, so a start that never reaches the server is remembered too.
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == "start") startedCompetition_ = ParseInt(parts[i - 1]).value_or(0);
    }

    switch (connection_) {
        case Connection::Good:
            return HttpFate::Forward();
        case Connection::Down:
            return HttpFate::Fail();
        case Connection::Stalling:
            return HttpFate::Stall();
        case Connection::Slow:
            return HttpFate::Forward().After(dice_.Between(0, kLongestDelaySeconds));
        case Connection::Erratic:
            return ErraticFate().After(dice_.Unit());
    }
    return HttpFate::Forward();
}

HttpFate OutsideWorld::ErraticFate() {
    // Half of the requests go through, a sixth fail, stall or lose their answer, and a third get
    // an invented answer.
    if (dice_.OneIn(2)) return HttpFate::Forward();
    if (dice_.OneIn(3)) return dice_.Pick({HttpFate::Fail(), HttpFate::LoseAnswer(), HttpFate::Stall()});
    // Status and body are drawn independently, so a 200 can carry "<html>" and a 500 an empty
    // list. Drawn as two arguments of one call, they would have no fixed order.
    const int status = dice_.Pick({200, 200, 204, 400, 401, 403, 404, 409, 422, 429, 500, 503});
    return HttpFate::Answer(status, dice_.Pick({"", "{}", "[]", "null", "<html>", R"({"detail":"No"})",
                                                R"({"items":[{},null,1],"detail":[{}]})"}));
}

void OutsideWorld::ChangeConnection() {
    using enum Connection;
    // Repeated entries are the odds: of twelve, five are good, three slow, two erratic, one down
    // and one stalling. The state holds until it is changed again.
    connection_ = dice_.Pick({Good, Good, Good, Good, Good, Slow, Slow, Slow, Erratic, Erratic, Down, Stalling});
}

// Goes straight to the server, so it works even while the connection is down. A refused login is
// no failure of the run.
void OutsideWorld::LogInElsewhere() const {
    try {
        server->LogIn(kAccount, "another-device");
    } catch (const std::runtime_error&) {
        return;
    }
}

std::string OutsideWorld::FittingText(std::string_view inputPath) {
    // Only the last part of the path is searched for words, so that a parent's name does not
    // decide. The first match wins, and the order matters: a field named "login_password" gets the
    // password.
    const std::string inputName = Split(inputPath, "/").back();
    const auto isFor = [&](std::string_view word) { return ContainsIgnoreCase(inputName, word); };
    if (isFor("password")) return std::string(TestServer::kPassword);
    if (isFor("login")) return std::string(kAccount);
    // The code of the newest message; the outbox must hold at least one.
    if (isFor("verify")) return server->Outbox().back().code;
    if (Contains(inputPath, "TournamentJoinRoot")) return dice_.Pick(inviteCodes_);
    if (isFor("email")) return fmt::format("player{}@example.org", dice_.Range(0, 100));
    // With only thirty names, the same one soon comes up again, so duplicates get tried as well.
    if (isFor("name") || inputName == "Field") return fmt::format("name{}", dice_.Range(0, 30));
    return std::to_string(dice_.Range(1, 13));
}

std::string OutsideWorld::HostileText() {
    // Pieces at the edge of 32 bits and beyond, markup, format and path characters, combining and
    // invisible characters, and bytes that are not valid UTF-8. The last one states its length,
    // since a plain literal would end at the zero byte and lose the b.
    const std::string_view piece = dice_.Pick<std::string_view>({" ",
                                                                 "0",
                                                                 "-",
                                                                 "-1",
                                                                 "7",
                                                                 "2147483647",
                                                                 "-2147483648",
                                                                 "99999999999999999999",
                                                                 "1e9",
                                                                 "1,2;3",
                                                                 "/",
                                                                 "..",
                                                                 "../x",
                                                                 "a/b",
                                                                 "\\",
                                                                 "\"",
                                                                 "'; DROP TABLE users;--",
                                                                 "{0}{",
                                                                 "%s%n",
                                                                 "<b><size=900>",
                                                                 "[a.b]",
                                                                 "Vintaro",
                                                                 "Ünï",
                                                                 "Жук",
                                                                 "😀",
                                                                 "e\u0301",
                                                                 "\u202Eabc",
                                                                 "\u200B",
                                                                 "\t\r\n",
                                                                 "a@b",
                                                                 "#1",
                                                                 "\xFF\xC3",
                                                                 {"a\0b", 3}});
    // One text in eight repeats its piece 2 to 59 times.
    return Repeat(piece, dice_.OneIn(8) ? dice_.Range(2, 60) : 1);
}

std::string OutsideWorld::SharedText() {
    std::string text = SoundSharedText();
    return dice_.OneIn(5) ? Damage(std::move(text)) : text;
}

std::string OutsideWorld::SoundSharedText() {
    // Sound in form only: ids may be unknown, and the records below include the odd ones. A third
    // of the texts are links with parameters, the rest carry games.
    if (dice_.OneIn(3)) {
        const std::string invite = "t=" + dice_.Pick(inviteCodes_);
        return fmt::format("{}?{}", kSharePage,
                           dice_.Pick<std::string>({"gl=first-steps", "gl=unknown", "s=" + shortLinkId_, "s=unknown",
                                                    invite, invite, "gl=first-steps&" + invite}));
    }
    const int first = dice_.Range(1, kChainGames);
    Game solved = ChainGame(first);
    // The same game with its solution, so that both kinds of record are shared.
    solved.sol = ChainSolution(first);
    const std::string record =
        dice_.Pick<std::string>({ChainGame(first).ToJson(), solved.ToJson(), std::string(dice_.Pick(kOddRecords)),
                                 GameRecordIo::SerializeList(ChainList({first, first + 1}), {})});
    // A quarter of the records stay bare, as if copied without a link.
    return dice_.OneIn(4) ? record : GameShareCodec::BuildShareUrl(kSharePage, record);
}

std::string OutsideWorld::Damage(std::string text) {
    // Needs a text that is not empty. The position is at most the last byte, so there is always
    // one to replace; cutting at 0 leaves nothing.
    const auto at = static_cast<size_t>(dice_.Range(0, static_cast<int>(text.size())));
    return dice_.OneIn(2) ? text.substr(0, at) : text.replace(at, 1, HostileText());
}

// Candidates only: they are not checked against the task, which is why Solve tests each one.
std::vector<CellList> OutsideWorld::KnownSolutions(const Game& task) const {
    std::vector<CellList> solutions;
    for (int first = 1; first <= kChainGames; ++first) solutions.push_back(ChainSolution(first));
    try {
        // If a competition has three tasks, the fourth question throws and seven candidates are
        // returned, four from the chain games and three from the server. The server is asked
        // directly, whatever the state of the connection.
        for (int seq = 1; seq <= kMostTasks; ++seq) {
            const Json rows = server->SolutionOf(startedCompetition_, seq);
            solutions.push_back(Game::ParseTriplesList(rows, task.Representation()));
        }
    } catch (const std::exception&) {
        // The competition has no further task.
        return solutions;
    }
    return solutions;
}

}  // namespace vintaro::test

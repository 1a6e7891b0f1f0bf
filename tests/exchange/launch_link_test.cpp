/*
 * Checks how the text given to the program at its start becomes at most one share target and,
 * separately, an invite code. Parse takes a link, a bare query or a game's own JSON;
 * ParseResolvedTarget reads what a short link led to. An empty target means that there is nothing
 * to open, while a record with places off the board has a target of its own, so the two can be
 * told apart.
 */
#include "exchange/launch_link.h"

#include <gtest/gtest.h>

#include "exchange/game_share_codec.h"
#include "exchange/invite_link.h"

namespace vintaro::test {
namespace {

const std::string kTask = R"({"t":[[4,6,18]],"s":[[4,2,3],[4,3,4]]})";

std::string GParam(const std::string& json) {
    return "g=" + GameShareCodec::EncodeJsonToGParam(json);
}

TEST(LaunchLink, HoldsOneShareTargetByPrecedence) {
    const Game game = Game::FromJson(kTask);
    // A short link id wins over a hosted list, and that over an encoded record. An empty s gives
    // way to short. One empty game spoils a whole list, but a game off the board is reported first
    // even when the list also holds an empty one. Parameter names are case-sensitive.
    const std::pair<std::string, ShareTarget> queryAndTarget[] = {
        {GParam(kTask) + "&gl=list&s=a%2Fb", ShortLinkId{"a/b"}},
        {"s=&short=abc", ShortLinkId{"abc"}},
        {"s=abc#top", ShortLinkId{"abc#top"}},
        {GParam(kTask) + "&gl=list", HostedListId{"list"}},
        {GParam(kTask), game},
        {GParam(R"({"games":[)" + kTask + "]}"), GameList{.games = {game}}},
        {GParam(R"({"games":[{"t":[],"s":[]},)" + kTask + "]}"), {}},
        {GParam(R"({"t":[[4,11,18]],"s":[[4,2,3]]})"), OffBoardRecord{}},
        {GParam(R"({"games":[{"t":[],"s":[]},)" + kTask + R"(,{"t":[[4,6]],"s":[[4,2,3]],"gl":"tet"},)" +
                R"({"t":[],"s":[[10,0,1]]}]})"),
         OffBoardRecord{}},
        {GParam(R"({"t":[],"s":[]})"), {}},
        {GParam("{"), {}},
        {"S=abc", {}},
    };
    for (const auto& [query, target] : queryAndTarget) {
        EXPECT_EQ(LaunchLink::Parse("https://x/play?" + query).target, target) << query;
    }
}

// What a share in the classic format puts on the clipboard, given to the program as its link.
TEST(LaunchLink, AGamesTextOpensAsItWouldWhenPasted) {
    const Game game = Game::FromJson(kTask);
    // The message looks like a query with an id and a code, and neither may be picked out of a
    // game's text.
    const std::string withQueryInMessage = R"({"m":"see ?s=abc&t=CODE","t":[[4,6,18]],"s":[[4,2,3],[4,3,4]]})";
    const std::pair<std::string, ShareTarget> textAndTarget[] = {
        {" \n" + kTask, game},
        {R"({"games":[)" + kTask + "]}", GameList{.games = {game}}},
        {withQueryInMessage, Game::FromJson(withQueryInMessage)},
        {R"({"t":[],"s":[]})", {}},
        {"{", {}},
    };
    for (const auto& [text, target] : textAndTarget) {
        const LaunchLink link = LaunchLink::Parse(text);
        EXPECT_EQ(link.target, target) << text;
        EXPECT_EQ(link.inviteCode, std::nullopt) << text;
        EXPECT_EQ(LaunchLink::LoggedPart(text), "a game's text");
    }
    // The query is cut off before logging, so neither ids nor encoded games end up in the log.
    EXPECT_EQ(LaunchLink::LoggedPart("https://x/play?s=abc"), "https://x/play");
}

// The server is never asked for a blank id, so one would be retried for ever.
TEST(LaunchLink, ABlankIdCountsAsAbsent) {
    EXPECT_EQ(LaunchLink::Parse("https://x/?s=%20").target, ShareTarget{});
    EXPECT_EQ(LaunchLink::Parse("https://x/?gl=%20").target, ShareTarget{});
    // Blank ids are passed over one by one, so the record after them is still found.
    EXPECT_EQ(LaunchLink::Parse("https://x/?s=%09&gl=%20&" + GParam(kTask)).target, ShareTarget(Game::FromJson(kTask)));
    EXPECT_EQ(LaunchLink::ParseResolvedTarget("gl=%20"), ShareTarget{});
}

TEST(LaunchLink, AShortLinkResolvesToARecordOrAHostedList) {
    EXPECT_EQ(LaunchLink::ParseResolvedTarget(" ?gl=a%20b "), ShareTarget(HostedListId{"a b"}));
    EXPECT_EQ(LaunchLink::ParseResolvedTarget(GParam(kTask)), ShareTarget(Game::FromJson(kTask)));
    // A resolved link may not name another short link, which rules out a chain or a circle of
    // them.
    EXPECT_EQ(LaunchLink::ParseResolvedTarget("s=again"), ShareTarget{});
}

TEST(InviteLink, TheFirstCodeIsReadAndNormalized) {
    // Dashes and spaces are removed and case is kept, so ab-12 becomes ab12. The fragment is cut
    // off here, although an s value keeps it. If the first t is empty a later one does not replace
    // it, and a code without its parameter name is not recognised.
    const std::pair<std::string, std::optional<std::string>> textAndCode[] = {
        {"https://x/?x=1&t=ab-12#t=other", "ab12"},
        {"t=%C3%84+b", "Äb"},
        {"https://x/?t=AB&" + GParam(kTask), "AB"},
        {"AB12", {}},
        {"?t=&t=AB", {}},
        {"?T=AB", {}},
        {"?t=--", {}},
    };
    for (const auto& [text, code] : textAndCode) EXPECT_EQ(LaunchLink::Parse(text).inviteCode, code) << text;

    EXPECT_EQ(TournamentFormat::BuildInviteUrl("https://x/", "Ä1"), "https://x/?t=%C3%841");
    // An address that already has a query is extended with & instead of a second question mark.
    EXPECT_EQ(TournamentFormat::BuildInviteUrl("https://x/?a=1", "B"), "https://x/?a=1&t=B");
}

}  // namespace
}  // namespace vintaro::test

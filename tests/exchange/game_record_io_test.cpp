/*
 * Pins down the text forms in which games and lists are exchanged: plain JSON, links with an
 * encoded parameter, and the bare token. Round trips show that nothing allowed by the save kind is
 * lost, and literal texts fix the exact output, since other programs and stored ids depend on it.
 * Further tests cover what the reader takes, which message each refusal gives and the limits on
 * values, list lengths and decompressed size. A changed literal here means that texts already
 * shared may be read differently.
 */
#include "exchange/game_record_io.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "base/bytes.h"
#include "exchange/game_payload.h"
#include "exchange/game_share_codec.h"
#include "exchange/qr/qr_share_url_builder.h"
#include "localization/hex_localization.h"
#include "support/log_capture.h"

namespace vintaro::test {
namespace {

constexpr std::string_view kTask = R"({"t":[[4,6,18]],"s":[[4,2,3],[4,3,4]]})";
// Default options stand for plain JSON, so a game is written without any link around it.
const ShareOptions kAsJson;
const ShareOptions kAsLink{GameShareFormat::Base64Url, "https://example.org/play"};

std::string ArrayOfTasks(int count) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) text += fmt::format("{}{}", i == 0 ? "" : ",", kTask);
    return text + "]";
}

// Between them the games cover the three kinds, negative numbers, values written as hexadecimal
// strings, both tm settings and number sets. The first message has umlauts, quotes, markup and an
// emoji, which have to survive escaping and encoding.
std::vector<Game> GamesOfEveryKind() {
    std::vector<Game> games;
    for (const char* text : {
             R"({"t":[[4,6,-18]],"s":[[4,2,3]],"sol":[[4,4,7]],"st":[[1,1,2]],"gl":"hex","msg":"Grüße \"<b>\" 🎲"})",
             R"({"t":[[2,2,"ff"]],"s":[[0,0,"7f"]],"sol":[[1,1,"80"]],"st":[[1,1,"0a"]],"r":"16C2","gl":"tet"})",
             R"({"t":[[11],[3]],"s":[[0,0,5]],"sol":[[1,1,4]],"st":[[2,2,0]],"n":"Z12","tm":2,"gl":"ring"})",
             R"({"t":[[3,3]],"s":[[0,0,2134]],"sol":[[3,3,4321]],"st":[[2,2,1234]],"n":"P4","tm":1,"gl":"hex"})",
         }) {
        games.push_back(Game::FromJson(text));
    }
    return games;
}

TEST(GameRecordIo, GamesSurviveEachFormAndKeepWhatTheirKindAllows) {
    for (const Game& game : GamesOfEveryKind()) {
        for (const GameSaveKind kind : {GameSaveKind::TaskOnly, GameSaveKind::WithSolution, GameSaveKind::WithState}) {
            Game expected = game;
            // The save kind decides what may come back, so the expectation is reduced by the same
            // rule instead of being the full game.
            expected.ApplyLoadSaveKind(kind);
            for (const ShareOptions& share : {kAsJson, kAsLink}) {
                // The state is passed for every kind, so leaving it out of a task-only text is up
                // to Serialize.
                const std::string text = GameRecordIo::Serialize(game, kind, game.st, std::nullopt, share);
                EXPECT_EQ(*GameRecordIo::TryDeserialize(text), expected) << text;
            }
        }
    }
}

TEST(GameRecordIo, ListsSurviveEachForm) {
    GameList list{.games = GamesOfEveryKind(), .msg = "Four of a kind"};
    // A list keeps the gv of its games, whereas the single-game payload in the next test drops it.
    list.games[0].gv = 6;
    for (const ShareOptions& share : {kAsJson, kAsLink}) {
        EXPECT_EQ(*GameRecordIo::TryDeserializeList(GameRecordIo::SerializeList(list, share)), list);
    }
}

TEST(GameRecordIo, WritesTheExactTextsThatOtherCopiesRead) {
    const Game game =
        Game::FromJson(R"({"t":[[1,2,10]],"s":[[0,0,3]],"sol":[[1,2,10]],"r":"16","n":"N","tm":1,"gv":4})");
    const auto payload = GamePayload::FromGame(game, GameSaveKind::WithSolution, std::nullopt, " hi ");
    // With r 16 the values are written as strings in base 16, so 10 becomes "a". The message is
    // trimmed, and the gv given above does not appear.
    EXPECT_EQ(payload.ToJson(), R"({"schema":"vintaro.game","v":1,"t":[[1,2,"a"]],"s":[[0,0,"3"]],"sol":[[1,2,"a"]],)"
                                R"("r":"16","n":"N","tm":1,"gl":"hex","msg":"hi"})");
    // The compact form has no schema or version and puts the solution beside the game, not inside
    // it.
    EXPECT_EQ(payload.ToCompactUrlJson(), R"({"msg":"hi","game":{"t":[[1,2,"a"]],"s":[[0,0,"3"]],"r":"16","n":"N",)"
                                          R"("tm":1,"gl":"hex"},"sol":[[1,2,"a"]]})");
    // Without the solution, the target of this tm 1 game goes out as its place [1,2] alone. An
    // absent state is written as an empty list, and an empty message is left out.
    EXPECT_EQ(GamePayload::FromGame(game, GameSaveKind::WithState, std::nullopt, "").ToCompactUrlJson(),
              R"({"game":{"t":[[1,2]],"s":[[0,0,"3"]],"r":"16","n":"N","tm":1,"gl":"hex"},"st":[]})");

    const auto list =
        GameList::TryParse(R"({"games":[{"t":[],"s":[]}],"msg":" m ","v":"2","schema":"circane.gamelist"})");
    // The schema name that was read is kept, the version "2" becomes a number, and a game without
    // a kind is written as hex.
    EXPECT_EQ(list->ToJson(), R"({"schema":"circane.gamelist","v":2,"msg":"m","games":[{"t":[],"s":[],"gl":"hex"}]})");
    EXPECT_EQ(list->ToCompactUrlJson(), R"({"msg":"m","games":[{"t":[],"s":[],"gl":"hex"}]})");
}

TEST(GameRecordIo, ReadsOlderAndPerKindSchemas) {
    // The schema's name also supplies the kind: circane gives ring and quarnel gives tet. In a
    // payload schema the nested game wins over outer fields, while in a game schema the outer
    // fields win and the nested game serves only when they are absent. The last text shows that an
    // empty games list does not make it a list and that the inner message is not taken over.
    const std::pair<std::string, std::string> textAndGame[] = {
        {R"({"schema":"vintaro.payload","msg":"m","game":{"t":[[0,0,3]],"s":[]},"solution":{"sol":[[0,0,3]]}})",
         R"({"t":[[0,0,3]],"s":[],"sol":[[0,0,3]],"msg":"m"})"},
        {R"({"schema":"circane.payload","t":[[9]],"s":[],"game":{"t":[[0,0,3]],"s":[]},"state":{"st":null}})",
         R"({"t":[[0,0,3]],"s":[],"st":[],"gl":"ring"})"},
        {R"({"schema":"quarnel.game","t":[],"s":[],"game":{"t":[[9]],"s":[]}})", R"({"t":[],"s":[],"gl":"tet"})"},
        {R"({"schema":"sevrin.game","game":{"t":[],"s":[],"r":"16"},"st":[[1,1,"ff"]]})",
         R"({"t":[],"s":[],"r":"16","st":[[1,1,255]]})"},
        {R"({"msg":"","game":{"t":[],"s":[],"msg":"inner"},"games":[]})", R"({"t":[],"s":[]})"},
    };
    for (const auto& [text, game] : textAndGame) {
        EXPECT_EQ(*GameRecordIo::TryDeserialize(text), Game::FromJson(game)) << text;
    }
}

TEST(GameRecordIo, TakesALinkItsParameterOrTheBareToken) {
    const std::string token = GameShareCodec::EncodeJsonToGParam(kTask);
    // White space around the text and an encoded padding sign after the token are tolerated, and
    // of two g parameters the first counts.
    for (const std::string& text : {token, " g=" + token + "%3D\n", "http://x/?s=abc&g=" + token + "&g=other",
                                    QrShareUrlBuilder::EnsurePlayableUrl("https://x/", kTask)}) {
        EXPECT_EQ(*GameRecordIo::TryDeserialize(text), Game::FromJson(kTask)) << text;
    }
}

TEST(GameRecordIo, EachErrorGivesItsMessage) {
    const LogCapture log;
    const std::string token = GameShareCodec::EncodeJsonToGParam(kTask);
    // A bare token with a plain "=" and a g value followed by a fragment are refused, and so is a
    // token that holds an array, although the same array as plain text is read as a list. The
    // 100,000 open brackets must end in an error and not exhaust the stack. The list of 31 is one
    // over the limit.
    const std::pair<std::string, std::string> textAndKey[] = {
        {" \n", "clipboard.empty"},
        {"hello there", "clipboard.no_sevrin"},
        {"https://x/?s=abc", "clipboard.no_sevrin"},
        {token + "=", "clipboard.no_sevrin"},
        {"https://x/?g=" + token + "#top", "clipboard.no_sevrin"},
        {GameShareCodec::EncodeJsonToGParam(ArrayOfTasks(1)), "clipboard.no_sevrin"},
        {"{", "clipboard.invalid_json"},
        {R"({"t":)" + std::string(100'000, '['), "clipboard.invalid_json"},
        {R"({"t":[]})", "clipboard.not_valid"},
        {R"({"schema":"vintaro.game"})", "clipboard.not_valid"},
        {R"({"game":{"t":[],"s":[]},"sol":5})", "clipboard.not_valid"},
        {"[1,2]", "clipboard.not_valid"},
        {R"({"schema":"vintaro.gamelist"})", "clipboard.not_valid"},
        {"[]", "gamelist.empty"},
        {ArrayOfTasks(31), "gamelist.too_many"},
    };
    for (const auto& [text, key] : textAndKey) {
        EXPECT_EQ(GameRecordIo::TryDeserializeRecord(text).Error(), HexLocalization::Get(key)) << text.substr(0, 80);
    }
    // Counted before the direct TryParse calls below, which could add lines of their own. A new
    // text above may change the number.
    EXPECT_EQ(log.Count("GameList.TryParse: "), 2);

    EXPECT_EQ(GameRecordIo::TryDeserialize(ArrayOfTasks(30)).Error(),
              HexLocalization::Get("gamelist.not_a_single_game"));
    EXPECT_EQ(GameRecordIo::TryDeserializeList(kTask).Error(), HexLocalization::Get("gamelist.not_a_list"));
    // The number 42 is valid JSON, but as neither object nor array it gets the same message as
    // broken text.
    EXPECT_EQ(GameList::TryParse("42").Error(), HexLocalization::Get("clipboard.invalid_json"));
    EXPECT_EQ(GameList::TryParse(R"({"game":{},"games":[]})").Error(), HexLocalization::Get("clipboard.no_sevrin"));
}

TEST(GameRecordIo, RefusesValuesThatCouldNeverBeShown) {
    const LogCapture log;
    for (const std::string members : {
             R"("t":[[0,0,999]],"s":[],"r":"16C2")",
             R"("t":[],"s":[[0,0,1000000]])",
             R"("t":[[99]],"s":[],"n":"Z12")",
             R"("t":[],"s":[],"sol":[[0,0,-1]],"n":"P3")",
             R"("t":[],"s":[],"st":[[0,0,64]],"r":"2")",
         }) {
        // Each set of members is tried alone, in an array and under a schema, because the check
        // must not depend on the way a game arrives.
        for (const std::string& text :
             {"{" + members + "}", "[{" + members + "}]", R"({"schema":"vintaro.game",)" + members + "}"}) {
            EXPECT_EQ(GameRecordIo::TryDeserializeRecord(text).Error(), HexLocalization::Get("clipboard.not_valid"))
                << text;
        }
    }
    // The state beside a nested game is held to the same rule as one inside it.
    EXPECT_FALSE(GameRecordIo::TryDeserialize(R"({"game":{"t":[],"s":[]},"st":[[0,0,1000000]]})"));
}

TEST(GameRecordIo, RefusesListsThatWouldStallThePlacingOfTheGame) {
    // The limit is 1000 entries and applies to each list by itself: 1000 targets together with
    // 1000 state cells still pass, while 1001 of either fail.
    const auto reads = [](size_t targets, size_t stateCells) {
        const Game game{.t = TargetList(targets, {.value = 7}), .st = CellList(stateCells, {4, 4, 7})};
        return static_cast<bool>(GameRecordIo::TryDeserialize(game.ToJson()));
    };
    EXPECT_TRUE(reads(1000, 1000));
    EXPECT_FALSE(reads(1001, 1));
    EXPECT_FALSE(reads(1, 1001));
}

TEST(GameShareCodec, CompressesOnlyLongTexts) {
    const auto encodedBytes = [](size_t length) {
        return GameShareCodec::Base64UrlDecode(GameShareCodec::EncodeJsonToGParam(std::string(length, '~'))).value();
    };
    EXPECT_EQ(encodedBytes(256), std::string(256, '~'));
    // From 257 bytes on the text is compressed, and 1F 8B are the two bytes with which gzip data
    // begins.
    EXPECT_TRUE(encodedBytes(257).starts_with("\x1F\x8B"));
    // These seven bytes would be "fn5+Pz8/eA==" in ordinary Base64. The form used in links has -
    // and _ in place of + and /, and no padding.
    EXPECT_EQ(GameShareCodec::EncodeJsonToGParam("~~~???x"), "fn5-Pz8_eA");
}

TEST(GameShareCodec, StopsDecompressingAtFourMebibytes) {
    const auto decode = [](size_t length) {
        // The brace counts towards the length, so the text is exactly as long as asked. It is no
        // valid JSON, which shows that decoding does not parse what it unpacks.
        return GameShareCodec::TryDecodeToJson(GameShareCodec::EncodeJsonToGParam("{" + std::string(length - 1, '0')));
    };
    EXPECT_TRUE(decode(4 << 20));
    // Repeated zeros shrink to a short token, so the limit has to be applied to the output while
    // unpacking; the length of the input says little.
    EXPECT_EQ(decode((4 << 20) + 1).Error(), "Bad gzip data");
}

TEST(GameId, IsTheDigestOfTheCanonicalTaskText) {
    // The digest covers the exact bytes, spaces included: one after each comma inside an array,
    // none between members. Any other spacing would give every game a new id.
    const auto idOf = [](std::string_view text) { return "sha256:" + GameShareCodec::Base64UrlEncode(Sha256(text)); };
    // Solution, state, message and gv do not enter the id, so the same task has one id whatever
    // its progress. Hex is left out as the default kind, and the cells keep their order.
    EXPECT_EQ(GamePayload::ComputeGameId(Game::FromJson(
                  R"({"t":[[2,0,-2]],"s":[[4,2,1],[3,2,-1]],"gl":"hex","sol":[[1,1,1]],"st":[],"msg":"m","gv":3})")),
              idOf(R"({"t":[[2, 0, -2]],"s":[[4, 2, 1], [3, 2, -1]]})"));
    // For another kind both tm and gl are part of the text, and the values are written in the
    // game's own base.
    EXPECT_EQ(GamePayload::ComputeGameId(Game::FromJson(R"({"t":[[10]],"s":[[4,2,1]],"r":"16","n":"N","gl":"tet"})")),
              idOf(R"({"t":[["a"]],"s":[[4, 2, "1"]],"r":"16","n":"N","tm":2,"gl":"tet"})"));
}

}  // namespace
}  // namespace vintaro::test

/*
 * Pins down the game format and the rules around it: the exact JSON written, the error for each
 * kind of bad input, what each save kind keeps, and how messages, kinds, typed values and points
 * are worked out. Most tests pair an input with its exact result, so a change of member order,
 * spacing or wording shows here.
 */
#include "board/rules/game.h"

#include <gmock/gmock.h>

#include "board/rules/creator_targeting.h"
#include "board/rules/score_award.h"

namespace vintaro {
namespace {

using enum GameLogicKind;
using testing::ElementsAre;

TEST(GameJson, WritesTheExactText) {
    // The output has a fixed member order and normal forms. Unknown members, a blank message and
    // extra cell entries are dropped, a cell value of -4.9 is cut to -4, and a 16C2 value is
    // padded from 7 to "07". Where "tm" is absent, the third case with a solution gets 1 and the
    // fourth with a state gets 2.
    const struct {
        const char *read, *written;
    } cases[]{
        {R"({"s":[],"t":[],"gl":"","msg":"  ","tm":7,"other":1})", R"({"t":[],"s":[],"gl":"hex"})"},
        {R"({"t":[[2,3,7],[5]],"s":[["0",0," +3",9],[1,0,-4.9]]})",
         R"({"t":[[2, 3, 7], [5]],"s":[[0, 0, 3], [1, 0, -4]],"gl":"hex"})"},
        {R"({"t":[[1,2]],"s":[[0,1,"ff"],[0,2,7]],"r":"16c2","sol":[],"gl":"QUARNEL"})",
         R"({"t":[[1, 2]],"s":[[0, 1, "ff"], [0, 2, "07"]],"sol":[],"r":"16C2","tm":1,"gl":"tet"})"},
        {R"({"msg":" a\"b ","gv":"4","n":"z_12","st":[[1,1,11]],"t":[[3]],"s":[]})",
         R"({"t":[[3]],"s":[],"st":[[1, 1, 11]],"n":"Z12","tm":2,"gl":"hex","gv":4,"msg":"a\"b"})"},
        {R"({"t":[[1,2,99999999]],"s":[],"tm":"Pos"})", R"({"t":[[1, 2, 99999999]],"s":[],"tm":1,"gl":"hex"})"},
    };
    for (const auto& [read, written] : cases) EXPECT_EQ(Game::FromJson(read).ToJson(), written);
}

TEST(GameJson, RefusesWhatIsNoGame) {
    // The order of checks shows in the shortened inputs: a bad "r", "n" or "gl" is reported
    // although "t" is missing too, and a bad "t" although "s" is missing.
    const struct {
        const char *text, *error;
    } cases[]{
        {"[]", "String [] cannot be parsed to the game"},
        {R"({"s":[]})", R"(There is no key "t" (=target))"},
        {R"({"t":[],"s":null})", R"(There is no key "s" (=source))"},
        {R"({"r":"16c3"})", "Unknown number representation r=16c3"},
        {R"({"n":"Z17"})", "Unknown allowed numbers n=Z17"},
        {R"({"gl":"square"})", "Unknown game logic gl=square"},
        {R"({"t":3})", "Expected an array of cells."},
        {R"({"t":[[]]})", "Expected an array of at least [x, y] or [v]."},
        {R"({"t":[],"s":[[1]]})", "Expected an array of at least [x, y] or [v]."},
        {R"({"t":[],"s":[[0,0]]})", "Expected an array of [x, y, v]."},
        {R"({"t":[[0,0,null]]})", "Missing cell value."},
        {R"({"t":[[0.5,0]]})", "'0.5' is not a 32-bit integer."},
        {R"({"t":[["1ff"]],"r":"16C2"})", "Cannot parse cell value '1ff' for representation 16C2"},
        {R"({"t":[[1e300]]})", "Cannot parse cell value"},
    };
    for (const auto& [text, error] : cases) {
        // Only the start of the message is compared, so details may follow it.
        EXPECT_THAT([&] { Game::FromJson(text); }, testing::ThrowsMessage<GameFormatError>(testing::StartsWith(error)));
    }
}

TEST(Game, EachSaveKindKeepsItsShare) {
    const Game full = Game::FromJson(R"({"t":[[1,2,9]],"s":[],"sol":[[1,2,9]],"st":[[0,0,1]],"tm":1})");
    // The game is taken by value, so each kind is applied to a fresh copy of the full one.
    const auto saved = [](Game game, GameSaveKind kind) {
        game.ApplyLoadSaveKind(kind);
        return game.ToJson();
    };
    // Without the solution, the target cell also loses its value 9 and keeps just its place.
    EXPECT_EQ(saved(full, GameSaveKind::TaskOnly), R"({"t":[[1, 2]],"s":[],"tm":1,"gl":"hex"})");
    EXPECT_EQ(saved(full, GameSaveKind::WithState), R"({"t":[[1, 2]],"s":[],"st":[[0, 0, 1]],"tm":1,"gl":"hex"})");
    EXPECT_EQ(saved(full, GameSaveKind::WithSolution),
              R"({"t":[[1, 2, 9]],"s":[],"sol":[[1, 2, 9]],"tm":1,"gl":"hex"})");

    Game draft = full;
    // With no target left, TaskOnly keeps the state it would otherwise remove.
    draft.t.clear();
    draft.ApplyLoadSaveKind(GameSaveKind::TaskOnly);
    EXPECT_EQ(draft.st, full.st);
}

TEST(GameMessage, IsCutBetweenCharacters) {
    const std::string start(254, 'a');
    // The leading space is trimmed before counting. Then 254 letters and "ä" make 255 UTF-16
    // units, and the "b" no longer fits.
    EXPECT_EQ(GameMessage::Clamp(" " + start + "äb"), start + "ä");
    // The emoji needs two units, which would make 256, so it is left out whole and not cut in
    // half.
    EXPECT_EQ(GameMessage::Clamp(start + "😀"), start);
}

TEST(GameKinds, AreFoundByNameSchemaAndMask) {
    EXPECT_EQ(GameLogicKindInfo::TryParse(" CIRCANE "), Ring);
    // Mask 5 allows Hex and Ring: the step passes over Tet and wraps from Ring back to Hex. Mask 2
    // allows Tet, which is then its own successor.
    EXPECT_EQ(GameLogicKindInfo::Next(5, Hex), Ring);
    EXPECT_EQ(GameLogicKindInfo::Next(5, Ring), Hex);
    EXPECT_EQ(GameLogicKindInfo::Next(2, Tet), Tet);
    EXPECT_EQ(GameLogicKindInfo::Next(8, std::nullopt), Hex);
    EXPECT_EQ(GameLogicKindInfo::ChoiceFieldKey(Ring, false, true), "TETCREATOR_BASE16");

    Game game;
    game.ApplySchemaFallback("quarnel.game");
    // The second fallback changes nothing, since the first has already set the kind.
    game.ApplySchemaFallback("circane.game");
    EXPECT_EQ(game.LogicKind(), Tet);
}

TEST(CreatorTargeting, ReadsValuesInTheNumbersOfTheGame) {
    const auto parse = [](std::string_view text, std::string_view set, std::string_view representation = "10") {
        return CreatorTargeting::ParseCommaSeparatedValues(text, NumberSystem::FromCodes(Hex, set, representation));
    };
    // A minus directly before digits is a sign even without a comma, so "5-3" gives 5 and -3.
    // Letters, a lone minus and the seven-digit number are skipped.
    EXPECT_THAT(parse("1, 2,3 -4 a--7 5-3 1234567 -", "Z"), ElementsAre(1, 2, 3, -4, -7, 5, -3));
    // In 16C2, ff and -1 are the same value, and it appears once in the result.
    EXPECT_THAT(parse("ff,-1,7", "Z", "16C2"), ElementsAre(-1, 7));
    EXPECT_THAT(parse("b,3,c", "Z12"), ElementsAre(11, 3));
    EXPECT_THAT(parse("19,-2,6,7", "Z7"), ElementsAre(6));
    // Each digit has its own set: b from Z12 and 1 from Z3 make 0xB1, while 3 is outside Z3 and is
    // dropped.
    EXPECT_THAT(parse("b1,02,3", "Z12+Z3"), ElementsAre(0xB1, 2));
    EXPECT_EQ(
        CreatorTargeting::FormatCommaSeparatedValues(Game::FromJson(R"({"t":[[11],[1,1],[3]],"s":[],"n":"Z12"})")),
        "b,3");
}

TEST(ScoreAward, RewardsBeatingTheBestKnownComplexity) {
    // 10 points plus the 3 by which 7 beats 10. The next line shows that a worse 12 costs nothing.
    EXPECT_EQ(ScoreAward::ComputePoints(10, 7, true, true), 13);
    EXPECT_EQ(ScoreAward::ComputePoints(10, 12, true, true), 10);
    // With the last flag off, only the improvement of 3 counts; the line below shows that it gives
    // at least 1.
    EXPECT_EQ(ScoreAward::ComputePoints(10, 7, true, false), 3);
    EXPECT_EQ(ScoreAward::ComputePoints(2, 2, true, false), 1);
    EXPECT_EQ(ScoreAward::ComputePoints(10, 7, false, true), 1);
}

}  // namespace
}  // namespace vintaro

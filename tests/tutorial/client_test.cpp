/*
 * Follows a tutorial program from the server's answer to the parsed command list, with a scripted
 * HTTP stub for the failures and a TestServer for the lesson that is delivered. The lesson tests
 * load START in each language of kLanguageCodes and walk its commands in order, carrying a board
 * or a page of text that certain opcodes reset. The swipe detector and the rich text helper are
 * tested on plain values, with neither runtime nor server.
 */
#include <gtest/gtest.h>

#include "base/language.h"
#include "base/text.h"
#include "board/rules/game_kind.h"
#include "server/halden_api_config.h"
#include "support/test_platform.h"
#include "support/test_server.h"
#include "tutorial/screen/tutorial_rich_text.h"
#include "tutorial/tutorial_client.h"
#include "tutorial/tutorial_swipe_detector.h"

namespace vintaro::test {
namespace {

// The body may be a bare command array, an object with content and dictionary, or an object whose
// content is itself JSON in a string. Only text entries of the dictionary are filled in: x becomes
// y, while n, which holds the number 1, leaves ${n} standing.
TEST(TutorialClient, ReadsEveryFormOfAnswer) {
    const LogCapture log;
    const std::pair<const char*, const char*> cases[] = {
        {R"([["WRITXT","bare"]])", "bare"},
        {R"({"content":[["WRITXT","a\tb ${x}${n}"]],"dictionary":{"x":"y","n":1}})", "a\tb y${n}"},
        {R"({"content":"[[\"WRITXT\",\"${x}\"]]","dictionary":{"x":"y"}})", "y"},
    };
    for (const auto& [body, text] : cases) {
        const TutorialProgram program = TutorialClient::TryParseApiResponse(body, "Intro", "de").Program.value();
        EXPECT_EQ(program.Commands.at(0).TextArg, text);
        EXPECT_EQ(program.Name + program.Lang, "Introde");
    }
    // An object without content is readable JSON but no program, so it yields an error text. A
    // body that is not JSON at all yields no program either.
    EXPECT_EQ(TutorialClient::TryParseApiResponse("{}", "", "").ErrorDetail,
              "Tutorial JSON must be a flat array of commands.");
    EXPECT_FALSE(TutorialClient::TryParseApiResponse("<html>", "", "").Program);
}

// The name and the language are trimmed and the language is put in lower case. The 404 for de
// leads to one more request, for en; when that fails too, its error is the one reported.
TEST(TutorialClient, FallsBackToEnglishOnce) {
    TestRuntime runtime;
    TestHttp& http = runtime.platform.http;
    http.script = [](const HttpRequest& request) {
        return Contains(request.url, "lang=en") ? HttpFate::Fail() : HttpFate::Answer(404, R"({"detail":"gone"})");
    };
    EXPECT_EQ(runtime.Await(TutorialClient::Load(" In/tro ", " DE ")).ErrorDetail, "no response");
    ASSERT_EQ(http.requests.size(), 2);
    // The slash inside the name is escaped, so that it stays one segment of the path.
    EXPECT_TRUE(http.requests[0].url.ends_with("/tutorials/In%2Ftro?lang=de&api_version=3&app=vintaro"));

    // An empty name stands for START. English has nothing to fall back to, so its failure causes
    // no second request.
    runtime.Await(TutorialClient::Load("", "EN"));
    EXPECT_EQ(http.CountRequests("/tutorials/START?"), 1);
}

// Goes down into both branches of a command, as a placeholder left there shows only when that
// branch runs.
void ExpectNoPlaceholder(const std::vector<TutorialCommand>& commands) {
    for (const TutorialCommand& command : commands) {
        EXPECT_FALSE(Contains(command.TextArg, "${") || Contains(command.TextArg, "{{")) << command.TextArg;
        ExpectNoPlaceholder(command.ThenCommands);
        ExpectNoPlaceholder(command.ElseCommands);
    }
}

/// The next cell up, up-right or up-left; odd columns stand half a cell higher.
CellIndex Above(CellIndex cell, int sideways) {
    // From (2,3) up-right is (3,3), since column 3 already stands half a cell higher; from (3,3)
    // it is (4,4).
    return {cell.x + sideways, sideways == 0 || (cell.x & 1) != 0 ? cell.y + 1 : cell.y};
}

/// Checks every complete line on the board, and counts those that run through `cell`.
int CheckedLinesThrough(CellIndex cell, const std::map<CellIndex, int>& board) {
    // Each line is looked at from its lowest cell and only upwards, so none is counted twice. The
    // two lower cells must add up to the top one, as 2 and 3 below 5.
    int through = 0;
    for (const auto& [first, value] : board) {
        for (const int sideways : {-1, 0, 1}) {
            const CellIndex second = Above(first, sideways);
            const CellIndex third = Above(second, sideways);
            if (!board.contains(second) || !board.contains(third)) continue;
            EXPECT_EQ(value + board.at(second), board.at(third));
            through += cell == first || cell == second || cell == third ? 1 : 0;
        }
    }
    return through;
}

// Plays the lesson's commands on a board of its own. A question is fair only if its answer
// completes a line, because the other two cells then determine it.
TEST(FirstLesson, IsCompleteInEveryLanguageAndAsksOnlyWhatTheRuleImplies) {
    TestRuntime runtime;
    const TestServer server;
    HaldenAPIConfig::SetServerAddress(server.Url());
    for (const std::string_view language : kLanguageCodes) {
        const TutorialProgram lesson =
            runtime.Await(TutorialClient::Load("START", std::string(language))).Program.value();
        EXPECT_EQ(lesson.Lang, language);
        ExpectNoPlaceholder(lesson.Commands);

        std::map<CellIndex, int> board;
        int questions = 0;
        for (const TutorialCommand& command : lesson.Commands) {
            // Clearing comes before the command's own values are put down, and text that is not a
            // number leaves the cell as it was.
            if (command.Code == TutorialOpcode::CLRALL) board.clear();
            for (const auto& [cell, text] : command.CellValues) {
                if (const std::optional<int> value = ParseInt(text)) board[cell] = *value;
            }
            if (command.Code != TutorialOpcode::RECVAL) continue;
            const auto& [cell, answer] = command.RecCell;
            EXPECT_TRUE(answer.size() == 1 && answer >= "1" && answer <= "9") << answer;
            // The answer goes onto the board before the check, since a line with an empty cell is
            // skipped and would count for nothing.
            board[cell] = ParseInt(answer).value();
            EXPECT_GT(CheckedLinesThrough(cell, board), 0) << "question " << questions;
            ++questions;
        }
        // A lesson without a question would otherwise pass unchecked.
        EXPECT_GT(questions, 0);
    }
}

/// The lesson is played on a board of hexagons, so a page that speaks of another kind says first which kind this is.
TEST(FirstLesson, NamesTheKindOfItsBoardOnEveryPageThatSpeaksOfAnother) {
    TestRuntime runtime;
    const TestServer server;
    HaldenAPIConfig::SetServerAddress(server.Url());
    const std::string own = GameLogicKindInfo::TitleName(GameLogicKind::Hex);
    for (const std::string_view language : kLanguageCodes) {
        const TutorialProgram lesson =
            runtime.Await(TutorialClient::Load("START", std::string(language))).Program.value();
        // Gathers the top and bottom texts up to the next BLKSEP, which ends the page and has it
        // judged.
        std::string page;
        for (const TutorialCommand& command : lesson.Commands) {
            if (command.Code == TutorialOpcode::WRITXT || command.Code == TutorialOpcode::WRITXB) {
                page += command.TextArg;
            }
            if (command.Code != TutorialOpcode::BLKSEP) continue;
            for (const GameLogicKind other : {GameLogicKind::Tet, GameLogicKind::Ring}) {
                const std::string::size_type named = page.find(GameLogicKindInfo::TitleName(other));
                // If the page never names its own kind, find gives npos, the largest value, and
                // the comparison fails as it should.
                if (named != std::string::npos) EXPECT_LT(page.find(own), named) << language << ": " << page;
            }
            page.clear();
        }
    }
}

// A move of 80 across is enough and 79 is not. At 80 across, 60 up or down still counts as level
// and 61 does not.
TEST(TutorialSwipeDetector, NeedsDistanceAndALevelDirection) {
    using enum TutorialSwipeDirection;
    const std::pair<Vec2, TutorialSwipeDirection> cases[] = {
        {{-79, 0}, None}, {{-80, 60}, Left}, {{-80, -61}, None}, {{80, 0}, Right}};
    for (const auto& [moved, direction] : cases) {
        TutorialSwipeDetector detector;
        detector.Begin({});
        EXPECT_EQ(detector.End(moved), direction);
        // The first End uses up the swipe, so a second one without a new Begin reports nothing.
        EXPECT_EQ(detector.End(moved), None);
    }
}

// The tag is matched in any case and written back in small letters, and the text inside may span
// lines. Half of green rounds to 80 in hex, hence FF8000. A mark without a colour or without its
// closing tag stays as it is.
TEST(TutorialRichText, WrapsEachClosedMark) {
    EXPECT_EQ(TutorialRichText::KeepStandardFontInsideMark(
                  "<MARK=#ff0>a\nb</Mark> <mark=>x <mark=red>c</mark><mark=red>d", {1, 0.5F, 0}),
              "<mark=#ff0><color=#FF8000>a\nb</color></mark> <mark=>x <mark=red><color=#FF8000>c</color></mark>"
              "<mark=red>d");
}

}  // namespace
}  // namespace vintaro::test

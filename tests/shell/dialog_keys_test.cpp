// The keyboard in the game's dialogs, as a player at a desktop uses it: where the focus starts, where the arrows take
// it, what Space does, and who holds it after the dialog changed what it shows.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exchange/game_record_io.h"
#include "localization/hex_localization.h"
#include "scene/label.h"
#include "scene/scene.h"
#include "scene/text_input.h"
#include "scene/toggle.h"
#include "support/game_competition.h"
#include "support/game_tournament.h"
#include "support/library_driver.h"

namespace vintaro::test {
namespace {

using HexLocalization::Get;

/// A text input by its name, anything else by the words on it or, for a box, beside it; a picture by its name.
std::string Focused() {
    const Control* control = Scene::Get().Selected();
    // With nothing selected the result is empty, so a dialog that loses the focus shows up as a
    // failed comparison in the steps below.
    if (control == nullptr) return "";
    const SceneObject& object = control->Object();
    if (object.Get<TextInput>() != nullptr) return object.Name();
    // The words of a box are not among its own children, so the search for a label starts at its
    // parent. A toggle must therefore have a parent here.
    const SceneObject& holder = object.Get<Toggle>() != nullptr ? *object.Parent() : object;
    const Label* label = holder.GetInChildren<Label>();
    // An empty label counts as none, and the object's name is given instead.
    return label != nullptr && !label->Text().empty() ? label->Text() : object.Name();
}

struct Step {
    Key key;
    /// What holds the focus afterwards.
    std::string focused;
    /// The key is pressed until the focus is there, as a player would.
    bool repeated = false;
    /// A question that the key may raise first is answered yes with the keyboard.
    bool confirmed = false;
};

// One dialog and a walk through it. `open` starts from a game that is being played, and each step
// goes on from the focus that the one before it left.
struct Road {
    const char* dialog;
    std::function<void(GameDriver&)> open;
    std::vector<Step> steps;
};

// For a place whose distance in key presses does not matter: the step repeats its key until the
// focus arrives, and `confirmed` keeps its default of false.
Step Until(std::string focused, Key key = Key::Down) {
    return {key, std::move(focused), true};
}

void OpenTournamentEditor(GameDriver& game) {
    SignUpAs(game, "ann");
    OpenTournamentList(game);
    TapCaption(game, "TournamentListRoot", "tournament.list.new");
}

/// A private tournament of Ann's, with its detail dialog open.
void OpenOwnTournament(GameDriver& game) {
    SignUpAs(game, "ann");
    PutInLibrary("Vintaro/Tricky", GameRecordIo::Serialize(ChainGame(), GameSaveKind::TaskOnly, {}, {}, {}));
    OpenTournamentList(game);
    DraftTournament(game, "Family Cup");
    TapCaption(game, "TournamentEditorRoot", "tournament.save");
}

// The expected words are looked up once, before the first game of the test starts, so the games
// must come up in the language that is in force at that moment. Some steps expect no movement: in
// the main menu, Right on "menu.show_solution" has to leave the focus there.
std::vector<Road> Roads() {
    return {
        {"main menu",
         [](GameDriver& game) { game.TapUpperMenu("MenuButton"); },
         {{Key::Down, Get("menu.back_to_game")},
          {Key::Down, Get("menu.show_solution")},
          {Key::Right, Get("menu.show_solution")},
          {Key::Up, Get("menu.back_to_game")},
          {Key::Up, Get("menu.new_game")}}},
        {"mailbox",
         OpenMailbox,
         {{Key::Right, "TournamentGear"},
          {Key::Left, "Vintaro Daily"},
          {Key::Down, Get("messages.tournaments")},
          {Key::Tab, Get("dialog.close")},
          {Key::Tab, "Vintaro Daily"}}},
        {"login form",
         [](GameDriver& game) { game.Dispatcher().ShowScreen(Screen::Account); },
         {Until(Get("auth.stay_logged_in")), {Key::Up, "auth_field_password"}}},
        {"tournament rows",
         [](GameDriver& game) {
             SignUpAs(game, "ann");
             OpenTournamentList(game);
         },
         {{Key::Down, "Vintaro Daily"},
          {Key::Right, Get("tournament.unsubscribe")},
          {Key::Left, "Vintaro Daily"},
          {Key::Down, Get("tournament.list.join")},
          {Key::Right, Get("tournament.list.new")},
          {Key::Right, Get("dialog.close")},
          {Key::Up, "Vintaro Daily"}}},
        {"invitation",
         [](GameDriver& game) {
             OpenOwnTournament(game);
             TapCaption(game, "TournamentDetailRoot", "tournament.invite_copy");
             // Copying the invitation left its link on the test platform's clipboard, and opening
             // that link brings up the question whose two buttons the steps visit.
             game.platform.OpenLink(game.platform.clipboard);
             game.RunFor(1);
         },
         {{Key::Right, Get("tournament.join.decline")}, {Key::Left, Get("tournament.join.submit")}}},
        {"prize pictures",
         OpenTournamentEditor,
         {Until(Get("tournament.editor.prize_choose")),
          {Key::Return, Get("dialog.close")},
          {Key::Up, "Gold medal"},
          {Key::Return, Get("tournament.editor.prize_choose")}}},
        {"tournament detail",
         OpenOwnTournament,
         {Until(Get("tournament.deactivate"), Key::Up), {Key::Return, Get("tournament.activate"), false, true}}},
    };
}

TEST(DialogKeys, TheArrowsMoveTheFocusAndTheFocusStaysThroughWhatTheDialogDoes) {
    for (const Road& road : Roads()) {
        SCOPED_TRACE(road.dialog);
        // Each road gets a game of its own, so sign-ups and open dialogs from one do not reach the
        // next.
        GameDriver game = GameDriver::Playing();
        road.open(game);
        game.RunFor(1);
        for (const Step& step : road.steps) {
            // The first press is made even if the focus is already in place, since a step may
            // expect the key to change nothing. A repeated step then presses on until the focus
            // arrives, at most 40 times, so that an unreachable place fails instead of looping for
            // ever.
            for (int press = 0; press == 0 || (step.repeated && press < 40 && Focused() != step.focused); ++press) {
                game.PressKey(step.key);
                game.RunFor(0.5);
            }
            // The focus on No is the sign that a question has been raised, and also means that
            // Return alone would refuse. Right moves to Yes before Return accepts. If no question
            // came up, the step goes straight to its own check.
            if (step.confirmed && Focused() == Get("panel.no")) {
                game.PressKey(Key::Right);
                EXPECT_EQ(Focused(), Get("panel.yes"));
                game.PressKey(Key::Return);
                game.RunFor(0.5);
            }
            EXPECT_EQ(Focused(), step.focused);
            // The later steps of this road count on this position and would only add misleading
            // failures. The next road still runs.
            if (Focused() != step.focused) break;
        }
    }
}

TEST(DialogKeys, SpaceTicksStayLoggedIn) {
    GameDriver game = GameDriver::Playing();
    game.Dispatcher().ShowScreen(Screen::Account);
    game.RunFor(1);
    // If ten presses do not reach the box, Space goes elsewhere and the expectations on the toggle
    // fail. The box has to start unticked, as the first Space must turn it on.
    for (int press = 0; press < 10 && Focused() != Get("auth.stay_logged_in"); ++press) game.PressKey(Key::Tab);
    game.PressKey(Key::Space);
    EXPECT_TRUE(game.Get<Toggle>("StayLoggedInToggle").IsOn());
    game.PressKey(Key::Space);
    EXPECT_FALSE(game.Get<Toggle>("StayLoggedInToggle").IsOn());
}

TEST(DialogKeys, ANewTournamentTakesItsNameFirst) {
    GameDriver game = GameDriver::Playing();
    OpenTournamentEditor(game);
    // No field is tapped first, so the text reaches the editor's first input only if opening the
    // editor put the focus there.
    game.Type("Family Cup");
    EXPECT_EQ(game.Find("TournamentEditorRoot").GetAllInChildren<TextInput>().at(0)->Text(), "Family Cup");
}

}  // namespace
}  // namespace vintaro::test

// What the play screen shows and plays.
#include <algorithm>

#include <gtest/gtest.h>

#include "play/game_audio_controller.h"
#include "scene/scene_object.h"
#include "scene/world.h"
#include "support/game_driver.h"

namespace vintaro::test {
namespace {

// Each triple is a cell index followed by a number. A cell takes the sum of the two before it: 3
// at {4, 2} and 4 at {4, 3} give 7 at {4, 4}, then 11, then the target 18 at {4, 6}.
constexpr std::string_view kColumn = R"({"t":[[4,6,18]],"s":[[4,2,3],[4,3,4]]})";
// The same run with one more target, 11 + 18 = 29 at {4, 7}, so reaching 18 leaves the game
// unfinished.
constexpr std::string_view kTwoTargets = R"({"t":[[4,6,18],[4,7,29]],"s":[[4,2,3],[4,3,4]]})";

void ReachFirstTarget(GameDriver& game) {
    game.EnterCells({{4, 4, 7}, {4, 5, 11}, {4, 6, 18}});
}

const WorldVisual& PartOf(const GameDriver& game, CellIndex cell, std::string_view name) {
    return *game.Controller().Board().CellViews().CellObject(cell).At(name).Get<WorldVisual>();
}

// A missing child and one that is no longer live both count as no bullseye.
bool HasBullseye(const GameDriver& game, CellIndex cell) {
    const SceneObject* bullseye = game.Controller().Board().CellViews().CellObject(cell).Find("TargetBullseye");
    return bullseye != nullptr && bullseye->Get<WorldVisual>()->IsLive();
}

bool IsBoardPlain(const GameDriver& game) {
    const auto isPlain = [](const HexaScript& cell) { return cell.IsVisible && !cell.TemporaryColor; };
    return std::ranges::all_of(game.Controller().Board().Script().Cells(), isPlain) &&
           !game.IsShown("EndOfGamePositivEffect");
}

TEST(CellPictures, FollowTheStateUnlessATemporaryColourLiesOverThem) {
    GameDriver game = GameDriver::Playing(kColumn);
    const CellIndex cell{4, 4};
    const Color navy{0, 0, 0.5F};
    // Set before the entry, so that the 9, wrong because 3 + 4 = 7, has a state colour that the
    // overlay must cover.
    game.Controller().PlayFieldScript().GetObj(cell)->TemporaryColor = navy;
    game.Enter(cell, "9");
    EXPECT_EQ(PartOf(game, cell, "Background2").GetColor(), navy);
    EXPECT_EQ(PartOf(game, cell, "Text").GetColor(), kWhite);

    // The 9 is still in the cell, so its state colours come back. The change is made in the cell
    // data, and the pictures follow with the next step.
    game.Controller().PlayFieldScript().GetObj(cell)->TemporaryColor.reset();
    game.Step();
    EXPECT_EQ(PartOf(game, cell, "Background2").GetColor(), (Color{1, 0.25F, 0.25F}));
    EXPECT_EQ(PartOf(game, cell, "Text").GetColor(), kBlack);
}

TEST(CellPictures, TheBullseyeMarksTheOpenTargetForThePlayerOnly) {
    GameDriver game = GameDriver::Playing(kTwoTargets);
    EXPECT_TRUE(HasBullseye(game, {4, 6}));
    EXPECT_FALSE(HasBullseye(game, {4, 7}));
    ReachFirstTarget(game);
    EXPECT_FALSE(HasBullseye(game, {4, 6}));
    EXPECT_TRUE(HasBullseye(game, {4, 7}));

    game.Controller().ApplyTutorialMode("EDIT");
    game.Step();
    EXPECT_FALSE(HasBullseye(game, {4, 7}));
    EXPECT_NO_THROW(game.KeyCell("choice.source"));
}

TEST(CellPictures, TheLensStaysOnTheFocusedCellOfAZoomedBoard) {
    GameDriver game = GameDriver::Playing(kColumn);
    game.TapCell({5, 5});
    // The pointer rests over another cell than the focused one while pinching, which would expose
    // a lens that follows the pointer or keeps its place from before the zoom.
    game.MoveTo(game.PointOfCell({3, 4}));
    game.platform.input.Pinch(2);
    game.Step(2);
    EXPECT_EQ(game.Find("FocusLens").WorldPosition(), game.Find("PlayField/Cell_5_5").WorldPosition());
    EXPECT_GT(game.Find("PlayField/Cell_5_5").WorldScale().x, game.Find("PlayField/Cell_4_3").WorldScale().x);
}

TEST(EndOfGame, TheShowRunsForTenSecondsAndTheBarStaysUntilItIsPressed) {
    GameDriver game = GameDriver::Playing(kColumn);
    ReachFirstTarget(game);
    EXPECT_FALSE(game.Cell({4, 6}).IsVisible);
    game.RunFor(0.45);
    EXPECT_TRUE(game.Cell({4, 6}).IsVisible);
    EXPECT_TRUE(game.Cell({4, 4}).TemporaryColor);
    // 9.45 seconds in, the show still runs; at 10.45 it is over. The two checks bracket the ten
    // seconds without depending on an exact frame.
    game.RunFor(9);
    EXPECT_TRUE(game.IsShown("EndOfGamePositivEffect"));
    game.RunFor(1);
    EXPECT_TRUE(IsBoardPlain(game));

    // Neither a tap on the board nor Escape gets past the bar: the focus stays on the last cell
    // entered, and the overlay remains until Return.
    game.TapCell({0, 0});
    EXPECT_EQ(game.Focus(), (CellIndex{4, 6}));
    game.PressKey(Key::Escape);
    EXPECT_TRUE(game.IsShown("EndOfGameOverlay"));
    game.PressKey(Key::Return);
    game.WaitForBoard();
    EXPECT_FALSE(game.IsShown("EndOfGameOverlay"));
}

TEST(EndOfGame, AnEarlierTargetLightsItsPathBriefly) {
    GameDriver game = GameDriver::Playing(kTwoTargets);
    ReachFirstTarget(game);
    EXPECT_TRUE(game.Cell({4, 4}).TemporaryColor);
    EXPECT_FALSE(game.IsShown("EndOfGamePositivEffect"));
    game.RunFor(0.7);
    EXPECT_TRUE(IsBoardPlain(game));
}

TEST(EndOfGame, NothingOfTheShowSurvivesIntoTheNextGame) {
    // One driver serves both rounds, so leftovers could carry over: from the long final show in
    // the first round, from the brief lighting of a path in the second.
    GameDriver game = GameDriver::Playing();
    for (const std::string_view json : {kColumn, kTwoTargets}) {
        game.StartGame(json);
        ReachFirstTarget(game);
        // As a link does it, which dismisses nothing.
        game.Dispatcher().RequestNewGame({});
        game.WaitForBoard();
        EXPECT_FALSE(game.IsShown("EndOfGameOverlay"));
        EXPECT_FALSE(game.Dispatcher().Audio().IsMusicDucked());
        // Watches over a span instead of looking once, since a leftover step of the show could
        // touch the new board later.
        EXPECT_FALSE(game.RunUntil([&] { return !IsBoardPlain(game); }, 1));
    }
}

/// The volume at which that clip is sounding now; nothing when it has been stopped or was never started.
std::optional<float> VolumeOf(const GameDriver& game, std::string_view name) {
    for (const auto& sound : game.platform.audio.sounds) {
        // A clip playing at volume 0 returns 0, which is still a value. EXPECT_TRUE on the result
        // therefore asks whether the clip is running, not whether it can be heard.
        if (sound.name == name && !sound.stopped) return sound.volume;
    }
    return std::nullopt;
}

TEST(Sound, EachOutcomeOfAMoveHasItsOwnAndCutsTheOneBefore) {
    GameDriver game = GameDriver::Playing(kColumn, {.settings = [](GameSettings& settings) {
                                              // Lets the 1 at {0, 0}, far from the filled cells,
                                              // go in as a move with its own sound.
                                              settings.BaselessCellTreatment = BaselessCellTreatment::Allow;
                                              settings.SoundEffectsVolumePercent = 50;
                                          }});
    game.Enter({4, 4}, "9");
    EXPECT_EQ(VolumeOf(game, "wrong_move"), 0.5F);
    game.Enter({4, 4}, "7");
    EXPECT_TRUE(VolumeOf(game, "good_move"));
    EXPECT_FALSE(VolumeOf(game, "wrong_move"));
    game.Enter({0, 0}, "1");
    EXPECT_TRUE(VolumeOf(game, "unconnected_move"));
    game.TapKey("Del");
    EXPECT_TRUE(VolumeOf(game, "click"));
    game.TapKey("OK");
    EXPECT_TRUE(VolumeOf(game, "cell_deleted"));
}

TEST(Sound, MusicPlaysOnlyDuringPlayAndTheFanfareFollowsItsVolume) {
    GameDriver game = GameDriver::Playing(kColumn);
    game.Dispatcher().Audio().ApplyVolumes(25, 0);
    game.Step();
    EXPECT_EQ(VolumeOf(game, "background"), 0.25F);
    game.Dispatcher().ShowScreen(Screen::Settings);
    game.Step();
    EXPECT_FALSE(VolumeOf(game, "background"));
    game.Dispatcher().ShowScreen(Screen::Play);
    game.Dispatcher().Audio().ApplyVolumes(25, 0);
    EXPECT_TRUE(VolumeOf(game, "background"));

    ReachFirstTarget(game);
    game.Step();
    // With effects at 0 the entries 7 and 11 start no clip at all, not even a silent one. The
    // fanfare goes by the music volume instead, hence 0.25.
    EXPECT_EQ(game.platform.audio.TimesPlayed("good_move"), 0);
    EXPECT_EQ(VolumeOf(game, "victory"), 0.25F);
    EXPECT_FALSE(VolumeOf(game, "background"));

    game.Tap("EndOfGameOverlay/NewGame");
    game.WaitForBoard();
    EXPECT_FALSE(VolumeOf(game, "victory"));
    EXPECT_EQ(VolumeOf(game, "background"), 0.25F);
}

TEST(Sound, TheFirstTapRestartsTheMusicOnlyOnADeviceThatStartedMuted) {
    for (const bool startsMuted : {false, true}) {
        GameDriver game;
        game.platform.audio.running = !startsMuted;
        game.StartPlaying();
        // Giving the name took taps, so only the second start reaches the board without any.
        game.Restart();
        // Counted from here so that the starts made while launching and restarting drop out of the
        // comparison.
        const int startsBefore = game.platform.audio.TimesPlayed("background");
        game.TapCell({4, 4});
        game.Step(5);
        game.TapCell({4, 5});
        EXPECT_EQ(game.platform.audio.TimesPlayed("background") - startsBefore, startsMuted ? 2 : 0);
    }
}

TEST(Sound, ATutorialChangesWhetherRunningMusicLoopsWithoutAJump) {
    const double passSeconds = AudioClip::Load("Media/background").value().seconds;
    for (const bool cyclic : {false, true}) {
        GameDriver game = GameDriver::Editing(GameLogicKind::Hex);
        game.Dispatcher().Audio().BeginTutorialMusic("BACKGROUND", !cyclic);
        const int starts = game.platform.audio.TimesPlayed("background");
        game.RunFor(2);
        game.Dispatcher().Audio().BeginTutorialMusic("BACKGROUND", cyclic);
        // For a clip of 60 seconds the checks fall at 2 + 57 = 59 and at 61, either side of the
        // end of the first pass. Had the switch restarted the clip, it would be only 59 seconds in
        // at the second check, and one that does not loop would still sound.
        game.RunFor(passSeconds - 3);
        EXPECT_TRUE(VolumeOf(game, "background"));
        game.RunFor(2);
        EXPECT_EQ(VolumeOf(game, "background").has_value(), cyclic);
        EXPECT_EQ(game.platform.audio.TimesPlayed("background"), starts);
    }
}

TEST(Sound, TheEditorIsSilent) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Hex);
    // The count catches a clip of any name, but not music that began earlier, which the last check
    // covers.
    const size_t soundsBefore = game.platform.audio.sounds.size();
    game.Enter({1, 1}, "5");
    EXPECT_EQ(game.platform.audio.sounds.size(), soundsBefore);
    EXPECT_FALSE(VolumeOf(game, "background"));
}

TEST(Sound, ATutorialKeepsTheMusicUntilItGivesItBack) {
    GameDriver game = GameDriver::Editing(GameLogicKind::Hex);
    GameAudioController& audio = game.Dispatcher().Audio();
    audio.BeginTutorialMusic("BACKGROUND", true);
    audio.BeginTutorialMusic("fanfare", false);
    // 0 rather than nothing: the background runs on muted under the fanfare and comes back by
    // itself once a fanfare that does not loop has ended.
    EXPECT_EQ(VolumeOf(game, "background"), 0);
    game.RunFor(audio.VictoryFanfareDurationSeconds() + 0.1);
    EXPECT_EQ(VolumeOf(game, "background"), 1);

    // A looping fanfare has no end, so the background stays muted until the fanfare is ended by
    // name. The call without a name then stops the background too.
    audio.BeginTutorialMusic("FANFARE", true);
    game.RunFor(audio.VictoryFanfareDurationSeconds() + 0.1);
    EXPECT_EQ(VolumeOf(game, "background"), 0);
    audio.EndTutorialMusic("FANFARE");
    EXPECT_EQ(VolumeOf(game, "background"), 1);
    audio.EndTutorialMusic();
    EXPECT_FALSE(VolumeOf(game, "background"));
}

}  // namespace
}  // namespace vintaro::test

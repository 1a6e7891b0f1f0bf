/*
 * Puts an awards bar into a running scene and checks what a player would see: the chips, the
 * gallery they open, a list's message and the message editor. Award data arrives through Serve,
 * which sets the canned answer and refreshes, while scores and lists are changed directly and
 * picked up on the next Step. The checks read names, texts and bounds back from the scene objects,
 * so they depend on object names as much as on behavior.
 */
#include <gtest/gtest.h>

#include "competitions/awards/awards_bar_controller.h"
#include "competitions/awards/coin_award_recency.h"
#include "competitions/awards/player_awards.h"
#include "competitions/competition_scene.h"
#include "platform/preferences.h"
#include "scene/label.h"
#include "scene/text_input.h"
#include "support/library_driver.h"
#include "ui/bars/game_message_bar_text_fit.h"

namespace vintaro::test {
namespace {

using Texts = std::vector<std::string>;

class AwardsBar : public testing::Test, public CompetitionScene {
protected:
    // The member initializers below have run by now, so the bar already exists and gets its first
    // frame here.
    AwardsBar() { Step(); }

    void SetScore(int64_t score) {
        UserConf::Instance().MyGameSettings.TotalScore = score;
        Step();
    }
    Texts Chips() const {
        // Child order is kept, so comparing the result checks the order of the chips as well as
        // their counts.
        Texts chips;
        for (SceneObject* chip : bar.Object().At("Content").Children()) {
            chips.push_back(chip->Name() + " " + TextOf(*chip));
        }
        return chips;
    }
    void PlayListWithMessage(std::string message) {
        GameList list = ChainList({3, 5});
        list.msg = std::move(message);
        lists.listPlay.Begin(list, std::nullopt);
        Step(2);
    }
    Rect Bounds(const Target& target) const { return Find(target).Rect().ScreenBounds(); }
    float WidthOf(const Target& target) const { return Find(target).Rect().Width(); }

    // Must stay declared above `bar`: members are initialized in order of declaration, and
    // creating the bar takes this host.
    RecordingLibraryHost lists;
    AwardsBarController& bar = AwardsBarController::Create(Root(), Root(), *this, lists);
};

TEST_F(AwardsBar, ShowsTheNewestAwardFirst) {
    // 02:00 at +02:00 is midnight UTC, so "twin" ties with "old". "spent" has a quantity of 0 and
    // gets no chip, and the 9 served for "COINS" gives way to the score, which is still 0.
    Serve("/collectibles?", R"([
        {"code":"undated","quantity":1,"rating":1},
        {"code":"old","quantity":2,"rating":2,"last_granted_at":"2029-01-01T00:00:00Z"},
        {"code":"twin","quantity":3,"rating":3,"last_granted_at":"2029-01-01T02:00:00+02:00"},
        {"code":"spent","quantity":0}, {"code":"COINS","quantity":9}])");
    EXPECT_EQ(Chips(), (Texts{"Award_old 2", "Award_twin 3", "Award_coins 0", "Award_undated 1"}));

    SetScore(100);
    // 2^40 is 1099511627776, more than an int holds, so the chip stops at 2147483647. The rise
    // from 100 also dates the coins and moves them to the front.
    SetScore(int64_t{1} << 40);
    EXPECT_EQ(Chips().front(), "Award_coins 2147483647");
    // The grant has to be later than the rise of the score to take the front place; 3 held and 2
    // granted make 5.
    RunFor(1);
    PlayerAwards::ApplyGrantedAward("twin", 2);
    Step();
    EXPECT_EQ(Chips().front(), "Award_twin 5");
}

TEST_F(AwardsBar, TheCoinsAreDatedByTheLastRiseOfTheScore) {
    using CoinAwardRecency::Observe;
    platform.clock.utcAtStart = 0;
    EXPECT_FALSE(Observe(100));
    const UnixMs rise = Observe(120).value();
    // The stored text counts units of 100 nanoseconds from a fixed offset: a rise at 1000 ms would
    // be kept as 621355968010000000.
    EXPECT_EQ(Device::Prefs().GetString("AWARDS_COINS_CHANGED_AT"),
              std::to_string(621'355'968'000'000'000 + rise * 10'000));

    RunFor(1);
    // A fall keeps the old date, and so does the return from 0 to 90: a score of 0 is no base to
    // rise from. Going from 90 to 91 is a rise again.
    for (const int score : {90, 0, 90}) EXPECT_EQ(Observe(score), rise) << score;
    EXPECT_GT(Observe(91), rise);
}

TEST_F(AwardsBar, KeepsItsAwardsThroughAFailureButNotForAnotherPlayer) {
    const std::string cup = R"([{"code":"cup","quantity":1}])";
    Serve("/collectibles?", cup);
    fates.insert_or_assign("/collectibles?", HttpFate::Fail());
    Refresh();
    EXPECT_TRUE(IsShown("Award_cup"));

    // The delayed answer must be in place when the first refresh asks and gone before the player
    // changes, so that the second refresh reaches the server. Six seconds outlast the delay of
    // five, and the late cup must not show up.
    fates.insert_or_assign("/collectibles?", HttpFate::Answer(200, R"({"items":)" + cup + "}").After(5));
    routines.Start(PlayerAwards::RefreshRoutine());
    fates.clear();
    PlayerAwards::BeginPlayerChangeRefresh();
    RunFor(6);
    EXPECT_EQ(Chips(), Texts{"Award_coins 0"});
}

TEST_F(AwardsBar, TheGalleryCountsAsTheLanguageDoesAndShowsANameAsWritten) {
    HexLocalization::Initialize("ru");
    // The braces in the prize name look like the placeholders of a translated text and must come
    // out unchanged.
    Serve("/collectibles?", R"([{"code":"cup","name":"Cup","quantity":2,"last_granted_at":"2029-03-01","sources":[
        {"tournament_id":4,"prize_name":"{count} {name}","quantity":2}]}])");
    Tap("AwardsBar/Content");
    EXPECT_EQ(TextsOf("AwardsScroll"), (Texts{"{count} {name}  ×2", "Монеты  ×0"}));
}

TEST_F(AwardsBar, AnOpenGalleryTurnsToANewLanguage) {
    Tap("AwardsBar/Content");
    HexLocalization::Initialize("de");
    Step();
    EXPECT_EQ(TextsOf("AwardsScroll"), (Texts{"Münzen  x0"}));
    HexLocalization::Initialize("en");
}

TEST_F(AwardsBar, TheGalleryHasARowPerTournamentThatLeadsThere) {
    // Of the 5 cups, 2 and 1 have a source; the remaining 2 get a row of their own, and the source
    // with quantity 0 gets none. A source without a prize name shows the award's name.
    Serve("/collectibles?", R"([{"code":"cup","name":"Cup","quantity":5,"last_granted_at":"2029-03-01","sources":[
        {"tournament_id":4,"quantity":2,"last_granted_at":"2029-01-01"}, {"tournament_id":5,"quantity":0},
        {"tournament_id":6,"prize_name":"<i>Ann's</i>","quantity":1}]}])");
    Tap("AwardsBar/Content");
    const Texts rows = TextsOf("AwardsScroll");
    EXPECT_EQ(rows, (Texts{"<i>Ann's</i>  x1", "Cup  x2", "Cup  x2", "Coins  x0"}));

    // The row of unsourced cups and the coin row have no tournament, so four taps open only two.
    for (SceneObject* row : Find("AwardsScroll/Content").Children()) Tap(*row);
    EXPECT_EQ(openedTournaments, (std::vector{6, 4}));
    PressKey(Key::Escape);
    EXPECT_FALSE(IsShown("AwardsGalleryRoot"));
}

TEST_F(AwardsBar, AListMessageTakesTheRoomItNeedsThenShrinksThenScrolls) {
    const float widest = 0.75F * WidthOf("AwardsBar");
    const auto fontSize = [this] { return Get<Label>("ReadOnlyLabel").ShownFontSize(); };

    PlayListWithMessage(" ");
    EXPECT_FALSE(IsShown("ListMessage"));

    // The tag has to be shown as plain text; if it were obeyed, the font size would leave its
    // maximum.
    PlayListWithMessage("<size=900>x");
    EXPECT_LT(WidthOf("ListMessage"), widest / 2);
    EXPECT_NEAR(fontSize(), GameMessageBarTextFit::ScaledFontSizeMax(), 0.5);
    EXPECT_FALSE(Bounds("ListMessage").Contains(Bounds("Award_coins").Center()));

    // Fifty letters fit below the width limit once the font is at its minimum, so nothing scrolls
    // yet; two hundred do not.
    PlayListWithMessage(std::string(50, 'x'));
    EXPECT_LT(WidthOf("ListMessage"), widest);
    EXPECT_EQ(fontSize(), GameMessageBarTextFit::ScaledFontSizeMin());
    EXPECT_FALSE(IsShown("ScrollRightZone"));

    PlayListWithMessage(std::string(200, 'x'));
    EXPECT_FLOAT_EQ(WidthOf("ListMessage"), widest);
    EXPECT_TRUE(CanReach("ScrollRightZone"));

    lists.listPlay.Clear();
    Step();
    EXPECT_FALSE(IsShown("ListMessage"));
}

TEST_F(AwardsBar, TheEditorWritesTheWorkingListsMessageAndRefreshesLeaveTheTypingAlone) {
    lists.mode = GameModeType::Dorivovada;
    Step();
    // The spaces matter: the field keeps them, so typing can go on after the refreshes and the
    // resize, while the list gets the trimmed text.
    Enter("EditorInput", " Warm ");
    SetScore(7);
    Refresh();
    Resize(kLandscape);
    Type("up ");
    EXPECT_EQ(TextOf("EditorInput"), " Warm up ");
    EXPECT_EQ(lists.workingList.List().msg, "Warm up");

    // Text equal to the placeholder counts as no message at all.
    Enter("EditorInput", HexLocalization::Get("gamelist.list_message_placeholder"));
    EXPECT_FALSE(lists.workingList.List().msg);

    GameList loaded = ChainList({3});
    loaded.msg = "Loaded";
    lists.workingList.Load(loaded, std::nullopt);
    Step();
    EXPECT_EQ(TextOf("EditorInput"), "Loaded");
}

}  // namespace
}  // namespace vintaro::test

// Telling clicks from drags, and zooming and panning the board.
#include <gtest/gtest.h>

#include "platform/device.h"
#include "play/field/play_field_view.h"
#include "support/game_driver.h"
#include "ui/metrics/virtual_screen.h"

namespace vintaro::test {
namespace {

constexpr CellIndex kCell{6, 7};

// The fixture gives each test a fresh board at scale 1. Positions are in pixels of the screen and
// are asked from the driver again after a zoom, since the cells have moved.
class Gestures : public testing::Test {
protected:
    float Scale() const { return game.Controller().Board().View().Scale(); }

    /// Two fingers that start 100 pixels apart around `center`.
    void Pinch(Vec2 center, float factor, int liftedFirst = 0) {
        const Vec2 reach{50, 0};
        // The distance between the fingers grows by `factor`: with 2 they go from 100 to 200
        // pixels apart, and the scale is to double.
        const std::array<Vec2, 2> ends{center - reach * factor, center + reach * factor};
        InputQueue& input = game.platform.input;
        input.Press(0, center - reach);
        input.Press(1, center + reach);
        // Both fingers have to be seen resting before they move, as the zoom is measured from
        // their first distance.
        game.Step(3);
        input.Move(0, ends[0]);
        input.Move(1, ends[1]);
        game.Step(2);
        // The fingers leave one after the other, so for two steps one is still down. That
        // remaining finger must not be taken for a click or a pan, whichever it is.
        for (const int finger : {liftedFirst, 1 - liftedFirst}) {
            input.Release(finger, ends.at(finger));
            game.Step(2);
        }
    }

    GameDriver game = GameDriver::Playing(R"({"t":[[4,6,18]],"s":[[4,2,3],[4,3,4]],"gl":"tet"})");
};

TEST_F(Gestures, AClickIsShortAndStaysNearWhereItBegan) {
    struct Case {
        Vec2 travel;
        double seconds;
        bool clicks;
    };
    // The first travel is about 32 pixels long and too far, the last about 27.6 and near enough;
    // 0.8 seconds are too long and 0.5 are not. The click comes last because it leaves the focus
    // on the cell, where it would spoil the cases that expect none.
    for (const Case& test : {Case{{25, -20}, 0, false}, {{0, 0}, 0.8, false}, {{20, -19}, 0.5, true}}) {
        // Near the edge of the cell, so that the release lies in the next one.
        const Vec2 start = game.PointOfCell(kCell) + Vec2{35, 0};
        game.Press(start);
        game.RunFor(test.seconds);
        game.MoveTo(start + test.travel);
        game.Release();
        EXPECT_EQ(game.Focus() == kCell, test.clicks) << test.seconds;
    }
}

TEST_F(Gestures, APinchZoomsAboutItsMiddleWithinLimits) {
    const Vec2 before = game.PointOfCell(kCell);
    Pinch(before, 2);
    EXPECT_NEAR(Scale(), 2, 0.01);
    EXPECT_NEAR((game.PointOfCell(kCell) - before).Length(), 0, 1);

    // A tap on the zoomed board has to be converted back through scale and shift to find its cell.
    game.TapCell({5, 6});
    EXPECT_EQ(game.Focus(), (CellIndex{5, 6}));

    // 2 times 4 would be 8, but the scale stops at 3. The next pinch asks for 0.3 and stops at 1,
    // and although its middle lies elsewhere, the board returns exactly to its place.
    Pinch(before, 4);
    EXPECT_EQ(Scale(), 3);
    Pinch(before + Vec2{200, 100}, 0.1F);
    EXPECT_EQ(Scale(), 1);
    EXPECT_NEAR((game.PointOfCell(kCell) - before).Length(), 0, 0.01);
}

TEST_F(Gestures, TwoFingersNeverClick) {
    const auto focus = game.Focus();
    for (const int liftedFirst : {0, 1}) Pinch(game.PointOfCell(kCell), 1, liftedFirst);
    EXPECT_EQ(game.Focus(), focus);
}

TEST_F(Gestures, OneFingerPansOnlyAZoomedBoardAndOnlyToItsEdge) {
    const Vec2 home = game.PointOfCell(kCell);
    const Vec2 corner = game.PointOfCell({0, 0});
    const float halfCell = (game.PointOfCell({1, 0}).x - corner.x) / 2;
    const Vec2 shift{100, 60};
    game.Drag(home, home + shift);
    EXPECT_EQ(game.PointOfCell(kCell), home);

    game.platform.input.Move(0, home);
    game.platform.input.Pinch(2);
    game.Step(2);
    game.Drag(home, home + shift);
    EXPECT_NEAR((game.PointOfCell(kCell) - (home + shift)).Length(), 0, 1);

    // Three pulls of 500 pixels ask for more than the board can give.
    for (int pull = 0; pull < 3; ++pull) game.Drag(home - Vec2{500, 0}, home);
    // At scale 2 the half cell between the board's edge and the centre of its first cell has
    // doubled. With the edge held in place, the centre therefore lies one unzoomed half cell
    // further in.
    EXPECT_NEAR(game.PointOfCell({0, 0}).x, corner.x + halfCell, 1);
}

TEST_F(Gestures, NothingZoomsOverTheKeyPadOrWhileForbiddenAndANewGameStartsUnzoomed) {
    Pinch(game.PointOfKey("0"), 2);
    EXPECT_EQ(Scale(), 1);

    Pinch(game.PointOfCell(kCell), 2);
    game.Controller().SetPlayFieldUserGesturesAllowed(false);
    Pinch(game.PointOfCell(kCell), 2);
    // The scale is 1 and not 2, so forbidding the gestures also takes back the zoom already made.
    EXPECT_EQ(Scale(), 1);

    game.StartGame(NewGameRequest{});
    // A new game lifts the ban as well, otherwise this pinch would do nothing.
    Pinch(game.PointOfCell(kCell), 2);
    EXPECT_GT(Scale(), 1);
    game.StartGame(NewGameRequest{});
    EXPECT_EQ(Scale(), 1);
}

TEST_F(Gestures, CellsThatHaveSlidUnderTheKeyPadOrAMarginTakeNoClicks) {
    game.Resize(kLandscape);
    Pinch(game.PointOfCell({9, 11}), 3);
    const auto focus = game.Focus();
    game.TapAt({game.PointOfCell({8, 0}).x, 5});
    const Vec2 inMargin{game.PointOfCell({3, 0}).x, Device::ScreenSize().y / 2};
    // These two make sure that the point is inside the window but left of the virtual screen.
    // Otherwise the tap could miss the cell for another reason and the test would prove nothing.
    ASSERT_GT(inMargin.x, 0);
    ASSERT_LT(inMargin.x, VirtualScreen::ComputeCurrent().Left);
    game.TapAt(inMargin);
    EXPECT_EQ(game.Focus(), focus);
}

}  // namespace
}  // namespace vintaro::test

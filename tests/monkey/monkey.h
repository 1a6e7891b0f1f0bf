// A seeded random player of the whole game. It prefers controls that it has seldom used, and now and then fills in a
// form or solves a puzzle properly, so that it gets to what lies behind them.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "monkey/dice.h"
#include "monkey/outside_world.h"
#include "support/game_driver.h"

namespace vintaro::test {

enum class Beginning { FirstStart, SignedOut, SignedIn };

class Monkey {
public:
    Monkey(uint64_t seed, Beginning beginning);

    /// One input: a gesture, a key, a text, a filled form, a solution or an event of the device.
    /// Throws when the frame loop or the server caught an exception.
    void Act();
    /// With the server back, finds its way to the main menu by taps and keys, starts a new game and wins it.
    /// Throws when it cannot.
    void WinANewGame();

    /// The paths of the controls that it has used, with ids and library names left out, and how often.
    const std::map<std::string, int>& UsedControls() const { return uses_; }
    int Wins() const { return wins_; }
    /// For the report of a failure.
    std::string LatestInputs() const;

private:
    struct Move {
        std::string_view name;
        int weight;
        void (Monkey::*make)();
    };
    static const Move kMoves[];

    // The pointer.
    void TapControl();
    void TapAnywhere();
    void HoldControl();
    void DragControl();
    void DragAnywhere();
    void TouchWithoutFinishing();
    void TurnWheel();
    void Pinch();
    // The board.
    void TapCell();
    void TapKey();
    void EnterNumber();
    void Solve();
    // The keyboard.
    void PressKey();
    void TypeHostileText();
    void Paste();
    void FillInForm();
    // Errands.
    void OpenScreen();
    void DragInLibrary();
    void SignIn();
    void OpenOwnTournament();
    // The device and the world.
    void OpenLink();
    void Resize();
    void ChangeFocus();
    void Wait();
    void JumpInTime();
    void Draw();
    void ChangeConnection();
    void LogInElsewhere();
    void Restart();

    const Move& PickMove();
    /// A control that a touch can reach, or null.
    template <typename T>
    T* PickControl();
    Vec2 AnyPoint();
    Vec2 PointOfInterest();
    bool IsBoardOpen() const;
    void StepOrHurry();
    bool TapIfReachable(const Target& target);
    void FindMainMenu();
    void Note(std::string input);
    void CheckLog();

    Dice dice_;
    Beginning beginning_;
    OutsideWorld world_;
    GameDriver game_;
    std::map<std::string, int> uses_;
    std::deque<std::string> latestInputs_;
    int wins_ = 0;
};

}  // namespace vintaro::test

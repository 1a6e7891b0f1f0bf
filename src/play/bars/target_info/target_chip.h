// The middle of the target info bar: the current target's value in a bullseye, between the values before and after it.
#pragma once

#include <string>

namespace vintaro {

class GameLogic;
class Label;
class SceneObject;
struct Game;

/// Any of the three may be empty. Dots stand for further targets.
struct TargetChipSides {
    std::string Left;
    std::string Current;
    std::string Right;

    bool operator==(const TargetChipSides&) const = default;
};

/// Position-only targets keep their values secret unless these are revealed.
TargetChipSides BuildTargetChipSides(const Game& game, int currentIndex, bool revealPositionOnlyValues);

class TargetChip {
public:
    /// `bar` has the size of the target info bar.
    explicit TargetChip(SceneObject& bar);

    /// Hidden in a game without targets.
    void Refresh(const GameLogic& logic);
    void Hide();

private:
    void Layout();

    SceneObject& root_;
    Label& leftLabel_;
    SceneObject& currentSlot_;
    Label& valueLabel_;
    Label& rightLabel_;
};

}  // namespace vintaro

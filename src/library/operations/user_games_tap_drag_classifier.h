// Tells from one press in the library panel whether it is a tap, a scroll, or a hold that picks something up.
#pragma once

#include "base/geometry.h"
#include "library/operations/user_games_transfer_planner.h"

namespace vintaro {

class UserGamesTapDragClassifier {
public:
    static constexpr double kHoldSeconds = 0.45;
    /// In pixels, the horizontal and the vertical distance summed.
    static constexpr float kHoldSlop = 10;

    /// The protected folder never moves, and the board can be picked up only while it can be saved.
    static bool CanArmDrag(const UserGamesTransferSource& source, bool canSaveField);

    UserGamesTapDragClassifier(Vec2 position, double seconds, bool canArm)
        : pressPosition_(position), pressSeconds_(seconds), canArm_(canArm) {}

    /// Once a frame while the pointer is down. True in the one frame in which the hold arms.
    bool Update(Vec2 position, double seconds);
    bool IsArmed() const { return phase_ == Phase::Armed; }
    bool IsTap(Vec2 releasePosition) const;

private:
    enum class Phase { Pressed, Scrolling, Armed };

    float DistanceTo(Vec2 position) const;

    Vec2 pressPosition_;
    double pressSeconds_;
    bool canArm_;
    Phase phase_ = Phase::Pressed;
};

}  // namespace vintaro

/*
 * Follows one press through its phases. It starts as pressed and leaves that phase once, for
 * scrolling or armed, with no way back; a tap is a release while still pressed.
 */
#include "library/operations/user_games_tap_drag_classifier.h"

#include <cmath>

#include "library/operations/string_store_ops.h"
#include "settings/game_settings.h"

namespace vintaro {

bool UserGamesTapDragClassifier::CanArmDrag(const UserGamesTransferSource& source, bool canSaveField) {
    if (source.kind == UserGamesTransferSourceKind::FieldContent) return canSaveField;
    return source.kind != UserGamesTransferSourceKind::None && !StringStoreOps::IsProtectedRoot(source.path);
}

bool UserGamesTapDragClassifier::Update(Vec2 position, double seconds) {
    if (phase_ != Phase::Pressed) return false;
    // Tested before the time, so a late jump scrolls instead of arming. Moves of 6 and 5 pixels
    // sum to 11 and exceed the slop of 10.
    if (DistanceTo(position) > kHoldSlop) {
        phase_ = Phase::Scrolling;
    } else if (canArm_ && seconds - pressSeconds_ >= kHoldSeconds) {
        phase_ = Phase::Armed;
    }
    return IsArmed();
}

bool UserGamesTapDragClassifier::IsTap(Vec2 releasePosition) const {
    return phase_ == Phase::Pressed &&
           DistanceTo(releasePosition) <= GameSettings::CLICK_DEFINITION_MAX_PIXELS_DIFF_FOR_CLICK;
}

float UserGamesTapDragClassifier::DistanceTo(Vec2 position) const {
    return std::abs(position.x - pressPosition_.x) + std::abs(position.y - pressPosition_.y);
}

}  // namespace vintaro

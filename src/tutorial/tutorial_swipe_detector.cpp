/*
 * Sorts the movement between press and release into left, right or no swipe.
 */
#include "tutorial/tutorial_swipe_detector.h"

#include <cmath>

namespace vintaro {

TutorialSwipeDirection TutorialSwipeDetector::End(Vec2 position) {
    const Vec2 moved = position - start_.value_or(position);
    Cancel();
    const float distance = std::abs(moved.x);
    // Moving 100 pixels across allows 75 up or down. Without a start the distance is 0, hence
    // None.
    if (distance < MinDistancePixels || std::abs(moved.y) > distance * MaxVerticalRatio) {
        return TutorialSwipeDirection::None;
    }
    return moved.x < 0 ? TutorialSwipeDirection::Left : TutorialSwipeDirection::Right;
}

}  // namespace vintaro

// Tells a horizontal swipe, which turns the tutorial's pages, from other touches.
#pragma once

#include <optional>

#include "base/geometry.h"

namespace vintaro {

enum class TutorialSwipeDirection { None, Left, Right };

class TutorialSwipeDetector {
public:
    static constexpr float MinDistancePixels = 80;
    static constexpr float MaxVerticalRatio = 0.75F;

    void Begin(Vec2 position) { start_ = position; }
    void Cancel() { start_.reset(); }
    TutorialSwipeDirection End(Vec2 position);

private:
    std::optional<Vec2> start_;
};

}  // namespace vintaro

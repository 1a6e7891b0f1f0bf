/*
 * Computes a vector's length and the overlap of two rectangles.
 */
#include "base/geometry.h"

#include <algorithm>
#include <cmath>

namespace vintaro {

float Vec2::Length() const {
    return std::hypot(x, y);
}

std::optional<Rect> Rect::Intersection(const Rect& other) const {
    const Rect shared = FromCorners({std::max(x, other.x), std::max(y, other.y)},
                                    {std::min(Right(), other.Right()), std::min(Top(), other.Top())});
    // Disjoint rectangles make the corners cross, so a size turns negative; rectangles that merely
    // touch give 0.
    if (shared.width <= 0 || shared.height <= 0) return std::nullopt;
    return shared;
}

}  // namespace vintaro

// How rectangles, layout groups and labels place something inside an area.
#pragma once

#include "base/geometry.h"

namespace vintaro {

enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// The aligned point as an anchor or pivot: (0, 0) for BottomLeft, (1, 1) for TopRight.
constexpr Vec2 AnchorOf(Align align) {
    const int column = static_cast<int>(align) % 3;
    const int row = static_cast<int>(align) / 3;
    return {static_cast<float>(column) / 2, 1 - static_cast<float>(row) / 2};
}

/// Distances inward from the four edges; negative ones reach outward.
struct Insets {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    static constexpr Insets All(float inset) { return {inset, inset, inset, inset}; }
    static constexpr Insets Of(float sides, float topAndBottom) { return {sides, sides, topAndBottom, topAndBottom}; }

    constexpr float Horizontal() const { return left + right; }
    constexpr float Vertical() const { return top + bottom; }
    constexpr Rect Shrink(const Rect& area) const {
        return {area.x + left, area.y + bottom, area.width - Horizontal(), area.height - Vertical()};
    }

    constexpr bool operator==(const Insets&) const = default;
};

}  // namespace vintaro

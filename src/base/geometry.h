// Points and rectangles of the plane. Unless a type says otherwise, y points up.
#pragma once

#include <optional>

namespace vintaro {

// A value type: the operators return new vectors, and the compound assignments go through them, so
// both forms give the same result.
struct Vec2 {
    float x = 0;
    float y = 0;

    float Length() const;

    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr Vec2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    /// Component by component.
    constexpr Vec2 operator*(Vec2 other) const { return {x * other.x, y * other.y}; }
    constexpr Vec2& operator+=(Vec2 other) { return *this = *this + other; }
    constexpr Vec2& operator-=(Vec2 other) { return *this = *this - other; }
    // Compares the floats exactly, with no tolerance, so results that differ by rounding count as
    // different.
    constexpr bool operator==(const Vec2&) const = default;
};

/// (x, y) is the bottom-left corner.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    // Does not sort the corners: if max lies below min, the size comes out negative. Intersection
    // relies on this to recognize rectangles that share nothing.
    static constexpr Rect FromCorners(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    static constexpr Rect FromCenter(Vec2 center, Vec2 size) {
        // Center (5, 5) with size (4, 2) gives the corners (3, 4) and (7, 6), so x = 3, y = 4,
        // width = 4 and height = 2.
        return FromCorners(center - size / 2, center + size / 2);
    }

    constexpr float Left() const { return x; }
    // Derived from x and width, so changing x moves both vertical edges, while changing width
    // moves this one alone.
    constexpr float Right() const { return x + width; }
    constexpr float Bottom() const { return y; }
    constexpr float Top() const { return y + height; }
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {Right(), Top()}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Center() const { return {x + width / 2, y + height / 2}; }

    /// Edges included.
    constexpr bool Contains(Vec2 point) const {
        // A point on an edge shared by two neighbours lies in both, although Intersection finds no
        // common area for them.
        return point.x >= x && point.x <= Right() && point.y >= y && point.y <= Top();
    }
    /// Nothing when the two share no area.
    std::optional<Rect> Intersection(const Rect& other) const;

    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace vintaro

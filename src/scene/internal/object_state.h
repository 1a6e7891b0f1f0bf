// What layout, hit testing and drawing keep with each scene object, so that their walks need no look-ups.
#pragma once

#include <array>
#include <stdexcept>

#include "base/geometry.h"

namespace vintaro {

class Canvas;
class Clip;
class HeightFitter;
class LayoutGroup;
class LayoutSizes;
class Opacity;
class Visual;
class WorldVisual;

namespace detail {

/// Indices of the two axes.
inline constexpr int kX = 0;
inline constexpr int kY = 1;

constexpr float& Along(Vec2& vector, int axis) {
    return axis == kX ? vector.x : vector.y;
}
constexpr float Along(const Vec2& vector, int axis) {
    return axis == kX ? vector.x : vector.y;
}

/// Enters a component in its place in an ObjectState. Throws when the place is taken.
template <typename T>
void Occupy(T*& place, T* component) {
    if (place != nullptr) throw std::logic_error("A scene object can hold only one component of this kind");
    place = component;
}

/// The component, unless it is missing or disabled.
template <typename T>
const T* IfEnabled(const T* component) {
    return component != nullptr && component->IsEnabled() ? component : nullptr;
}

/// The room that an object asks for along one axis.
struct Demand {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
};

struct ObjectState {
    Canvas* canvas = nullptr;
    Clip* clip = nullptr;
    Opacity* opacity = nullptr;
    Visual* visual = nullptr;
    WorldVisual* worldVisual = nullptr;
    LayoutSizes* sizes = nullptr;
    LayoutGroup* group = nullptr;
    HeightFitter* fitter = nullptr;

    bool layoutDirty = true;
    /// Its components are still to be told of a layout.
    bool noticePending = false;
    /// Per axis, as of the last layout.
    std::array<Demand, 2> demand;
    std::array<float, 2> laidOutSize{};
};

}  // namespace detail
}  // namespace vintaro

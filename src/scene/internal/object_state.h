// What layout, hit testing and drawing keep with each scene object, so that their walks need no look-ups.
#pragma once

#include <array>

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
    /// Per axis, as of the last layout.
    std::array<Demand, 2> demand;
    std::array<float, 2> laidOutSize{};
};

}  // namespace detail
}  // namespace vintaro

// Flattens the shown part of the tree into what is drawn or hit, from back to front.
#pragma once

#include <optional>
#include <vector>

#include "base/geometry.h"

namespace vintaro {

class SceneObject;
class Visual;
class WorldVisual;

namespace detail {

struct UiItem {
    const Visual* visual = nullptr;
    Rect bounds;
    std::optional<Rect> clip;
    float alpha = 1;
    int order = 0;
};

/// In logical pixels.
struct WorldItem {
    const WorldVisual* visual = nullptr;
    Vec2 center;
    Vec2 scale;
    int order = 0;
};

std::vector<UiItem> ListUi(const SceneObject& root);
/// Only the items that take a hit at the point.
std::vector<UiItem> ListUiAt(const SceneObject& root, Vec2 point);
std::vector<WorldItem> ListWorld(const SceneObject& root);

}  // namespace detail
}  // namespace vintaro

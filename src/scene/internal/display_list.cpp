/*
 * Walks the active tree from parent to child, handing down bounds, clip, opacity and order by
 * value, so siblings do not affect each other. Drawing and hit testing share the same UI walk and
 * differ in the filter that picks items. The flat list is then sorted by order, with tree order
 * deciding ties.
 */
#include "scene/internal/display_list.h"

#include <algorithm>

#include "platform/device.h"
#include "scene/camera.h"
#include "scene/canvas.h"
#include "scene/scene_object.h"
#include "scene/visual.h"
#include "scene/world.h"

namespace vintaro::detail {

namespace {

/// Items of equal order stay as they are.
template <typename Item>
std::vector<Item> InDrawOrder(const std::vector<Item>& items) {
    // The index as second key makes a plain sort keep ties in place: orders 0, 5, 0 become (0,0),
    // (0,2), (5,1).
    std::vector<std::pair<int, size_t>> keys;
    keys.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) keys.emplace_back(items[i].order, i);
    if (!std::ranges::is_sorted(keys)) std::ranges::sort(keys);

    std::vector<Item> sorted;
    sorted.reserve(items.size());
    for (const auto& [order, index] : keys) sorted.push_back(items[index]);
    return sorted;
}

/// `item` arrives with the parent's bounds and with what the ancestors hand down.
template <typename Filter>
void CollectUi(const SceneObject& object, UiItem item, const Filter& wanted, std::vector<UiItem>& items) {
    // Cuts off the whole subtree, whatever the children's own state.
    if (!object.IsActive()) return;
    const ObjectState& state = object.State();
    item.bounds = object.Rect().BoundsWithin(item.bounds);
    if (const Canvas* canvas = IfEnabled(state.canvas)) {
        // Replaces the inherited order instead of adding to it. The opacity of the ancestors still
        // applies.
        item.order = canvas->SortOrder();
        item.clip.reset();
    }
    if (const Opacity* opacity = IfEnabled(state.opacity)) item.alpha *= opacity->Alpha();

    item.visual = IfEnabled(state.visual);
    if (item.visual != nullptr && wanted(item)) items.push_back(item);

    if (IfEnabled(state.clip) != nullptr) {
        // Set after the object's own visual was listed, so a clip affects the descendants alone.
        // Clips that do not overlap give an empty rectangle rather than no clip, which would show
        // everything.
        item.clip = item.clip ? item.clip->Intersection(item.bounds).value_or(Rect{}) : item.bounds;
    }
    for (int i = 0, count = object.ChildCount(); i < count; ++i) CollectUi(object.ChildAt(i), item, wanted, items);
}

template <typename Filter>
std::vector<UiItem> ListUiWhere(const SceneObject& root, const Filter& wanted) {
    UiItem screen;
    screen.bounds = Rect::FromCorners({}, Device::ScreenSize());
    std::vector<UiItem> items;
    CollectUi(root, screen, wanted, items);
    return InDrawOrder(items);
}

bool Covers(const Rect& area, Vec2 point) {
    // The size test keeps an empty clip from matching a point that lies exactly on its corner.
    return area.width > 0 && area.height > 0 && area.Contains(point);
}

void CollectWorld(const SceneObject& object, Vec2 center, Vec2 scale, std::vector<WorldItem>& items) {
    if (!object.IsActive()) return;
    // The position uses the parent's scale, so this comes before the object's own scale is
    // applied. At 100 pixels per unit, a local x of 2 moves it by 200, and a local scale of 0.5
    // leaves 50 for its children.
    center += object.LocalPosition() * scale;
    scale = scale * object.LocalScale();
    if (const WorldVisual* visual = IfEnabled(object.State().worldVisual)) {
        items.push_back({visual, center, scale, visual->DrawOrder()});
    }
    for (int i = 0, count = object.ChildCount(); i < count; ++i) CollectWorld(object.ChildAt(i), center, scale, items);
}

}  // namespace

std::vector<UiItem> ListUi(const SceneObject& root) {
    return ListUiWhere(root, [](const UiItem& item) { return item.alpha > 0; });
}

std::vector<UiItem> ListUiAt(const SceneObject& root, Vec2 point) {
    return ListUiWhere(root, [point](const UiItem& item) {
        return item.visual->TakesHits() && Covers(item.bounds, point) && (!item.clip || Covers(*item.clip, point));
    });
}

std::vector<WorldItem> ListWorld(const SceneObject& root) {
    const float unit = Camera::PixelsPerUnit();
    std::vector<WorldItem> items;
    CollectWorld(root, Camera::WorldToScreen({}), {unit, unit}, items);
    return InDrawOrder(items);
}

}  // namespace vintaro::detail

/*
 * Anchors objects to a stretch of their parent's width; a slot from 0.75 to 1 takes the last
 * quarter.
 */
#include "play/bars/bar_slot.h"

#include <utility>

#include "scene/scene_object.h"

namespace vintaro {

void PlaceInSlot(SceneObject& object, BarSlot slot, Insets insets) {
    object.Rect().Span({slot.from, 0}, {slot.to, 1}, insets);
}

SceneObject& AddZone(SceneObject& parent, std::string name, BarSlot slot) {
    SceneObject& zone = parent.AddChild(std::move(name));
    PlaceInSlot(zone, slot);
    return zone;
}

}  // namespace vintaro

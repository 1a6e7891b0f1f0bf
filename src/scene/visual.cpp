/*
 * Enters a visual in its object's state when it is made, and passes changes of its colour, hit
 * flag and state tint through SetShown.
 */
#include "scene/visual.h"

#include "scene/scene_object.h"

namespace vintaro {

Visual::Visual(SceneObject& object, Color color, bool takesHits)
    : Component(object), color_(color), takesHits_(takesHits) {
    detail::Occupy(object.State().visual, this);
}

Visual& Visual::SetColor(Color color) {
    SetShown(color_, color);
    return *this;
}

Visual& Visual::SetTakesHits(bool takesHits) {
    SetShown(takesHits_, takesHits);
    return *this;
}

void Visual::SetStateTint(Color tint) {
    SetShown(stateTint_, tint);
}

}  // namespace vintaro

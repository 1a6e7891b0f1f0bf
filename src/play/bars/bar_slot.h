// A stretch of a bar, in fractions of its width.
#pragma once

#include <string>

#include "scene/alignment.h"

namespace vintaro {

class SceneObject;

struct BarSlot {
    float from = 0;
    float to = 1;
};

/// Over the full height of the parent, less the insets.
void PlaceInSlot(SceneObject& object, BarSlot slot, Insets insets = {});
SceneObject& AddZone(SceneObject& parent, std::string name, BarSlot slot);

}  // namespace vintaro

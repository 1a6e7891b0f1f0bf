// A white gear with smooth edges, drawn in code.
#pragma once

#include "scene/sprite.h"

namespace vintaro::TarvoGearIcon {

inline constexpr int TeethCount = 8;

/// The first call decides the size in pixels; later ones give the same sprite.
Sprite GetSprite(int size);

}  // namespace vintaro::TarvoGearIcon

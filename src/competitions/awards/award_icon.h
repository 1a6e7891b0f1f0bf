// The picture of an award, as the awards bar and the gallery show it.
#pragma once

#include "competitions/awards/collectible_api.h"

namespace vintaro {

class Image;
class SceneObject;

/// "Icon": the coin, or the collectible's picture.
Image& CreateAwardIcon(SceneObject& parent, const CollectibleApi::CollectibleEntry& entry, float size);

}  // namespace vintaro

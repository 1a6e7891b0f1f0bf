// Scales bitmaps with better quality than the renderers do.
#pragma once

#include "scene/sprite.h"

namespace vintaro::detail {

/// Shrinking averages whole areas, and transparent pixels lend no colour to their neighbours.
Bitmap Resample(const Bitmap& source, PixelSize size, Scaling scaling);

}  // namespace vintaro::detail

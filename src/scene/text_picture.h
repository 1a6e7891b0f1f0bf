// Text drawn into a picture instead of onto the screen.
#pragma once

#include <string_view>

#include "platform/bitmap.h"

namespace vintaro {

/// One centred black line on opaque white, at the largest size between the two that fits between the side insets.
Bitmap RenderTextStrip(std::string_view text, PixelSize size, float sideInset, float fontSize, float minFontSize);

}  // namespace vintaro

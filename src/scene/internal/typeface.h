// The font of a Runtime, opened on first use.
#pragma once

#include "platform/font.h"
#include "scene/text_style.h"

namespace vintaro::detail {

Font& Typeface();

constexpr FontStyle FaceOf(TextStyle style) {
    return {.bold = style.bold, .italic = style.italic};
}

}  // namespace vintaro::detail

// Text as characters with looks: taken literally, or read from rich-text tags.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/color.h"
#include "scene/text_style.h"

namespace vintaro::detail {

struct TextLook {
    TextStyle style;
    /// In place of the label's colour.
    std::optional<Color> color;
    /// Drawn behind the characters.
    std::optional<Color> mark;
    /// The size is `fixedSize`, or else the label's font size times `sizeFactor`.
    std::optional<float> fixedSize;
    float sizeFactor = 1;
    std::string link;
};

struct StyledCharacter {
    char32_t value;
    /// Index into the looks.
    size_t look;
};

struct StyledText {
    std::vector<StyledCharacter> characters;
    std::vector<TextLook> looks;
};

StyledText PlainText(std::string_view text, TextStyle style);
/// Unknown and malformed tags stay in the text.
StyledText RichText(std::string_view text, TextStyle style);

}  // namespace vintaro::detail

/*
 * Turns colour text into float components, and components into bytes or blends. Text starting with
 * "#" is read as hex digits; other text is looked up by name.
 */
#include "base/color.h"

#include <array>

#include "base/numeric.h"
#include "base/text.h"

namespace vintaro {
namespace {

// Values are 0xRRGGBB; FromHex adds full alpha.
constexpr std::pair<std::string_view, uint32_t> kNamedColors[] = {
    {"black", 0x000000}, {"white", 0xFFFFFF},   {"grey", 0x808080},   {"gray", 0x808080},   {"red", 0xFF0000},
    {"green", 0x008000}, {"blue", 0x0000FF},    {"yellow", 0xFFFF00}, {"orange", 0xFFA500}, {"purple", 0x800080},
    {"cyan", 0x00FFFF},  {"magenta", 0xFF00FF}, {"lime", 0x00FF00},
};

std::optional<Color> ParseHexColor(std::string_view digits) {
    const size_t count = digits.size();
    if (count != 3 && count != 4 && count != 6 && count != 8) return std::nullopt;
    const size_t digitsPerChannel = count <= 4 ? 1 : 2;
    // Alpha starts at 1 for the forms without it.
    std::array<float, 4> channels{0, 0, 0, 1};
    for (size_t at = 0; at < count; at += digitsPerChannel) {
        const std::optional<int> high = HexDigitValue(digits[at]);
        // With one digit per channel this is the same digit again, so "F80" reads as FF, 88, 00.
        const std::optional<int> low = HexDigitValue(digits[at + digitsPerChannel - 1]);
        if (!high || !low) return std::nullopt;
        channels.at(at / digitsPerChannel) = static_cast<float>(*high * 16 + *low) / 255;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (text.starts_with('#')) return ParseHexColor(text.substr(1));
    for (const auto& [name, rgb] : kNamedColors) {
        if (EqualsIgnoreCase(text, name)) return Color::FromHex(rgb);
    }
    return std::nullopt;
}

uint8_t ColorByte(float component) {
    // Clamping must come before the cast: 1.2 would give 306, which wraps to 50 in a byte.
    return static_cast<uint8_t>(RoundToInt(Clamp01(component) * 255));
}

Color Lerp(const Color& from, const Color& to, float t) {
    // Alpha blends too. Halfway from opaque red to kTransparent is {0.5, 0, 0, 0.5}, darker as
    // well as fainter.
    return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}

}  // namespace vintaro

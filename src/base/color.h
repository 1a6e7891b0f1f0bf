// Colours as the theme and the palettes give them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vintaro {

/// Components run from 0 to 1, not premultiplied. Larger ones are allowed and are clamped when drawn.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    /// From 0xRRGGBB.
    static constexpr Color FromHex(uint32_t rgb, float alpha = 1) {
        const auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFFU) / 255; };
        return {channel(16), channel(8), channel(0), alpha};
    }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// Tints one colour by another.
    constexpr Color operator*(const Color& tint) const { return {r * tint.r, g * tint.g, b * tint.b, a * tint.a}; }
    constexpr bool operator==(const Color&) const = default;
};

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kTransparent{0, 0, 0, 0};

/// A component clamped to 0..1 and scaled to 0..255.
uint8_t ColorByte(float component);

/// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a basic colour name such as "red".
std::optional<Color> ParseHtmlColor(std::string_view text);

/// `t` is clamped to 0..1.
Color Lerp(const Color& from, const Color& to, float t);

}  // namespace vintaro

/*
 * Works out the weights per axis first, one list of source columns for each result column and one
 * of source rows for each result row. Blending a result pixel then only multiplies the two weights
 * and sums.
 */
#include "scene/internal/resample.h"

#include <algorithm>
#include <cmath>

namespace vintaro::detail {

namespace {

/// The share of one source row or column in a pixel of the result.
struct Tap {
    int index;
    float weight;
};

// Each result pixel averages a window of the source. A window one source pixel wide is linear interpolation.
std::vector<std::vector<Tap>> TapsFor(int from, int to, Scaling scaling) {
    const float step = static_cast<float>(from) / static_cast<float>(to);
    // From 4 to 2 the window is 2, so pixel 0 averages sources 0 and 1 at 0.5 each. From 2 to 4
    // the step is 0.5: Smooth widens the window to 1 and mixes neighbours, otherwise each result
    // pixel copies one source pixel.
    const float window = scaling == Scaling::Smooth ? std::max(step, 1.0F) : step;
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(to));
    for (int i = 0; i < to; ++i) {
        const float begin = (static_cast<float>(i) + 0.5F) * step - window / 2;
        const float end = begin + window;
        for (float edge = std::floor(begin); edge < end; ++edge) {
            const float overlap = std::min(end, edge + 1) - std::max(begin, edge);
            // A window may reach past the border; clamping gives that share to the edge pixel, so
            // the weights still add up to 1.
            taps[static_cast<size_t>(i)].push_back({std::clamp(static_cast<int>(edge), 0, from - 1), overlap / window});
        }
    }
    return taps;
}

// The cast truncates, so adding a half rounds to nearest: 127.6 gives 128.
uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::min(value + 0.5F, 255.0F));
}

Rgba Blend(const Bitmap& source, const std::vector<Tap>& columns, const std::vector<Tap>& rows) {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;
    for (const Tap& row : rows) {
        for (const Tap& column : columns) {
            const Rgba& pixel = source.At(column.index, row.index);
            const float weight = row.weight * column.weight * static_cast<float>(pixel.a);
            red += weight * static_cast<float>(pixel.r);
            green += weight * static_cast<float>(pixel.g);
            blue += weight * static_cast<float>(pixel.b);
            alpha += weight;
        }
    }
    // With nothing but transparent pixels in the window, the divisions below would be by zero.
    if (alpha <= 0) return {};
    return {ToByte(red / alpha), ToByte(green / alpha), ToByte(blue / alpha), ToByte(alpha)};
}

}  // namespace

Bitmap Resample(const Bitmap& source, PixelSize size, Scaling scaling) {
    if (source.size == size) return source;
    const auto columns = TapsFor(source.size.width, size.width, scaling);
    const auto rows = TapsFor(source.size.height, size.height, scaling);
    Bitmap result(size);
    auto pixel = result.pixels.begin();
    for (const auto& row : rows) {
        for (const auto& column : columns) *pixel++ = Blend(source, column, row);
    }
    return result;
}

}  // namespace vintaro::detail

// The pictures of prizes: a placeholder at once, and the real one when its download has ended. Each is downloaded at
// most once per run of the program, and is known by its code or, lacking one, by its address.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "scene/sprite.h"

namespace vintaro::CollectibleImageCache {

/// A larger download counts as failed, and so do an SVG and a picture with a side above kMaxPictureSide.
inline constexpr size_t kMaxDownloadBytes = size_t{8} << 20;

/// The picture to show now; empty without address and code. `onReady` gets the final one, at once if that is known.
Sprite GetSprite(const std::string& imageUrl, const std::string& code,
                 std::function<void(const Sprite&)> onReady = nullptr);

/// Makes an address on the game server absolute. Nothing for an empty one.
std::optional<std::string> ResolveImageUrl(std::string_view imageUrl);

}  // namespace vintaro::CollectibleImageCache

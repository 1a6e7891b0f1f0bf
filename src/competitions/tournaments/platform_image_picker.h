// The system's dialog for choosing a picture, through which a prize image would be uploaded.
#pragma once

namespace vintaro::PlatformImagePicker {

/// None of the platforms that the game runs on offers one.
inline constexpr bool IsSupported = false;

}  // namespace vintaro::PlatformImagePicker

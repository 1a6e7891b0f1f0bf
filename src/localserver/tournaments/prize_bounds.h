// What one prize picture may be, and what the pictures of one account may take of the disk.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vintaro::localserver {

/// What the game is willing to decode.
inline constexpr std::size_t kMaxImageBytes = std::size_t{8} << 20;
inline constexpr std::uint32_t kMaxImageSide = 4096;
/// The largest picture in base64, and its name.
inline constexpr std::size_t kMaxUploadBytes = kMaxImageBytes / 3 * 4 + (std::size_t{64} << 10);
/// The uploaded pictures that one account keeps: four of the largest, or a hundred of the few hundred KiB that a prize
/// picture usually weighs. Those on someone's award after their owner let go of them no longer count.
inline constexpr std::int64_t kMaxPictureBytesPerAccount = std::int64_t{32} << 20;

}  // namespace vintaro::localserver

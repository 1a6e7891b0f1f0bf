// Reads an uploaded PNG through to its last pixel without keeping one, so that only a picture that every player's game
// can draw is stored.
#pragma once

#include <cstdint>
#include <string_view>

namespace vintaro::localserver {

/// Whether `bytes` is a whole PNG of at most `maxSide` pixels a side: its chunks intact by their checksums, its header
/// one that decoders take, a palette where it needs one, and its pixel data inflating to exactly the rows that its
/// size and format take, each with a known filter. What follows its end is no part of it and is not read.
bool IsWholePng(std::string_view bytes, std::uint32_t maxSide);

}  // namespace vintaro::localserver

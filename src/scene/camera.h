// Maps the world, where the board is drawn, onto the screen.
#pragma once

#include "base/geometry.h"

namespace vintaro {

/// The world's origin is the middle of the screen, y points up, and the screen is always kWorldHeight units high.
namespace Camera {

inline constexpr float kWorldHeight = 10;

/// Logical pixels per world unit.
float PixelsPerUnit();
Vec2 ScreenToWorld(Vec2 point);
Vec2 WorldToScreen(Vec2 point);

}  // namespace Camera
}  // namespace vintaro

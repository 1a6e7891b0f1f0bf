// Turns SDL's mouse, finger, wheel and key events into the game's input.
#pragma once

#include <SDL.h>

#include "platform/input_queue.h"

namespace vintaro {

struct WindowMetrics {
    /// In the units of mouse positions.
    Vec2 windowSize;
    Vec2 logicalSize;
};

/// Ignores events that are no input.
void QueueSdlInput(const SDL_Event& event, const WindowMetrics& metrics, InputQueue& queue);

}  // namespace vintaro

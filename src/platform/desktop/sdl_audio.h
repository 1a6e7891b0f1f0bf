// Sound through SDL_mixer. The device is opened for the first sound; without one the game is silent.
#pragma once

#include <memory>

#include "platform/audio.h"

namespace vintaro {

std::unique_ptr<AudioOutput> MakeSdlAudio();

}  // namespace vintaro

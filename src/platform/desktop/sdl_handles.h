// Owning pointers for SDL's objects.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include <SDL.h>

namespace vintaro {

struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

template <typename T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

/// Owns what an SDL call made, or throws SDL's reason when it made nothing.
template <typename T>
SdlPtr<T> SdlChecked(T* made) {
    if (made == nullptr) throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
    return SdlPtr<T>(made);
}

}  // namespace vintaro

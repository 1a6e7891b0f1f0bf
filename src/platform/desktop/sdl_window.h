// The game's window and its renderer.
#pragma once

#include <optional>

#include "platform/bitmap.h"
#include "platform/desktop/sdl_handles.h"

namespace vintaro {

class SdlWindow {
public:
    /// Without a size it opens as an upright 9:16 window that fits the display. Throws when there is no display.
    explicit SdlWindow(std::optional<PixelSize> size);

    SDL_Window* Handle() const { return window_.get(); }
    SDL_Renderer* Renderer() const { return renderer_.get(); }

private:
    struct Video {
        Video();
        ~Video() { SDL_Quit(); }
    };

    void Open(PixelSize size, Uint32 rendererFlags);
    void SetIcon();

    Video video_;
    SdlPtr<SDL_Window> window_;
    SdlPtr<SDL_Renderer> renderer_;
};

}  // namespace vintaro

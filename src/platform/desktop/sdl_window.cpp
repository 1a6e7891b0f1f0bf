/*
 * Starts SDL's video, makes a hidden window with a renderer and shows it once it is ready.
 * Hardware rendering is tried where a graphics device is found or Wayland requires it; if that is
 * skipped, fails or turns out to be emulated, Open replaces window and renderer with a software
 * pair. Video is the first member, so SDL shuts down only after both are destroyed.
 */
#include "platform/desktop/sdl_window.h"

#include <algorithm>

#include <SDL_opengl.h>
#include <unistd.h>

#include "base/resources.h"
#include "base/text.h"

namespace vintaro {
namespace {

constexpr int kMinimumSide = 270;

PixelSize SizeForDisplay() {
    // These values stand if SDL cannot tell the display's bounds.
    SDL_Rect usable{0, 0, 1920, 1080};
    SDL_GetDisplayUsableBounds(0, &usable);
    // Leaves room for the window's frame.
    const int unit = std::max(std::min(usable.h * 9 / 10 / 16, usable.w / 9), kMinimumSide / 9);
    return {9 * unit, 16 * unit};
}

bool IsDriver(std::string_view name) {
    // Needs the video to be started: before that the name is null, which a string_view cannot be
    // compared with.
    return SDL_GetCurrentVideoDriver() == name;
}

/// Asked before OpenGL is touched: merely loading its emulation costs more memory than the whole game.
bool HasGraphicsDevice() {
    return access("/dev/dri", F_OK) == 0 || access("/dev/nvidiactl", F_OK) == 0;
}

bool IsEmulatedOpenGl() {
    // Looked up at run time, so that a renderer without OpenGL simply yields null, which counts as
    // not emulated.
    const auto getString = reinterpret_cast<decltype(&glGetString)>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString != nullptr ? reinterpret_cast<const char*>(getString(GL_RENDERER)) : nullptr;
    return name != nullptr && (Contains(name, "llvmpipe") || Contains(name, "softpipe") || Contains(name, "Software"));
}

}  // namespace

SdlWindow::Video::Video() {
    // SDL reads some hints only while it starts, so they are set before SDL_Init.
    SDL_SetHint(SDL_HINT_APP_NAME, "Vintaro");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Otherwise SDL would also report a finger as a mouse, and one tap would be queued as two
    // presses.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("No display: ") + SDL_GetError());
}

SdlWindow::SdlWindow(std::optional<PixelSize> size) {
    // SDL falls back to an invisible screen, where the game would run for ever unseen.
    if ((IsDriver("offscreen") || IsDriver("dummy")) && SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
        // A driver that was asked for by name, through the hint or its environment variable, is
        // let through.
        throw std::runtime_error("No display: the game needs X11 or Wayland");
    }
    const PixelSize windowSize = size.value_or(SizeForDisplay());
    // Wayland has no way to show a picture without OpenGL.
    const bool needsOpenGl = IsDriver("wayland");
    if (HasGraphicsDevice() || needsOpenGl) Open(windowSize, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_ || (!needsOpenGl && IsEmulatedOpenGl())) {
        // Keeps SDL from showing the software picture through an accelerated renderer, which would
        // bring OpenGL back.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        Open(windowSize, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) throw std::runtime_error(std::string("Cannot draw: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(Handle(), kMinimumSide, kMinimumSide);
    SetIcon();
    SDL_ShowWindow(Handle());
}

void SdlWindow::Open(PixelSize size, Uint32 rendererFlags) {
    // The renderer draws into the window, so it has to go before the window is replaced.
    renderer_.reset();
    window_ =
        SdlChecked(SDL_CreateWindow("Vintaro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                                    SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    // Null is no error yet: the constructor falls back to software and throws only if that fails
    // too.
    renderer_.reset(SDL_CreateRenderer(Handle(), -1, rendererFlags));
}

void SdlWindow::SetIcon() {
    constexpr int kSide = 128;
    std::optional<Bitmap> icon = RasterizeSvg(Resources::Load("Branding/Icon").value_or(""), {kSide, kSide});
    if (!icon) return;
    const auto [width, height] = icon->size;
    // The surface borrows the icon's pixels. SDL makes its own copy for the window, so both may go
    // at the end of this method.
    const SdlPtr<SDL_Surface> surface(SDL_CreateRGBSurfaceWithFormatFrom(
        icon->pixels.data(), width, height, 32, width * static_cast<int>(sizeof(Rgba)), SDL_PIXELFORMAT_RGBA32));
    SDL_SetWindowIcon(Handle(), surface.get());
}

}  // namespace vintaro

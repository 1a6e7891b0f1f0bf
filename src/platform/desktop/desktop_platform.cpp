#include "platform/desktop/desktop_platform.h"

#include <ifaddrs.h>
#include <net/if.h>

#include "base/log.h"
#include "base/numeric.h"
#include "base/scope_guard.h"
#include "base/text.h"
#include "platform/desktop/process.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/sdl_input.h"
#include "platform/desktop/sdl_window.h"
#include "platform/desktop/single_instance.h"
#include "platform/device.h"

namespace vintaro {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;
/// After this long without drawing, input or transfers, frames come only with an event or every kIdleWaitMs.
constexpr double kIdleAfterSeconds = 0.4;
constexpr int kIdleWaitMs = 100;

/// A mouse that has left the window hovers over nothing. It is moved under the id of no touch, to spare a drag.
constexpr Vec2 kOutsideWindow{-1, -1};
constexpr int kNoTouchId = -1;

}  // namespace

DesktopPlatform::DesktopPlatform(DesktopOptions options, SingleInstance& instance)
    : options_(std::move(options)),
      instance_(instance),
      window_(std::make_unique<SdlWindow>(options_.windowSize)),
      graphics_(window_->Renderer()),
      audio_(MakeSdlAudio()),
      secrets_(options_.dataFolder) {}

DesktopPlatform::~DesktopPlatform() = default;

void DesktopPlatform::WaitForNextFrame(bool drewLastFrame) {
    const double now = clock_.MonotonicSeconds();
    if (drewLastFrame || input_.HasBacklog() || !input_.CurrentFrame().touches.empty() || http_.IsBusy()) {
        lastActivitySeconds_ = now;
    }
    if (now - lastActivitySeconds_ > kIdleAfterSeconds) SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
    const int restMs = FloorToInt((frameStartSeconds_ + kFrameSeconds - clock_.MonotonicSeconds()) * 1000);
    if (restMs > 0) SDL_Delay(restMs);
    frameStartSeconds_ = clock_.MonotonicSeconds();
}

void DesktopPlatform::PumpEvents(DeviceEvents& events) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            RequestQuit();
        } else if (event.type == SDL_WINDOWEVENT) {
            OnWindowEvent(event.window, events);
        } else {
            int width = 0;
            int height = 0;
            SDL_GetWindowSize(window_->Handle(), &width, &height);
            const Vec2 windowSize{static_cast<float>(width), static_cast<float>(height)};
            QueueSdlInput(event, {windowSize, LogicalScreenSize(graphics_.OutputSize())}, input_);
        }
    }
    // SDL ends a round of polling where the first look of the round ended, so a window's close that came meanwhile
    // comes out only in the next frame, while a link is read at once: a game that took the link now would end with it.
    // So SDL looks again once the link has been read, and a close that it finds leaves the link with its sender.
    bool quitWaits = false;
    const auto noQuitWaits = [&quitWaits] {
        SDL_PumpEvents();
        quitWaits = SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
        return !quitWaits;
    };
    if (const std::optional<std::string> link = instance_.TakeLink(noQuitWaits)) {
        SDL_RaiseWindow(window_->Handle());
        if (!link->empty()) events.linkOpened.Fire(*link);
    }
    if (quitWaits) RequestQuit();
}

void DesktopPlatform::OnWindowEvent(const SDL_WindowEvent& event, DeviceEvents& events) {
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            events.exposed.Fire();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            SetPaused(true, events);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            SetPaused(false, events);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            input_.Move(kNoTouchId, kOutsideWindow);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            events.focusChanged.Fire(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            input_.Cancel(InputQueue::kMouseTouchId);
            events.focusChanged.Fire(false);
            break;
        default:
            break;
    }
}

void DesktopPlatform::SetPaused(bool paused, DeviceEvents& events) {
    if (std::exchange(paused_, paused) != paused) events.pauseChanged.Fire(paused);
}

void DesktopPlatform::StopTakingLinks() {
    instance_.StopTakingLinks();
}

void DesktopPlatform::RequestQuit() {
    quitRequested_ = true;
    // The game may run a frame and wait for the next before it ends, and a link sent meanwhile would be lost.
    StopTakingLinks();
}

uint64_t DesktopPlatform::RandomSeed() {
    return Random::FreshSeed();
}

std::string DesktopPlatform::ClipboardText() {
    char* text = SDL_GetClipboardText();
    const ScopeExit release([text] { SDL_free(text); });
    return SanitizeUtf8(text != nullptr ? text : "");
}

void DesktopPlatform::SetClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) throw std::runtime_error(SDL_GetError());
}

bool DesktopPlatform::OpenBrowser(const std::string& url) {
    // Long enough for xdg-open to find no browser; one that it starts may go on running.
    constexpr int kGiveUpWaitMs = 500;
    if (StartDetached({"xdg-open", url}, "/dev/null", kGiveUpWaitMs)) return true;
    Log::Warning("Device: xdg-open is not installed or found no browser, so the page is not open.");
    return false;
}

bool DesktopPlatform::HasNetwork() const {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return true;
    const ScopeExit release([interfaces] { freeifaddrs(interfaces); });
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        if ((entry->ifa_flags & IFF_RUNNING) != 0 && (entry->ifa_flags & IFF_LOOPBACK) == 0) return true;
    }
    return false;
}

}  // namespace vintaro

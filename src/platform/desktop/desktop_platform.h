// The Linux desktop as the game's device.
#pragma once

#include <memory>

#include "base/clock.h"
#include "platform/audio.h"
#include "platform/desktop/curl_http.h"
#include "platform/desktop/desktop_bridge.h"
#include "platform/desktop/keyring_storage.h"
#include "platform/desktop/sdl_graphics.h"
#include "platform/input_queue.h"
#include "platform/platform.h"

struct SDL_WindowEvent;

namespace vintaro {

class SdlWindow;
class SingleInstance;

struct DesktopOptions {
    std::string dataFolder;
    std::string cacheFolder;
    std::optional<PixelSize> windowSize;
    std::string launchLink;
};

class DesktopPlatform final : public Platform {
public:
    /// Opens the window; throws when that fails.
    DesktopPlatform(DesktopOptions options, SingleInstance& instance);
    ~DesktopPlatform() override;

    /// Holds the loop to the frame rate, and to a much lower one while nothing is going on.
    void WaitForNextFrame(bool drewLastFrame);

    void PumpEvents(DeviceEvents& events) override;
    const Clock& GetClock() const override { return clock_; }
    uint64_t RandomSeed() override;
    InputQueue& Input() override { return input_; }
    Graphics& GetGraphics() override { return graphics_; }
    AudioOutput& Audio() override { return *audio_; }
    HttpClient& Http() override { return http_; }
    SecureStorage& Secrets() override { return secrets_; }
    AndroidBridge& Android() override { return bridge_; }
    std::string DataFolder() const override { return options_.dataFolder; }
    std::string CacheFolder() const override { return options_.cacheFolder; }
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;
    bool OpenBrowser(const std::string& url) override;
    std::string LaunchLink() const override { return options_.launchLink; }
    /// A second start then waits for this game to end, and opens its link itself.
    void StopTakingLinks() override;
    bool HasNetwork() const override;
    bool IsWebPlayer() const override { return false; }
    void RequestQuit() override;
    bool QuitRequested() const override { return quitRequested_; }

private:
    void OnWindowEvent(const SDL_WindowEvent& event, DeviceEvents& events);
    void SetPaused(bool paused, DeviceEvents& events);

    DesktopOptions options_;
    SingleInstance& instance_;
    SystemClock clock_;
    std::unique_ptr<SdlWindow> window_;
    SdlGraphics graphics_;
    std::unique_ptr<AudioOutput> audio_;
    InputQueue input_;
    CurlHttp http_;
    KeyringStorage secrets_;
    DesktopBridge bridge_{*this};
    double frameStartSeconds_ = 0;
    double lastActivitySeconds_ = 0;
    bool paused_ = false;
    bool quitRequested_ = false;
};

}  // namespace vintaro

/*
 * Gives game code static access to the platform's input, screen, preferences, browser and
 * clipboard. A DeviceRuntime has to exist first: it fills a service of the Runtime that the static
 * methods look up, and they throw without it. BeginFrame, run at the start of a frame, pumps
 * events and refreshes the screen size that is then returned until the next one.
 */
#include "platform/device.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/files.h"
#include "base/log.h"
#include "platform/android_bridge.h"
#include "platform/graphics.h"
#include "platform/http.h"
#include "platform/input_queue.h"
#include "platform/preferences.h"

namespace vintaro {
namespace {

/// The Runtime's first service, and so the last to be destroyed.
struct AttachedDevice {
    ~AttachedDevice() {
        // Null when construction ended before the preferences were made.
        if (preferences) preferences->Save();
    }

    // Borrowed: the platform has to outlive its use through Device.
    Platform* platform = nullptr;
    std::unique_ptr<Preferences> preferences;
    DeviceEvents events;
    Vec2 screenSize;
};

AttachedDevice& Attached() {
    auto* device = Runtime::FindService<AttachedDevice>();
    if (device == nullptr) throw std::logic_error("This thread has no DeviceRuntime");
    return *device;
}

}  // namespace

DeviceRuntime::DeviceRuntime(Platform& platform) : runtime_(platform.GetClock(), platform.RandomSeed()) {
    // The member runtime_ is already constructed here, so the service has a Runtime to live in.
    auto& device = Runtime::Service<AttachedDevice>();
    device.platform = &platform;
    device.preferences = std::make_unique<Preferences>(JoinPath(platform.DataFolder(), "prefs.json"));
    device.screenSize = LogicalScreenSize(platform.GetGraphics().OutputSize());
}

Vec2 LogicalScreenSize(PixelSize output) {
    constexpr float kArea = 1080.0F * 1920;
    // At least 1, so that an output without any area does not divide by zero.
    const Vec2 real{static_cast<float>(std::max(output.width, 1)), static_cast<float>(std::max(output.height, 1))};
    // Keeps the proportions and scales to a fixed area, so layouts get equal room on every shape
    // of screen. An output of 540 by 960 is scaled by 2 to 1080 by 1920, and 1000 by 1000 by 1.44
    // to 1440 by 1440.
    const Vec2 logical = real * std::sqrt(kArea / (real.x * real.y));
    return {std::round(logical.x), std::round(logical.y)};
}

void Device::BeginFrame() {
    AttachedDevice& device = Attached();
    Runtime::Current().BeginFrame();
    // Pumped before the size is read, so that a resize handled here already counts in this frame.
    device.platform->PumpEvents(device.events);
    device.screenSize = LogicalScreenSize(device.platform->GetGraphics().OutputSize());
    device.platform->Input().NextFrame();
    device.platform->Http().Poll();
}

Platform& Device::Get() {
    return *Attached().platform;
}

DeviceEvents& Device::Events() {
    return Attached().events;
}

const InputFrame& Device::Input() {
    return Get().Input().CurrentFrame();
}

Preferences& Device::Prefs() {
    return *Attached().preferences;
}

Vec2 Device::ScreenSize() {
    return Attached().screenSize;
}

bool Device::OpenUrl(const std::string& url) {
    if (IsWebUrl(url)) return Get().OpenBrowser(url);
    Log::Warning("Device: refused to open an address that is neither http nor https.");
    return false;
}

bool Device::CopyText(const std::string& text) {
    try {
        Get().SetClipboardText(text);
        // Reports a refusal as false, so callers need not catch anything derived from
        // std::exception.
        return true;
    } catch (const std::exception& error) {
        Log::Warning("Device: the clipboard refused the text. {}", error.what());
        return false;
    }
}

void AppLifecycle::Quit() {
    Device::Get().Android().FinishAndRemoveTask();
}

}  // namespace vintaro

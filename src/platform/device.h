// How game code reaches the device that it runs on.
#pragma once

#include <string>

#include "base/geometry.h"
#include "base/runtime.h"
#include "platform/platform.h"

namespace vintaro {

class Preferences;
struct InputFrame;
struct PixelSize;

/// A Runtime on a platform. The Device functions work for as long as it exists.
class DeviceRuntime {
public:
    explicit DeviceRuntime(Platform& platform);

private:
    Runtime runtime_;
};

/// The size in logical pixels of a window: its shape, with the area of 1080 x 1920. Both sides are whole numbers.
Vec2 LogicalScreenSize(PixelSize output);

namespace Device {

/// The one density that the game is laid out for, in logical pixels per inch.
inline constexpr float kDpi = 240;

/// The first steps of every frame: time, device events, input and network completions.
void BeginFrame();

/// For clipboard, folders, graphics, secrets, the Android bridge and the traits.
Platform& Get();
DeviceEvents& Events();
const InputFrame& Input();
/// Unsaved changes are written when the Runtime ends.
Preferences& Prefs();

/// In logical pixels; constant during a frame.
Vec2 ScreenSize();

/// Opens an http or https address in the browser and refuses any other. False when it was not opened.
bool OpenUrl(const std::string& url);

/// Puts text on the clipboard. False, with a log line, when the clipboard refused it.
bool CopyText(const std::string& text);

}  // namespace Device

namespace AppLifecycle {

/// Ends the app by finishing its activity.
void Quit();

}  // namespace AppLifecycle

}  // namespace vintaro

/*
 * Starts a routine that waits and then asks the device to quit; hiding the object meanwhile does
 * not stop it.
 */
#include "scene/end_screen_controller.h"

#include "platform/device.h"

namespace vintaro {

namespace {
constexpr double kSecondsUntilEnd = 1.0;
}

void EndScreenController::OnStart() {
    StartRoutine(WaitAndEnd());
}

Routine<> EndScreenController::WaitAndEnd() {
    co_await WaitSeconds(kSecondsUntilEnd);
    Device::Get().RequestQuit();
}

}  // namespace vintaro

/*
 * Keeps the completed mark as the integer 1 in the device preferences, and offers the tutorial at
 * startup only to a signed-out player without that mark.
 */
#include "tutorial/tutorial_service.h"

#include "platform/device.h"
#include "platform/preferences.h"
#include "server/auth_session.h"

namespace vintaro::TutorialService {
namespace {

constexpr std::string_view kCompletedKey = "TUTORIAL_COMPLETED";

}  // namespace

bool IsCompleted() {
    return Device::Prefs().GetInt(kCompletedKey) == 1;
}

bool ShouldShowAtStartup() {
    return !AuthSession::Instance().IsLoggedIn() && !IsCompleted();
}

void MarkCompleted() {
    Device::Prefs().SetInt(kCompletedKey, 1);
    // Written out at once rather than left to a later save.
    Device::Prefs().Save();
}

}  // namespace vintaro::TutorialService

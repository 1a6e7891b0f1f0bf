/*
 * Keeps one integer in the device preferences, where 0 means that the language is still to be
 * chosen and 1 that it was.
 */
#include "settings/first_run_language_service.h"

#include "platform/device.h"
#include "platform/preferences.h"

namespace vintaro::FirstRunLanguageService {
namespace {

constexpr const char* kSelectedKey = "DEVICE_LANGUAGE_SELECTED";

}  // namespace

bool NeedsSelection() {
    return Device::Prefs().GetInt(kSelectedKey) == 0;
}

void MarkSelected() {
    Device::Prefs().SetInt(kSelectedKey, 1);
    Device::Prefs().Save();
}

}  // namespace vintaro::FirstRunLanguageService

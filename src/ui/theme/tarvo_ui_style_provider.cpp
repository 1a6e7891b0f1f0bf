/*
 * Hands out the default palette by value and one shared change event. New settings go straight to
 * VirtualScreen, so screens hear of them when ApplyAndRefresh is called afterwards.
 */
#include "ui/theme/tarvo_ui_style_provider.h"

#include "base/runtime.h"
#include "ui/metrics/virtual_screen.h"

namespace vintaro::TarvoUiStyleProvider {

namespace {

struct ThemeListeners {
    Event<> changed;
};

}  // namespace

TarvoUiPalette Current() {
    return {};
}

std::string CurrentStyleCode() {
    return std::string(DefaultStyleCode);
}

Event<>& ThemeChanged() {
    return Runtime::Service<ThemeListeners>().changed;
}

void ApplyFromGameSettings(float minimalYXRatioPercent) {
    VirtualScreen::SetMinimalYXRatioPercent(minimalYXRatioPercent);
}

void ApplyAndRefresh() {
    ThemeChanged().Fire();
}

}  // namespace vintaro::TarvoUiStyleProvider

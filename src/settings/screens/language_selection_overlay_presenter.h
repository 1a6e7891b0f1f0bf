// The first question on a new device: the interface language. There is no way out without a choice.
#pragma once

#include <string_view>

#include "base/routine.h"
#include "settings/screens/settings_host.h"

namespace vintaro {

class OverlayFrame;
class SceneObject;

class LanguageSelectionOverlayPresenter {
public:
    /// Builds the picker, hidden, under a parent that covers the screen and lives as long as the presenter.
    LanguageSelectionOverlayPresenter(SceneObject& parent, SettingsHost& host);
    LanguageSelectionOverlayPresenter(const LanguageSelectionOverlayPresenter&) = delete;
    LanguageSelectionOverlayPresenter& operator=(const LanguageSelectionOverlayPresenter&) = delete;

    /// Shows the picker until a language is chosen, which is then stored and in use.
    Routine<> RunUntilSelected();

private:
    void OnLanguageChosen(std::string_view languageCode);

    SettingsHost& host_;
    OverlayFrame& frame_;
    bool resolved_ = false;
};

}  // namespace vintaro

// The settings screen. It is open while its object is active: Save stores what was chosen, and hiding it in any other
// way takes the choices back. Its texts follow the language by themselves.
#pragma once

#include <functional>
#include <vector>

#include "scene/component.h"
#include "settings/screens/number_set_configurator_presenter.h"
#include "settings/screens/settings_draft.h"
#include "settings/screens/settings_host.h"

namespace vintaro {

class Control;
class Label;
class OverlayFrame;

namespace SettingsRows {
struct Choice;
struct Range;
struct Volume;
}  // namespace SettingsRows

/// Add it to an inactive object that covers the screen.
class SettingsControllerScript final : public Component {
public:
    SettingsControllerScript(SceneObject& object, SettingsHost& host);

    bool HasUnsavedChanges() const { return draft_.HasUnsavedChanges(); }
    void SaveChanges();
    void CancelChanges();
    /// Stores nothing, and leaves the screen open.
    void ResetToDefaults();

private:
    void OnEnable() override;
    void OnDisable() override;

    void AddChoiceRow(const SettingsRows::Choice& row);
    void AddVolumeRow(const SettingsRows::Volume& row);
    void AddNumberSetRow();
    void AddGameKindRows();
    void AddRangeRow(const SettingsRows::Range& row);
    void AddActionButtons();
    void DisableForFiniteSets(Label& label, Control& control);

    GameSettings& Settings() const { return draft_.Settings(); }
    void OpenNumberSetDialog();
    void OnSettingsChanged();
    void RefreshControls();
    void ApplyLanguageAndVolumes();
    void ApplyStyle();
    void RefreshTheme();

    SettingsHost& host_;
    SettingsDraft draft_;
    OverlayFrame& frame_;
    SceneObject& rows_;
    NumberSetConfiguratorPresenter numberSetDialog_;
    /// One for each control: makes it show the draft, without firing its events.
    std::vector<std::function<void()>> refreshers_;
};

}  // namespace vintaro

// The creator's face of the target info bar: the working list, the value targets, and the choosers of the targeting
// mode, the number set, the game kind and the notation. Every change goes straight into the game on the board.
#pragma once

#include "board/numbers/number_system.h"
#include "play/bars/target_info/working_list_chooser.h"
#include "settings/screens/number_set_configurator_presenter.h"

namespace vintaro {

class Label;
class TextInput;

class CreatorWidgets {
public:
    /// Dialogs open in `overlayRoot`.
    CreatorWidgets(SceneObject& root, SceneObject& overlayRoot, GameControllerScript& game, BarsHost& host);
    CreatorWidgets(const CreatorWidgets&) = delete;
    CreatorWidgets& operator=(const CreatorWidgets&) = delete;

    /// Leaves the value targets alone while the creator is typing them, unless the numbers have changed.
    void Refresh();
    /// Open dialogs and what was being typed belonged to the game before.
    void OnGameChanged();

private:
    void RefreshTargeting();
    void RewriteTargetValues();
    void RefreshAppMode();
    void RefreshRepresentation();

    void OnTargetingModeChosen(int index);
    void OnAllowedNumbersClicked();
    void OnAppModeChosen(int index);
    void OnRepresentationChosen(int index);

    SceneObject& overlayRoot_;
    GameControllerScript& game_;
    BarsHost& host_;
    WorkingListChooser workingList_;
    SceneObject& targetValuesZone_;
    TextInput& targetValuesInput_;
    SceneObject& targetingModeZone_;
    Dropdown& targetingModeDropdown_;
    Label& allowedNumbersLabel_;
    Dropdown& appModeDropdown_;
    Dropdown& representationDropdown_;
    NumberSetConfiguratorPresenter numberSetConfigurator_;
    /// What the text of the value targets is written in.
    NumberSystem targetValuesNumbers_;
};

}  // namespace vintaro

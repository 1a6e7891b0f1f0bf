/*
 * Fills the editor's controls from the current game and carries the creator's choices back to it.
 * Refresh reads everything from the game logic, while the handlers at the end run the other way,
 * through the logic, the game controller or the host. The value targets are the one text that is
 * typed here, so a refresh rewrites them only if nobody is typing or if they are written in
 * numbers the game no longer uses.
 */
#include "play/bars/target_info/creator_widgets.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/rules/creator_targeting.h"
#include "board/rules/game_app.h"
#include "library/lists/game_list_working_buffer.h"
#include "play/bars/bars_host.h"
#include "play/bars/target_info/target_info_bar_layout.h"
#include "play/game_controller_script.h"
#include "scene/button.h"
#include "scene/dropdown.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/scene_object.h"
#include "scene/text_input.h"
#include "ui/bars/bar_input.h"

namespace vintaro {

using namespace TargetInfoBarLayout;

namespace {

constexpr int kTargetValuesMaxLength = 120;
// The chooser lists its labels in this order, while its indices are translated by
// CreatorTargeting, so the order has to agree with DropdownIndexOf and ModeFromDropdownIndex.
constexpr std::array kTargetingModes{TargetingMode::ValueAndPosition, TargetingMode::PositionOnly,
                                     TargetingMode::ValueOnly};

TextInput& AddTargetValuesInput(SceneObject& zone) {
    TextInput& input = CreateBarInput(zone, "CreatorTargetValuesInput", kTargetValuesMaxLength,
                                      TextKey("creator.target_values_placeholder"));
    ApplyWidgetZoneBackground(input.Background());
    return input;
}

/// Gives the button's caption.
Label& AddAllowedNumbersButton(SceneObject& root, std::function<void()> onClick) {
    SceneObject& button = AddZone(root, "AllowedNumbersHost", kCreatorAllowedNumbersSlot);
    ApplyWidgetZoneBackground(button.Add<Image>());
    button.Add<Button>(std::move(onClick));
    return AddCaption(button, "AllowedNumbersEditorLabel", Align::Center);
}

}  // namespace

// Members are initialised in the order of the class, not of this list. A zone that is a member
// must therefore be declared before the control built in it, as targetValuesZone_ is before
// targetValuesInput_.
CreatorWidgets::CreatorWidgets(SceneObject& root, SceneObject& overlayRoot, GameControllerScript& game, BarsHost& host)
    : overlayRoot_(overlayRoot),
      game_(game),
      host_(host),
      workingList_(AddZone(root, "GameListChipsZone", kGameListChipsSlot), overlayRoot, game, host),
      targetValuesZone_(AddZone(root, "CreatorTargetValuesZone", kCreatorTargetValuesSlot)),
      targetValuesInput_(AddTargetValuesInput(targetValuesZone_)),
      targetingModeZone_(root.AddChild("CreatorTargetingModeZone")),
      targetingModeDropdown_(AddCodeChooser(targetingModeZone_, "CreatorTargetingModeDropdown", Align::Center,
                                            [this](int index) { OnTargetingModeChosen(index); })),
      allowedNumbersLabel_(AddAllowedNumbersButton(root, [this] { OnAllowedNumbersClicked(); })),
      appModeDropdown_(AddCodeChooser(AddZone(root, "AppModeZone", kCreatorAppModeSlot), "AppModeDropdown",
                                      Align::Center, [this](int index) { OnAppModeChosen(index); })),
      representationDropdown_(AddCodeChooser(AddZone(root, "RepresentationZone", kCreatorRepresentationSlot),
                                             "RepresentationDropdown", Align::Center,
                                             [this](int index) { OnRepresentationChosen(index); })) {
    // What is typed reaches the game at each change, without a confirming step.
    // RewriteTargetValues sets the text with Notify::No, so filling the field from the game does
    // not come back here to be parsed into it again.
    targetValuesInput_.changed.Listen([this](const std::string& text) {
        game_.MyGameLogic().ApplyCreatorValueOnlyTargetsFromText(text);
        // The targets limit the notations on offer.
        RefreshRepresentation();
    });
}

void CreatorWidgets::Refresh() {
    workingList_.Refresh();
    RefreshTargeting();
    allowedNumbersLabel_.SetText(game_.MyGameLogic().Numbers().Set().Code);
    RefreshAppMode();
    RefreshRepresentation();
}

// The text is rewritten even in the middle of typing, unlike in Refresh. The configurator has to
// close because its callback looks up the game logic when it is called, and would apply a choice
// made for the old game to the new one.
void CreatorWidgets::OnGameChanged() {
    workingList_.OnGameChanged();
    numberSetConfigurator_.Hide();
    RewriteTargetValues();
}

void CreatorWidgets::RefreshTargeting() {
    const GameLogic& logic = game_.MyGameLogic();
    std::vector<std::string> labels;
    labels.reserve(kTargetingModes.size());
    for (const TargetingMode mode : kTargetingModes) labels.push_back(CreatorTargeting::LabelOf(mode));
    targetingModeDropdown_.SetOptions(std::move(labels),
                                      CreatorTargeting::DropdownIndexOf(logic.CreatorTargetingMode()));

    // Without value targets the input disappears and the mode chooser takes the wide slot in place
    // of its normal one.
    const bool showsValues = CreatorTargeting::ShouldShowValueInput(logic.CreatorTargetingMode());
    targetValuesZone_.SetActive(showsValues);
    PlaceInSlot(targetingModeZone_, showsValues ? kCreatorTargetingModeSlot : kCreatorWideTargetingModeSlot);
    // Changed numbers outweigh typing: the text in the field was written in the old number system,
    // but the next change would have it read in the new one.
    if (!targetValuesInput_.IsEditing() || logic.Numbers() != targetValuesNumbers_) RewriteTargetValues();
}

// The number system is remembered together with the text, as RefreshTargeting compares it with the
// game's to tell whether the text is out of date. Setting the text elsewhere without it would
// break that check.
void CreatorWidgets::RewriteTargetValues() {
    const GameLogic& logic = game_.MyGameLogic();
    targetValuesNumbers_ = logic.Numbers();
    targetValuesInput_.SetText(CreatorTargeting::FormatCommaSeparatedValues(logic.CurrentGame()), Notify::No);
}

void CreatorWidgets::RefreshAppMode() {
    const GameLogicKind current = game_.MyGameLogic().CurrentGame().LogicKind();
    std::vector<std::string> descriptions;
    descriptions.reserve(GameLogicKindInfo::AllKinds.size());
    for (const GameLogicKind kind : GameLogicKindInfo::AllKinds) {
        descriptions.push_back(HexLocalization::Get("settings.game_logic." + GameLogicKindInfo::CodeOf(kind)));
    }
    // The enum's value serves as the index, so AllKinds must list the kinds in the order of their
    // values, counting from 0. OnAppModeChosen goes back from the index through the same list.
    appModeDropdown_.SetOptions(std::move(descriptions), static_cast<int>(current));
    // The closed chooser has room for the name alone.
    appModeDropdown_.Caption().SetText(GameLogicKindInfo::TitleName(current));
}

void CreatorWidgets::RefreshRepresentation() {
    const GameLogic& logic = game_.MyGameLogic();
    std::vector<std::string> codes = logic.CompatibleRepresentationCodes();
    const auto current = std::find(codes.begin(), codes.end(), logic.Numbers().Representation().Code) - codes.begin();
    representationDropdown_.SetOptions(std::move(codes), static_cast<int>(current));
    // With a finite number set the notation is shown but cannot be chosen.
    representationDropdown_.SetInteractable(!logic.Numbers().Set().IsFinite());
}

void CreatorWidgets::OnTargetingModeChosen(int index) {
    game_.CancelTyping();
    game_.MyGameLogic().SetCreatorTargetingMode(CreatorTargeting::ModeFromDropdownIndex(index));
    game_.RefreshChoiceFieldFromSettings();
    // A full refresh, since the mode decides whether the value input is shown and which slot the
    // chooser takes. It comes after the change so that it reads the new mode.
    Refresh();
}

void CreatorWidgets::OnAllowedNumbersClicked() {
    // The configurator gets nothing back when the set was applied, or else the caption that says
    // why not. The refusal is asked for first, so a refused set never reaches ApplyAllowedNumbers.
    const auto apply = [this](const std::string& code) -> std::optional<Caption> {
        const std::optional<NumberSetRefusal> refusal = game_.MyGameLogic().RefusalOfAllowedNumbers(code);
        if (!refusal) {
            game_.ApplyAllowedNumbers(code);
            return std::nullopt;
        }
        switch (*refusal) {
            case NumberSetRefusal::ValuesOutside:
                return TextKey("game.number_set.values_outside", {{"set", code}});
            case NumberSetRefusal::TargetValuesOutside:
                return TextKey("game.number_set.target_values_outside", {{"set", code}});
            case NumberSetRefusal::NotForThisKind:
                // Leaves the switch for the general message below, which names the conflict
                // between kind and set and not the set's code.
                break;
        }
        return TextKey("server.kind_and_number_set");
    };
    numberSetConfigurator_.Show(game_.MyGameLogic().Numbers().Set().Code, apply, overlayRoot_);
}

void CreatorWidgets::OnAppModeChosen(int index) {
    // The kind has to be current before the working list is asked to reinitialize its selected
    // game, because that goes by the current logic. An index outside the list, such as -1, makes
    // at() throw before anything is changed.
    GameApp::SetCurrent(GameLogicKindInfo::AllKinds.at(static_cast<size_t>(index)));
    host_.OpenInEditor(host_.WorkingList().ReinitializeSelectedForCurrentLogic());
}

void CreatorWidgets::OnRepresentationChosen(int index) {
    // A copy, since the change replaces the options.
    const std::string code = representationDropdown_.Options().at(static_cast<size_t>(index));
    // After a refusal the chooser is filled again from the game, which puts it back on the
    // notation still in force.
    if (!game_.ApplyRepresentation(code)) RefreshRepresentation();
}

}  // namespace vintaro

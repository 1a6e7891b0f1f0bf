/*
 * Shows the facts of the current game as short captions and explains a tapped one in a tooltip.
 * Refresh fills the captions from the game logic and the settings. The handlers read the same
 * sources again at the time of the tap, so an explanation does not depend on what the caption last
 * showed. One tooltip serves all the captions and is anchored to the zone that was tapped.
 */
#include "play/bars/target_info/player_captions.h"

#include <string>
#include <utility>

#include "base/text.h"
#include "board/numbers/allowed_numbers.h"
#include "localization/hex_localization.h"
#include "play/bars/target_info/target_info_bar_layout.h"
#include "play/game_controller_script.h"
#include "scene/button.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/scene_object.h"
#include "settings/game_settings.h"

namespace vintaro {

using namespace TargetInfoBarLayout;

namespace {

/// On each side of the kind's mark, in parts of its zone.
constexpr float kMarkMargin = 0.08F;
/// Keeps the last caption as far from its edge of the screen as the first.
constexpr Insets kRightEdgeMargin{.right = 10};

// The invisible image gives the button a surface over the whole zone, so a tap beside the text
// counts as well.
void MakeTappable(SceneObject& zone, std::function<void()> onClick) {
    zone.Add<Image>(kTransparent);
    zone.Add<Button>(std::move(onClick));
}

Image& AddKindMark(SceneObject& zone) {
    SceneObject& mark = zone.AddChild("AppModeIcon");
    mark.Rect().Span({kMarkMargin, kMarkMargin}, {1 - kMarkMargin, 1 - kMarkMargin});
    return mark.Add<Image>().SetKeepAspect(true).SetTakesHits(false);
}

// More than a getter: it applies the level's defaults to the shared settings before reading the
// level from them. This happens at each refresh and at each tap on the level.
int CurrentGameLevel() {
    GameSettings& settings = GameSettings::Standard();
    settings.ApplyLevelDefaults();
    return settings.CurrentGameLevel;
}

}  // namespace

PlayerCaptions::PlayerCaptions(SceneObject& root, const GameControllerScript& game)
    : game_(game),
      levelZone_(AddZone(root, "LevelExpressionZone", kLevelExpressionSlot)),
      allowedNumbersZone_(AddZone(root, "AllowedNumbersZone", kAllowedNumbersSlot)),
      allowedNumbersHost_(AddZone(allowedNumbersZone_, "AllowedNumbersHost", kAllowedNumbersHostSlot)),
      appModeZone_(AddZone(allowedNumbersZone_, "AppModeZone", kAppModeSlot)),
      representationZone_(AddZone(root, "RepresentationZone", kRepresentationSlot)),
      levelLabel_(AddCaption(levelZone_, "LevelExpressionLabel", Align::Left).SetBold()),
      allowedNumbersLabel_(AddCaption(allowedNumbersHost_, "AllowedNumbersLabel", Align::Center).SetBold()),
      appModeIcon_(AddKindMark(appModeZone_)),
      representationLabel_(
          AddCaption(representationZone_, "RepresentationLabel", Align::Right).SetBold().SetMargins(kRightEdgeMargin)),
      tooltip_(Tooltip::Create(root, "CaptionTooltip")) {
    MakeTappable(levelZone_, [this] { OnLevelExpressionClicked(); });
    MakeTappable(allowedNumbersHost_, [this] { OnAllowedNumbersClicked(); });
    MakeTappable(appModeZone_, [this] { OnAppModeClicked(); });
    MakeTappable(representationZone_, [this] { OnRepresentationClicked(); });
}

void PlayerCaptions::Refresh() {
    const GameLogic& logic = game_.MyGameLogic();
    const NumberSystem& numbers = logic.Numbers();

    // The level is shown for generated games alone; in other sessions its whole zone goes, and the
    // tap target with it.
    levelZone_.SetActive(game_.CurrentFieldSessionMode() == FieldSessionMode::GeneratedPlay);
    levelLabel_.SetText(HexLocalization::Format("game.level_short", {{"level", CurrentGameLevel()}}));
    allowedNumbersLabel_.SetText(numbers.Set().Code);
    // The file name is built from the kind's code, so each kind needs a sprite of that name.
    appModeIcon_.SetSprite(
        Sprite::Load("UpperMenu/mode_" + GameLogicKindInfo::CodeOf(logic.CurrentGame().LogicKind())));
    // A finite set shows a dash in place of a notation, and OnRepresentationClicked ignores taps
    // under the same condition. The two checks belong together.
    representationLabel_.SetText(numbers.Set().IsFinite() ? "—" : std::string(numbers.Representation().Code));
}

void PlayerCaptions::OnLevelExpressionClicked() {
    tooltip_.Toggle(TextKey("game.level_tooltip", {{"level", CurrentGameLevel()}}), levelZone_);
}

void PlayerCaptions::OnAllowedNumbersClicked() {
    const std::string name = AllowedNumbers::FormatDisplayName(game_.MyGameLogic().Numbers().Set().Code);
    // Anchored to the inner host and not to the outer zone, which also holds the kind's mark with
    // a tooltip of its own.
    tooltip_.Toggle(TextKey("game.allowed_numbers_tooltip", {{"name", name}}), allowedNumbersHost_,
                    TooltipPlace::BelowRight);
}

void PlayerCaptions::OnAppModeClicked() {
    const std::string name = GameLogicKindInfo::TitleName(game_.MyGameLogic().CurrentGame().LogicKind());
    tooltip_.Toggle(TextKey("game.app_mode_tooltip", {{"name", name}}), appModeZone_, TooltipPlace::BelowRight);
}

void PlayerCaptions::OnRepresentationClicked() {
    const NumberSystem& numbers = game_.MyGameLogic().Numbers();
    if (numbers.Set().IsFinite()) return;

    // The text keys hold the notation's code in lower case, unlike the caption, which shows it as
    // it is.
    const std::string name =
        HexLocalization::Get("settings.number_representation." + ToLower(numbers.Representation().Code));
    tooltip_.Toggle(TextKey("game.representation_tooltip", {{"name", name}}), representationZone_,
                    TooltipPlace::BelowRight);
}

}  // namespace vintaro

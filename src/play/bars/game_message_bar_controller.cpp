/*
 * Shows the current game's message in a bar, as a read-only line with a list progress dropdown in
 * play-like modes, and as a text input in the others. Typing writes straight into the current
 * game, and RefreshFromGame brings the game's state back into the widgets. A new game, a new
 * competition status and a refused pick in the dropdown all end in a full or partial refresh. The
 * constructor fills in no texts, so the bar needs a first refresh from its owner.
 */
#include "play/bars/game_message_bar_controller.h"

#include <utility>
#include <vector>

#include "base/text.h"
#include "board/rules/game_message.h"
#include "library/lists/game_list_session_controller.h"
#include "library/lists/game_list_working_buffer.h"
#include "play/bars/bar_slot.h"
#include "play/bars/bars_host.h"
#include "play/bars/target_info/target_info_bar_layout.h"
#include "play/game_controller_script.h"
#include "scene/dropdown.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/scene_object.h"
#include "scene/text_input.h"
#include "settings/field_background_config.h"
#include "settings/game_settings.h"
#include "ui/bars/bar_input.h"
#include "ui/bars/game_message_bar_text_fit.h"
#include "ui/bars/scrolling_line.h"
#include "ui/metrics/virtual_screen_layout.h"
#include "ui/widgets/dropdowns.h"

namespace vintaro {
namespace {

constexpr Insets kAreaInsets{.left = 10, .right = 8, .top = 2, .bottom = 2};
// Both roots use this slot, so the message keeps its place when the mode changes. It ends where
// kProgressSlot begins; move the two together.
constexpr BarSlot kMessageSlot{0, 0.75F};
constexpr BarSlot kProgressSlot{0.75F, 1};
constexpr Insets kProgressInsets{.left = 8, .right = 2, .top = 1, .bottom = 1};
constexpr float kProgressListMinWidth = 72;
constexpr float kProgressListExtraWidth = 24;
constexpr int kProgressListVisibleGames = 6;

void StyleProgressDropdown(Dropdown& dropdown) {
    const float fontSize = GameMessageBarTextFit::ScaledFontSizeMax();
    TarvoDialogScaffold::ApplyBarDropdownLayout(dropdown, fontSize,
                                                GameMessageBarTextFit::RepresentationDropdownItemHeight(fontSize));
    TargetInfoBarLayout::ApplyWidgetZoneBackground(dropdown.Background());
    dropdown.Object().Rect().Stretch(kProgressInsets);
    dropdown.Caption().SetAlignment(Align::Center);

    // Starts from the dropdown's present style, so that whatever is not set here is kept.
    DropdownListStyle list = dropdown.ListStyle();
    list.textAlign = Align::Center;
    list.minWidth = kProgressListMinWidth;
    list.extraWidth = kProgressListExtraWidth;
    list.maxVisibleItems = kProgressListVisibleGames;
    dropdown.SetListStyle(list);
}

}  // namespace

// Members are initialised in the order in which the class declares them, whatever the order here.
// The roots must come before the zones made in them, and progressZone_ before progressDropdown_.
GameMessageBarController::GameMessageBarController(SceneObject& object, GameControllerScript& game, BarsHost& host)
    : Component(object),
      game_(game),
      host_(host),
      background_(object.Add<Image>().SetTakesHits(false)),
      playerRoot_(object.AddChild("PlayerRoot")),
      editorRoot_(object.AddChild("EditorRoot")),
      readOnlyLine_(AddZone(playerRoot_, "MessageBand", kMessageSlot).Add<ScrollingLine>()),
      progressZone_(AddZone(playerRoot_, "ProgressZone", kProgressSlot)),
      progressDropdown_(TarvoDialogScaffold::CreateBarDropdown(
          progressZone_, "ProgressDropdown", [this](int index) { OnProgressDropdownChanged(index); })),
      input_(CreateBarInput(AddZone(editorRoot_, "MessageBand", kMessageSlot), "MessageInput", GameMessage::MaxLength,
                            TextKey(GameMessage::GamePlaceholderKey))) {
    playerRoot_.Rect().Stretch(kAreaInsets);
    editorRoot_.Rect().Stretch(kAreaInsets);
    StyleProgressDropdown(progressDropdown_);
    // Runs for the player's edits; this class sets the text with Notify::No, so a refresh does not
    // write back into the game.
    input_.changed.Listen([this](const std::string& text) {
        game_.MyGameLogic().CurrentGame().msg = GameMessage::ClampIgnoringPlaceholder(text);
    });
    ApplyLayout();
}

void GameMessageBarController::ApplyLayout() {
    VirtualScreenUiLayout::ApplyHorizontalBounds(Object(), GameSettings::GameMessageBarFromYPercent / 100,
                                                 GameSettings::GameMessageBarToYPercent / 100);
}

void GameMessageBarController::OnGameChanged() {
    // Replaces the text even during editing, since it belongs to the previous game.
    // RefreshFromGame alone would leave it standing.
    input_.SetText(GameMessageText(), Notify::No);
    RefreshFromGame();
}

void GameMessageBarController::SetCompetitionStatus(std::string status) {
    competitionStatus_ = std::move(status);
    RefreshFromGame();
}

void GameMessageBarController::RefreshFromGame() {
    const GameModeType mode = game_.GameMode();
    // Exactly one of the two roots is active.
    playerRoot_.SetActive(IsPlayLikeMode(mode));
    editorRoot_.SetActive(!IsPlayLikeMode(mode));
    background_.SetColor(FieldBackgroundConfig::GetGameMessageBarColor(game_.CurrentFieldSessionMode(), mode));

    readOnlyLine_.SetText(ShownText());
    // The game holds the clamped text, which can differ from what is being typed, so an input in
    // use is left alone.
    if (!input_.IsEditing()) input_.SetText(GameMessageText(), Notify::No);
    RefreshProgressDropdown();
}

std::string GameMessageBarController::GameMessageText() const {
    return game_.MyGameLogic().CurrentGame().msg.value_or("");
}

std::string GameMessageBarController::ShownText() const {
    // A competition status goes before the game's message; one of nothing but blanks counts as
    // none.
    if (!IsBlank(competitionStatus_)) return competitionStatus_;

    // The list's own message stands in the bar above, and is not repeated.
    const std::string message = GameMessageText();
    // Spaces at the ends do not count: " Go " is hidden when the list says "Go". A message that is
    // shown keeps its spaces.
    return Trim(message) == Trim(host_.ListPlay().ListMessageForDisplay()) ? "" : message;
}

void GameMessageBarController::RefreshProgressDropdown() {
    const GameListSessionController& list = host_.ListPlay();
    progressZone_.SetActive(list.IsActive());

    std::vector<std::string> positions;
    positions.reserve(static_cast<size_t>(list.GamesTotal()));
    // One entry for each game, in list order: three games give the indexes 0, 1 and 2.
    // OnProgressDropdownChanged relies on this when it passes the entry's index on as the game's.
    for (int index = 0; index < list.GamesTotal(); ++index) {
        positions.push_back(GameListWorkingBuffer::FormatProgress(index, list.GamesTotal()));
    }
    progressDropdown_.SetOptions(std::move(positions), list.CurrentIndex());
}

void GameMessageBarController::OnProgressDropdownChanged(int index) {
    // Typing ends before the list moves to another game.
    game_.CancelTyping();
    // When the list refuses the choice, the refresh sets the dropdown back to the game that is
    // still current.
    if (!host_.ListPlay().SelectGame(index)) RefreshProgressDropdown();
}

}  // namespace vintaro

/*
 * Keeps the selected slot of the host's working list in step with the board. Picking a number
 * stores the board in the slot being left and then opens the chosen one, while the last option
 * offers the board to the list as it asks for a new game. A removal waits for the answer in a
 * dialog and does not store the board first. After each pick the dropdown is filled again from the
 * list, which holds the selection.
 */
#include "play/bars/target_info/working_list_chooser.h"

#include <string>
#include <utility>
#include <vector>

#include "library/lists/game_list_working_buffer.h"
#include "play/bars/bars_host.h"
#include "play/bars/target_info/target_info_bar_layout.h"
#include "play/game_controller_script.h"
#include "scene/button.h"
#include "scene/dropdown.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/scene_object.h"
#include "ui/overlays/confirm_dialog.h"
#include "ui/widgets/tooltip.h"

namespace vintaro {

using namespace TargetInfoBarLayout;

namespace {

constexpr BarSlot kDropdownSlot{0, 0.62F};
constexpr Vec2 kRemoveButtonFrom{0.66F, 0.08F};
constexpr Vec2 kRemoveButtonTo{1, 0.92F};
constexpr Color kRemoveButtonColor = kWhite.WithAlpha(0.72F);
constexpr double kHintSeconds = 2.2;

Button& AddRemoveButton(SceneObject& zone) {
    SceneObject& button = zone.AddChild("GameListRemove");
    button.Rect().Span(kRemoveButtonFrom, kRemoveButtonTo);
    auto& face = button.Add<Image>();
    ApplyWidgetZoneBackground(face);
    face.SetColor(kRemoveButtonColor);
    AddCaption(button, "RemoveLabel", Align::Center).SetText("×").SetBold();
    return button.Add<Button>();
}

}  // namespace

WorkingListChooser::WorkingListChooser(SceneObject& zone, SceneObject& overlayRoot, GameControllerScript& game,
                                       BarsHost& host)
    : game_(game),
      host_(host),
      zone_(zone),
      dropdown_(AddCodeChooser(AddZone(zone, "GameListDropdownHost", kDropdownSlot), "GameListDropdown", Align::Center,
                               [this](int index) { OnOptionChosen(index); })),
      hint_(Tooltip::Create(zone, "GameListHint")),
      question_(ConfirmDialog::Create(overlayRoot, "RemoveGameQuestion")) {
    AddRemoveButton(zone).clicked.Listen([this] { AskToRemove(); });
}

void WorkingListChooser::Refresh() {
    GameListWorkingBuffer& list = host_.WorkingList();
    list.EnsureStarted();

    std::vector<std::string> options;
    // With three games the options are "1", "2", "3" and the adding caption. The caption's index
    // is then 3, equal to Count(), and OnOptionChosen() tells it from a game by that.
    for (int number = 1; number <= list.Count(); ++number) options.push_back(std::to_string(number));
    options.push_back(HexLocalization::Get(GameListWorkingBuffer::AddGameOptionLabel));
    dropdown_.SetOptions(std::move(options), list.SelectedIndex());
}

void WorkingListChooser::OnGameChanged() {
    question_.Hide();
}

void WorkingListChooser::OnOptionChosen(int index) {
    if (index < host_.WorkingList().Count()) {
        SwitchToSlot(index);
    } else {
        AddGame();
    }
    // Needed after a refusal too: the player has picked the adding option, and this puts the
    // dropdown back on the selected game.
    Refresh();
}

void WorkingListChooser::AddGame() {
    // A returned key means a refusal, and the editor then keeps its board.
    if (const auto refusalKey = host_.WorkingList().TryAddNewGame(CaptureBoard())) {
        hint_.Show(TextKey(*refusalKey), zone_, TooltipPlace::BelowLeft, kHintSeconds);
    } else {
        OpenSelectedSlot();
    }
}

void WorkingListChooser::SwitchToSlot(int index) {
    GameListWorkingBuffer& list = host_.WorkingList();
    // Must come before Select(): afterwards the selected slot is the new one, and the board would
    // overwrite the game about to be opened.
    list.ReplaceSelected(CaptureBoard());
    if (list.Select(index)) OpenSelectedSlot();
}

void WorkingListChooser::AskToRemove() {
    const int number = host_.WorkingList().SelectedIndex() + 1;
    // The answer removes whatever is selected when it comes, not the number in the question, so
    // OnGameChanged() has to hide an outdated question.
    question_.Ask(TextKey("gamelist.confirm_remove_game", {{"seq", number}}), [this] {
        host_.WorkingList().RemoveSelected();
        OpenSelectedSlot();
    });
}

const Game& WorkingListChooser::CaptureBoard() {
    game_.CancelTyping();
    GameLogic& logic = game_.MyGameLogic();
    logic.SyncGameFromPlayField();
    logic.CaptureSolutionOrStateIntoCurrentGame();
    return logic.CurrentGame();
}

void WorkingListChooser::OpenSelectedSlot() {
    host_.OpenInEditor(*host_.WorkingList().GetSelected());
}

}  // namespace vintaro

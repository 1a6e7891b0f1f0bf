/*
 * Builds the main menu once, in the constructor, and turns its buttons into calls to the
 * dispatcher. Each activation refreshes the label of the creator button, and the two buttons that
 * depend on the game are checked again at every tick. Whether the editor is open is asked of the
 * dispatcher each time, so the menu has no mode of its own to keep in step.
 */
#include "shell/menu/menu_controller_script.h"

#include <functional>
#include <utility>

#include "board/rules/game_app.h"
#include "play/game_audio_controller.h"
#include "play/game_controller_script.h"
#include "settings/game_settings.h"
#include "shell/dispatcher_script.h"
#include "ui/overlays/about_overlay_controller.h"
#include "ui/tarvo_dialog_scaffold.h"

namespace vintaro {

namespace {

using namespace TarvoDialogScaffold;

constexpr int kSortOrder = 100;
// Higher than the menu's 100, so that the overlays lie above it.
constexpr int kOverlaysSortOrder = 250;

OverlayFrame& CreateFrame(SceneObject& parent, std::function<void()> onCancel) {
    return OverlayFrame::Create(
        parent, "MenuScreen",
        {.sortOrder = kSortOrder, .panelName = "VirtualScreenMenuContent", .onCancel = std::move(onCancel)});
}

SceneObject& CreateRowList(OverlayFrame& frame) {
    return CreateScrollArea(frame.Panel(), frame.Metrics(), "MenuScroll", ScrollPadding::Panel, &frame.Scope()).Content;
}

// The canvas and its sort order belong to the outer object; the inner one is the root under which
// the panel is built.
SceneObject& CreateOverlayRoot(SceneObject& parent) {
    SceneObject& overlays = parent.AddChild("MenuOverlays");
    EnsureOverlayCanvas(overlays, kOverlaysSortOrder);
    return overlays.AddChild("MenuOverlayRoot");
}

}  // namespace

// `rows_` is made inside `frame_`, so the frame must stay declared before it in the class. The
// welcome panel hangs under the dispatcher's object, not the menu's own, and so does not depend on
// the menu being active.
MenuControllerScript::MenuControllerScript(SceneObject& object, DispatcherScript& dispatcher)
    : Component(object),
      dispatcher_(dispatcher),
      libraryCommands_(dispatcher),
      frame_(CreateFrame(object, [this] { BackToGame(); })),
      rows_(CreateRowList(frame_)),
      welcomePanel_(CreateOverlayRoot(dispatcher.Object())) {
    using Menu = MenuControllerScript;
    CreateTitle(rows_, "MenuTitle", TextKey("menu.title"), frame_.Metrics());
    AddButton("B_NewGame", "menu.new_game", &Menu::NewGame);
    // Three of the buttons are kept by address, because OnEnable and ArrangeButtons change them
    // later.
    backToGameButton_ = &AddButton("B_BackToGame", "menu.back_to_game", &Menu::BackToGame);
    showSolutionButton_ = &AddButton("B_ShowSolution", "menu.show_solution", &Menu::ShowSolution);
    creatorPlayerButton_ = &AddButton("B_CreatorPlayer", "menu.to_creator", &Menu::ToCreatorPlayer);
    AddButton("B_Tutorial", "menu.tutorial", &Menu::StartTutorial);
    AddButton("B_About", "menu.about", &Menu::ShowAbout);
    AddButton("B_Quit", "menu.quit", &Menu::Quit);
    frame_.Show();
    welcomePanel_.EnsureBuilt();
}

// The command is bound to this object's address, so the buttons must not be pressed after the menu
// is gone.
Button& MenuControllerScript::AddButton(std::string name, std::string_view textKey, Command command) {
    return CreateActionButton(rows_, std::move(name), TextKey(textKey), std::bind_front(command, this),
                              frame_.Metrics(), &frame_.Scope());
}

// Uses the button pointers without a test, so it must run after the constructor has filled them
// in.
void MenuControllerScript::OnEnable() {
    dispatcher_.Audio().StopSfx();
    GameSettings::Standard().ApplyLevelDefaults();
    SetButtonLabel(*creatorPlayerButton_, TextKey(IsEditing() ? "menu.to_player" : "menu.to_creator"));
    ArrangeButtons();
}

void MenuControllerScript::ArrangeButtons() {
    backToGameButton_->SetInteractable(dispatcher_.HasGameToReturnTo());
    showSolutionButton_->SetInteractable(CanShowSolution());
}

bool MenuControllerScript::IsEditing() const {
    return dispatcher_.GameMode() == GameModeType::Dorivovada;
}

// Every condition must hold. Once the solution is being shown, for instance, the answer turns
// false and the button goes dead at the next tick.
bool MenuControllerScript::CanShowSolution() const {
    const GameControllerScript& controller = dispatcher_.GameController();
    const GameLogic& logic = controller.MyGameLogic();
    return dispatcher_.MainState() == MainStateType::InGame && dispatcher_.GameMode() == GameModeType::Vozerirov &&
           controller.CurrentFieldSessionMode() == FieldSessionMode::GeneratedPlay &&
           logic.CurrentGame().HasSolution() && !logic.IsShowSolutionMode();
}

void MenuControllerScript::NewGame() {
    if (IsEditing()) {
        StartFreshEditorSession();
    } else {
        dispatcher_.StartNewGame();
    }
    // Fired on both ways, for a new editor session as well as for a new game to play.
    dispatcher_.Events().CompetitionUiOutdated.Fire();
}

void MenuControllerScript::BackToGame() {
    dispatcher_.ShowScreen(Screen::Play);
}

void MenuControllerScript::ShowSolution() {
    // Tested again, since the button is only as up to date as the last activation or tick.
    if (!CanShowSolution()) return;
    dispatcher_.GameController().EnterShowSolutionMode();
    BackToGame();
}

void MenuControllerScript::ToCreatorPlayer() {
    // The same test chose the button's label in OnEnable: "menu.to_player" goes with leaving the
    // editor, "menu.to_creator" with entering it.
    if (IsEditing()) {
        dispatcher_.StartNewGame();
    } else {
        StartFreshEditorSession();
    }
}

void MenuControllerScript::StartTutorial() {
    dispatcher_.StartNewGame(NewGameRequest::FirstLesson());
}

void MenuControllerScript::ShowAbout() {
    AboutOverlayController::EnsureBuilt(dispatcher_.Object()).Show();
}

void MenuControllerScript::Quit() {
    dispatcher_.RequestQuit();
}

// Empties the working list and starts it anew before the blank game reaches the board, so that
// nothing of the former list remains in it. The list status is refreshed last, when both are in
// place.
void MenuControllerScript::StartFreshEditorSession() {
    ShellLibraryHost& library = dispatcher_.Library();
    library.WorkingList().Clear();
    library.WorkingList().EnsureStarted();
    dispatcher_.StartNewGame({.mode = GameModeType::Dorivovada, .presetGame = Game::Blank(GameApp::Current())});
    library.RefreshListStatus();
}

}  // namespace vintaro

// The main menu: a column of seven commands under a title. It is shown by activating its object.
#pragma once

#include <string>
#include <string_view>

#include "scene/component.h"
#include "shell/menu/library_commands.h"
#include "tutorial/screen/tutorial_overlay_presenter.h"

namespace vintaro {

class Button;
class OverlayFrame;

class MenuControllerScript final : public Component {
public:
    MenuControllerScript(SceneObject& object, DispatcherScript& dispatcher);

    /// Opens the library panel, whether or not the menu is shown.
    void ManageGames(std::function<void()> onClosed = nullptr) { libraryCommands_.ManageGames(std::move(onClosed)); }

private:
    using Command = void (MenuControllerScript::*)();

    void OnEnable() override;
    /// A list or a competition may deal its next game while the menu is open.
    void Tick() override { ArrangeButtons(); }

    Button& AddButton(std::string name, std::string_view textKey, Command command);
    void ArrangeButtons();
    bool IsEditing() const;
    bool CanShowSolution() const;

    /// In the editor it stays there, with an empty working list.
    void NewGame();
    void BackToGame();
    void ShowSolution();
    void ToCreatorPlayer();
    void StartTutorial();
    void ShowAbout();
    void Quit();
    void StartFreshEditorSession();

    DispatcherScript& dispatcher_;
    LibraryCommands libraryCommands_;
    OverlayFrame& frame_;
    SceneObject& rows_;
    TutorialOverlayPresenter welcomePanel_;
    Button* backToGameButton_ = nullptr;
    Button* showSolutionButton_ = nullptr;
    Button* creatorPlayerButton_ = nullptr;
};

}  // namespace vintaro

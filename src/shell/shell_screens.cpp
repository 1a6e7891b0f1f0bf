/*
 * Creates the screen objects below one parent and switches between them by activating one and
 * deactivating the rest. Every lookup goes through ObjectOf, so a new screen needs a case there,
 * and a menu also an entry in kMenus. No current screen is stored: what is shown is read from the
 * objects themselves.
 */
#include "shell/shell_screens.h"

#include <algorithm>
#include <array>

#include "scene/canvas.h"
#include "scene/scene_object.h"

namespace vintaro {

namespace {

constexpr std::array kMenus{Screen::MainMenu, Screen::Settings, Screen::Account};

}  // namespace

// Members are initialised in the order the class declares them, so UpperMenuControllerGO must stay
// declared before UiOverlayRoot, which is made as its child.
ShellScreens::ShellScreens(SceneObject& parent)
    : GameControllerGO(parent.AddChild("GameController", Active::No)),
      UpperMenuControllerGO(parent.AddChild("UpperMenuController", Active::No)),
      UiOverlayRoot(UpperMenuControllerGO.AddChild("UiOverlayRoot")),
      MenuControllerGO(parent.AddChild("MenuController", Active::No)),
      SettingsControllerGO(parent.AddChild("SettingsController", Active::No)),
      LoginProfileControllerGO(parent.AddChild("LoginProfileController", Active::No)) {
    UpperMenuControllerGO.Add<Canvas>();
}

void ShellScreens::Show(Screen screen) const {
    // Play is not in kMenus, so the loop below would leave it active.
    if (screen != Screen::Play) GameControllerGO.SetActive(false);
    for (const Screen menu : kMenus) {
        if (menu != screen) ObjectOf(menu).SetActive(false);
    }
    ObjectOf(screen).SetActive(true);
}

bool ShellScreens::IsShown(Screen screen) const {
    return ObjectOf(screen).IsActive();
}

bool ShellScreens::IsAnyMenuShown() const {
    return std::ranges::any_of(kMenus, [this](Screen menu) { return IsShown(menu); });
}

void ShellScreens::HideMenus() const {
    for (const Screen menu : kMenus) ObjectOf(menu).SetActive(false);
}

SceneObject& ShellScreens::ObjectOf(Screen screen) const {
    switch (screen) {
        case Screen::MainMenu:
            return MenuControllerGO;
        case Screen::Settings:
            return SettingsControllerGO;
        case Screen::Account:
            return LoginProfileControllerGO;
        case Screen::Play:
            break;
    }
    return GameControllerGO;
}

}  // namespace vintaro

// The objects of the four screens and of the upper menu, which lies over whichever is shown. All start hidden, and a
// screen does its own work on opening when its object becomes active.
#pragma once

namespace vintaro {

class SceneObject;

enum class Screen { Play, MainMenu, Settings, Account };

class ShellScreens {
public:
    explicit ShellScreens(SceneObject& parent);

    /// Hides the other three first, so that what they undo on closing is undone when this one opens.
    void Show(Screen screen) const;
    bool IsShown(Screen screen) const;
    /// The main menu, the settings or the account screen.
    bool IsAnyMenuShown() const;
    void HideMenus() const;

    SceneObject& GameControllerGO;
    /// Its canvas also carries the bars.
    SceneObject& UpperMenuControllerGO;
    /// On that canvas, for what opens over the bars.
    SceneObject& UiOverlayRoot;
    SceneObject& MenuControllerGO;
    SceneObject& SettingsControllerGO;
    SceneObject& LoginProfileControllerGO;

private:
    SceneObject& ObjectOf(Screen screen) const;
};

}  // namespace vintaro

// The five action buttons of the upper menu: side by side in the bar of a wide screen, and in a dropdown under a toggle
// on an upright one.
#pragma once

#include <functional>
#include <vector>

#include "play/bars/bars_host.h"

namespace vintaro {

class Button;
class SceneObject;

class UpperMenuActions {
public:
    /// The toggle and the dropdown are built in a sibling of `bar`, whose parent covers the screen.
    UpperMenuActions(SceneObject& bar, std::function<void(UpperMenuAction)> onAction);
    UpperMenuActions(const UpperMenuActions&) = delete;
    UpperMenuActions& operator=(const UpperMenuActions&) = delete;

    /// After the bar has been placed.
    void Layout();
    void RefreshColor();
    void RefreshMailboxIcon();
    void ClosePortraitDropdown();

private:
    void OpenPortraitDropdown();
    void LayOutInBar();
    void LayOutInDropdown();

    SceneObject& bar_;
    std::function<void(UpperMenuAction)> onAction_;
    SceneObject& portraitChrome_;
    SceneObject& outsideCatcher_;
    SceneObject& dropdown_;
    Button& toggle_;
    /// In the order of `UpperMenuAction`.
    std::vector<Button*> buttons_;
};

}  // namespace vintaro

// The band that shows the message of the game, or a competition's status in its place, and a list's chooser of games.
// In the editor it is the field in which the message is typed.
#pragma once

#include <string>

#include "scene/component.h"

namespace vintaro {

class BarsHost;
class Dropdown;
class GameControllerScript;
class Image;
class ScrollingLine;
class TextInput;

class GameMessageBarController final : public Component {
public:
    GameMessageBarController(SceneObject& object, GameControllerScript& game, BarsHost& host);

    /// Leaves the field alone while the creator is typing in it.
    void RefreshFromGame();
    /// What was being typed belonged to the game before.
    void OnGameChanged();
    void SetCompetitionStatus(std::string status);

private:
    void OnScreenResized() override { ApplyLayout(); }

    void ApplyLayout();
    std::string GameMessageText() const;
    std::string ShownText() const;
    void RefreshProgressDropdown();
    void OnProgressDropdownChanged(int index);

    GameControllerScript& game_;
    BarsHost& host_;
    Image& background_;
    SceneObject& playerRoot_;
    SceneObject& editorRoot_;
    ScrollingLine& readOnlyLine_;
    SceneObject& progressZone_;
    Dropdown& progressDropdown_;
    TextInput& input_;
    std::string competitionStatus_;
};

}  // namespace vintaro

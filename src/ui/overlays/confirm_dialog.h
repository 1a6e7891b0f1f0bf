// Asks a yes-or-no question in a modal box: "ConfirmBox" with "ConfirmText" and the buttons "No" and "Yes". It also
// tells what the player must know, with the one button "Ok".
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "scene/component.h"
#include "ui/widgets/caption.h"

namespace vintaro {

class Button;
class Label;
class OverlayFrame;

class ConfirmDialog final : public Component {
public:
    /// Hidden; `parent` and `sortOrder` are those of an OverlayFrame.
    static ConfirmDialog& Create(SceneObject& parent, std::string name = "ConfirmOverlay",
                                 std::optional<int> sortOrder = std::nullopt);

    ConfirmDialog(SceneObject& object, OverlayFrame& frame);

    /// The box closes before the answer runs. No has the focus, and Esc means No.
    void Ask(Caption message, std::function<void()> onYes, std::function<void()> onNo = {});
    /// Esc also closes it.
    void Tell(Caption message);
    /// Drops the question without an answer.
    void Hide();
    bool IsShown() const { return IsLive(); }

private:
    void Answer(std::function<void()> answer);
    void Open(Caption message, std::initializer_list<const Button*> shown);

    OverlayFrame& frame_;
    Label& message_;
    SceneObject& buttons_;
    Button& no_;
    Button& yes_;
    Button& ok_;
    std::function<void()> onYes_;
    std::function<void()> onNo_;
};

}  // namespace vintaro

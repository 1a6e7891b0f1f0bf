// Holding and dragging in the library panel. Rows and zones only report the press; the host follows the pointer from
// there by itself, because the pressed row may be rebuilt or scrolled away before the gesture ends.
#pragma once

#include <functional>
#include <optional>

#include "base/color.h"
#include "base/event.h"
#include "library/operations/user_games_tap_drag_classifier.h"
#include "scene/pointer.h"

namespace vintaro {

class Image;
class Label;
class ScrollView;
struct DialogLayoutMetrics;

/// Makes a row or zone something to drop on, and colours it during a transfer. Its object has an image and labels.
class UserGamesDropTarget final : public Component {
public:
    enum class Look { Rest, Hovered, PickedUp };

    UserGamesDropTarget(SceneObject& object, UserGamesTransferTarget target, Color restFill, Color restText);

    const UserGamesTransferTarget& Target() const { return target_; }
    void SetLook(Look look);

private:
    UserGamesTransferTarget target_;
    Color restFill_;
    Color restText_;
};

/// Lives on the panel's content root, to which it adds the "DragGhost".
class UserGamesDragHost final : public Component {
public:
    UserGamesDragHost(SceneObject& object, const DialogLayoutMetrics& metrics, std::function<bool()> canBeginFieldDrag);

    Event<const UserGamesTransferSource&> tapped;
    Event<> transferBegan;
    /// Also where the drop means nothing. The transfer has ended by then.
    Event<const UserGamesTransferSource&, const UserGamesTransferTarget&> dropped;

    bool IsTransferActive() const { return press_ && press_->gesture.IsArmed(); }
    void OnHoldPressBegan(SceneObject& pressed, UserGamesTransferSource source, Vec2 position);
    /// Ends a press or a transfer without any effect.
    void CleanupTransfer();

private:
    struct Press {
        UserGamesTransferSource source;
        UserGamesTapDragClassifier gesture;
        Weak<UserGamesDropTarget> pressed;
    };

    void LateTick() override;
    void OnDisable() override { CleanupTransfer(); }

    void BeginTransfer();
    void MoveGhostToScreen(Vec2 position);
    void EndPress(Vec2 position);
    /// Never the row that is being dragged.
    UserGamesDropTarget* RaycastDropTarget(Vec2 position) const;
    void SetScrollingFrozen(bool frozen);

    std::function<bool()> canBeginFieldDrag_;
    SceneObject& ghost_;
    Label& ghostLabel_;
    std::optional<Press> press_;
    Weak<UserGamesDropTarget> hovered_;
};

/// Reports presses on a row or zone. Drags pass it by, so the list scrolls until a hold has armed.
class UserGamesDragSource final : public PointerHandler {
public:
    UserGamesDragSource(SceneObject& object, UserGamesDragHost& host, UserGamesTransferSource source)
        : PointerHandler(object), host_(host), source_(std::move(source)) {}

    bool OnPress(const PointerEvent& event) override;

private:
    UserGamesDragHost& host_;
    UserGamesTransferSource source_;
};

}  // namespace vintaro

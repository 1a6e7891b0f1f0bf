/*
 * Turns a press on a row or zone into a tap, a drag with a ghost label, or nothing.
 * OnHoldPressBegan stores the press in `press_`, and LateTick then feeds the pointer to its
 * gesture. Once that arms, the ghost follows the pointer and the target under it is coloured. When
 * the touch ends, EndPress clears the state and only then fires `dropped` or `tapped`.
 */
#include "library/panel/user_games_drag_host.h"

#include "base/files.h"
#include "platform/device.h"
#include "scene/scene.h"
#include "ui/tarvo_dialog_scaffold.h"

namespace vintaro {
namespace {

using Look = UserGamesDropTarget::Look;

constexpr float kGhostWidth = 280;
constexpr float kGhostTextInset = 12;
constexpr float kGhostMinFontScale = 0.6F;

std::string GhostTextOf(const UserGamesTransferSource& source) {
    switch (source.kind) {
        case UserGamesTransferSourceKind::SharingClipboard:
            return HexLocalization::Get("panel.sharing_clipboard");
        case UserGamesTransferSourceKind::FieldContent:
            return HexLocalization::Get("panel.field_content");
        default:
            return FileNameOf(source.path);
    }
}

}  // namespace

UserGamesDropTarget::UserGamesDropTarget(SceneObject& object, UserGamesTransferTarget target, Color restFill,
                                         Color restText)
    : Component(object), target_(std::move(target)), restFill_(restFill), restText_(restText) {
    // SetLook dereferences the object's image and a label among its children, so both must exist
    // before this component is added.
    SetLook(Look::Rest);
}

void UserGamesDropTarget::SetLook(Look look) {
    const TarvoUiPalette palette = TarvoUiStyleProvider::Current();
    const Color highlight = look == Look::Hovered ? palette.ButtonBackgroundHover : TarvoUiTheme::DragArmedBackground;
    Object().Get<Image>()->SetColor(look == Look::Rest ? restFill_ : highlight);
    Object().GetInChildren<Label>()->SetColor(look == Look::Rest ? restText_ : palette.ButtonText);
}

UserGamesDragHost::UserGamesDragHost(SceneObject& object, const DialogLayoutMetrics& metrics,
                                     std::function<bool()> canBeginFieldDrag)
    : Component(object),
      canBeginFieldDrag_(std::move(canBeginFieldDrag)),
      ghost_(object.AddChild("DragGhost", Active::No)),
      ghostLabel_(ghost_.AddChild("Text").Add<Label>()) {
    const TarvoUiPalette palette = TarvoUiStyleProvider::Current();
    // The border sets it off from the zones, which have its colour.
    ghost_.Add<Image>(palette.ButtonBackground)
        .SetTakesHits(false)
        .SetCornerRadius(TarvoUiTheme::ButtonCornerRadiusLarge)
        .SetBorder(2 * TarvoUiTheme::BorderWidthOverlay, palette.ButtonBorder);
    ghostLabel_.SetColor(palette.ButtonText)
        .SetAlignment(Align::Center)
        .SetMargins(Insets::Of(kGhostTextInset, 0))
        .SetOverflow(TextOverflow::Ellipsis);

    // It follows the pointer over whatever the panel stacks.
    ghost_.Add<LayoutSizes>().SetIgnored();
    TarvoDialogScaffold::KeepOwnSizes(ghost_);
    // The font size may shrink to 0.6 of the body size: with a BodyFontSize of 20, a long name
    // goes down to 12.
    TarvoDialogScaffold::FollowMetrics(ghost_, metrics, [this](const DialogLayoutMetrics& now) {
        ghost_.Rect().Place(Align::Center, {kGhostWidth, now.ButtonHeight});
        ghostLabel_.SetAutoSize(kGhostMinFontScale * now.BodyFontSize, now.BodyFontSize);
    });
}

void UserGamesDragHost::OnHoldPressBegan(SceneObject& pressed, UserGamesTransferSource source, Vec2 position) {
    // A press that is still open is ended first. Overwriting `press_` during a transfer would
    // leave the ghost up and the scrolling frozen.
    CleanupTransfer();
    // Whether a drag may arm is settled here, once, and holds for the whole press.
    const bool canArm = UserGamesTapDragClassifier::CanArmDrag(source, canBeginFieldDrag_());
    press_ = Press{std::move(source), {position, Now::Seconds(), canArm}, pressed.Get<UserGamesDropTarget>()};
}

// Undoes what BeginTransfer and MoveGhostToScreen did. `press_` is reset last because
// IsTransferActive reads it; with no press open, nothing happens.
void UserGamesDragHost::CleanupTransfer() {
    if (IsTransferActive()) {
        if (press_->pressed) press_->pressed->SetLook(Look::Rest);
        if (hovered_) hovered_->SetLook(Look::Rest);
        hovered_ = nullptr;
        ghost_.SetActive(false);
        SetScrollingFrozen(false);
    }
    press_.reset();
}

void UserGamesDragHost::LateTick() {
    if (!press_) return;
    const InputFrame& input = Device::Input();
    // The end is looked for before the gesture is updated, so a hold cannot arm in the frame in
    // which the touch is over.
    if (input.touches.empty() || input.touches.front().IsOver()) return EndPress(input.pointer);
    if (press_->gesture.Update(input.pointer, Now::Seconds())) BeginTransfer();
    // Asked anew, since a `transferBegan` listener may have ended the transfer, and the move reads
    // `press_`.
    if (IsTransferActive()) MoveGhostToScreen(input.pointer);
}

void UserGamesDragHost::BeginTransfer() {
    if (press_->pressed) press_->pressed->SetLook(Look::PickedUp);
    SetScrollingFrozen(true);
    ghostLabel_.SetText(GhostTextOf(press_->source));
    ghost_.BringToFront();
    ghost_.SetActive(true);
    transferBegan.Fire();
}

void UserGamesDragHost::MoveGhostToScreen(Vec2 position) {
    ghost_.Rect().SetScreenPosition(position);
    UserGamesDropTarget* target = RaycastDropTarget(position);
    // A target that would not accept the source gets no highlight. EndPress does not filter this
    // way, so a drop there is still reported.
    if (target != nullptr && !UserGamesTransferPlanner::Accepts(press_->source, target->Target())) target = nullptr;
    if (target == hovered_.Get()) return;
    if (hovered_) hovered_->SetLook(Look::Rest);
    hovered_ = target;
    if (hovered_) hovered_->SetLook(Look::Hovered);
}

void UserGamesDragHost::EndPress(Vec2 position) {
    // A copy, because CleanupTransfer resets `press_` while the source and gesture are still
    // needed below.
    const Press press = *press_;
    // The target is looked up before the cleanup, as the lookup reads the dragged path from
    // `press_`.
    const UserGamesDropTarget* under = IsTransferActive() ? RaycastDropTarget(position) : nullptr;
    CleanupTransfer();
    if (under != nullptr) {
        dropped.Fire(press.source, under->Target());
    } else if (press.gesture.IsTap(position)) {
        tapped.Fire(press.source);
    }
}

UserGamesDropTarget* UserGamesDragHost::RaycastDropTarget(Vec2 position) const {
    // An empty path is not compared, or a source without a path could not be dropped on any target
    // without one.
    const std::string& ownPath = press_->source.path;
    for (const SceneObject* hit : Scene::Get().HitsAt(position)) {
        auto* target = hit->GetInParents<UserGamesDropTarget>();
        if (target != nullptr && (ownPath.empty() || target->Target().path != ownPath)) return target;
    }
    return nullptr;
}

void UserGamesDragHost::SetScrollingFrozen(bool frozen) {
    for (ScrollView* view : Object().GetAllInChildren<ScrollView>()) {
        // Stops a list that is still gliding, so that the rows stay put under the pointer.
        view->StopMovement();
        view->SetAxes(frozen ? ScrollAxes::None : ScrollAxes::Vertical);
    }
}

bool UserGamesDragSource::OnPress(const PointerEvent& event) {
    host_.OnHoldPressBegan(Object(), source_, event.position);
    return true;
}

}  // namespace vintaro

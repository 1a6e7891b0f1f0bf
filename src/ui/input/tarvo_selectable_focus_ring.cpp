/*
 * Draws nested frames around a control while it is selected. Ensure attaches the component, the
 * control's selected and deselected signals then drive SetShown, and OnEnable brings the ring in
 * line with the current selection. The frames are built at the first showing and afterwards only
 * hidden and shown again.
 */
#include "ui/input/tarvo_selectable_focus_ring.h"

#include "scene/button.h"
#include "scene/image.h"
#include "scene/layout.h"
#include "scene/scene_object.h"
#include "ui/theme/tarvo_ui_styles.h"

namespace vintaro {

namespace {

constexpr float kWidth = TarvoSelectableFocusRing::BorderWidth;

SceneObject& AddFrame(SceneObject& parent, std::string name, float inset, Color color) {
    SceneObject& frame = parent.AddChild(std::move(name));
    frame.Rect().Stretch(Insets::All(inset));
    // Without this the frame, though transparent inside, could take clicks meant for the control
    // beneath it.
    frame.Add<Image>(kTransparent).SetBorder(kWidth, color).SetTakesHits(false);
    return frame;
}

SceneObject& BuildRing(SceneObject& control) {
    SceneObject& ring = control.AddChild("FocusRing");
    // A negative inset reaches outwards: the ring lies one width outside the control, "Outline"
    // two, and "Gap" is flush with the control's edge.
    ring.Rect().Stretch(Insets::All(-kWidth));
    ring.Add<LayoutSizes>().SetIgnored();
    // Yellow is lost against a light row around the control unless a dark line frames it from outside, and against a
    // light green button unless another parts the two. Each is drawn before the line that lies inside it.
    AddFrame(ring, "Outline", -kWidth, TarvoUiTheme::PanelBackground);
    AddFrame(ring, "Band", 0, TarvoUiTheme::KeyboardFocusRingColor);
    if (control.Get<Button>() != nullptr) AddFrame(ring, "Gap", kWidth, TarvoUiTheme::PanelBackground);
    return ring;
}

}  // namespace

void TarvoSelectableFocusRing::Ensure(Control& control) {
    TarvoUiStyles::SuppressKeyboardSelectionTint(control);
    control.Object().Ensure<TarvoSelectableFocusRing>(control);
}

TarvoSelectableFocusRing::TarvoSelectableFocusRing(SceneObject& object, Control& control)
    : Component(object), control_(control) {
    control.selected.Listen(*this, [this] { SetShown(true); });
    control.deselected.Listen(*this, [this] { SetShown(false); });
}

void TarvoSelectableFocusRing::OnEnable() {
    SetShown(control_.IsSelected());
}

void TarvoSelectableFocusRing::SetShown(bool shown) {
    if (!shown) {
        // Hiding a ring that was never shown builds nothing.
        if (ringRoot_) ringRoot_->SetActive(false);
        return;
    }
    if (!ringRoot_) ringRoot_ = BuildRing(Object());
    const auto* face = Object().Get<Image>();
    const float radius = face != nullptr ? face->CornerRadius() : 0;
    // Each radius grows with the frame's distance from the control's edge, which keeps the corners
    // concentric: a face radius of 8 and a border of 2 give 12, 10 and 8. They are set at every
    // showing, so a changed face is followed.
    ringRoot_->At("Outline").Get<Image>()->SetCornerRadius(radius + 2 * BorderWidth);
    ringRoot_->At("Band").Get<Image>()->SetCornerRadius(radius + BorderWidth);
    if (SceneObject* gap = ringRoot_->Find("Gap")) gap->Get<Image>()->SetCornerRadius(radius);
    ringRoot_->BringToFront();
    ringRoot_->SetActive(true);
}

}  // namespace vintaro

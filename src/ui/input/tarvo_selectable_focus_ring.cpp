#include "ui/input/tarvo_selectable_focus_ring.h"

#include "scene/control.h"
#include "scene/image.h"
#include "scene/layout.h"
#include "scene/scene_object.h"
#include "ui/theme/tarvo_ui_styles.h"

namespace vintaro {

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
        if (ringRoot_) ringRoot_->SetActive(false);
        return;
    }
    if (!ringRoot_) {
        ringRoot_ = Object().AddChild("FocusRing");
        ringRoot_->Rect().Stretch(Insets::All(-BorderWidth));
        ringRoot_->Add<LayoutSizes>().SetIgnored();
        ringRoot_->Add<Image>(kTransparent)
            .SetBorder(BorderWidth, TarvoUiTheme::KeyboardFocusRingColor)
            .SetTakesHits(false);
    }
    const auto* face = Object().Get<Image>();
    ringRoot_->Get<Image>()->SetCornerRadius((face != nullptr ? face->CornerRadius() : 0) + BorderWidth);
    ringRoot_->BringToFront();
    ringRoot_->SetActive(true);
}

}  // namespace vintaro

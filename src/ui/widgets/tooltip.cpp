/*
 * Shows one reusable bubble beside an anchor control and keeps it there until its time runs out or
 * the anchor disappears. Show stores the anchor, the place and the deadline; LateTick then either
 * places the bubble again or hides it. Hiding deactivates the object, and OnDisable drops the
 * anchor, so that being shown depends on the object and a live anchor together.
 */
#include "ui/widgets/tooltip.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "base/runtime.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/layout.h"
#include "scene/scene_object.h"
#include "ui/bars/game_message_bar_text_fit.h"
#include "ui/metrics/mobile_ui_font_scale.h"
#include "ui/theme/tarvo_ui_theme.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/relayout.h"

namespace vintaro {

namespace {

constexpr Color kDarkBackground{0.12F, 0.14F, 0.18F, 0.95F};
constexpr Insets kTextMargins = Insets::Of(14, 8);
/// Between the tooltip and its control.
constexpr float kGap = 4;
// The share counts only in wide columns: 1000 units allow 550, while 400 would give 220 and so get
// the least maximum of 280.
constexpr float kMaxColumnShare = 0.55F;
constexpr float kLeastMaxWidth = 280;

Label& BuildBubble(SceneObject& object, TooltipLook look) {
    using namespace TarvoUiTheme;
    const bool light = look == TooltipLook::Light;
    // Keeps a layout group on the parent from arranging the bubble, which sets its own bounds in
    // Place.
    object.Add<LayoutSizes>().SetIgnored();
    object.Add<Image>(light ? PopupBackground : kDarkBackground)
        .SetCornerRadius(ConfirmBoxCornerRadius)
        .SetBorder(BorderWidthOverlay, light ? ButtonBorder : FieldBorder)
        .SetTakesHits(false);
    TarvoDialogScaffold::KeepOwnSizes(object);

    auto& label = object.AddChild("Label").Add<Label>().SetMargins(kTextMargins);
    MobileUiFontScale::ApplyTextLabel(label, FontSizeBody, light ? ButtonText : kWhite);
    // Must follow ApplyTextLabel, whose font size it replaces for the light look.
    if (light) label.SetFontSize(GameMessageBarTextFit::RepresentationTooltipFontSize());
    return label.SetAlignment(light ? Align::Left : Align::Center);
}

// The y axis points up, so a bubble below its anchor starts a gap and its own height under the
// anchor's bottom: from 300, with a height of 30, at 266.
Vec2 BottomLeftBeside(const Rect& anchor, Vec2 size, TooltipPlace place) {
    if (place == TooltipPlace::Above) return {anchor.Center().x - size.x / 2, anchor.Top() + kGap};
    const float left = place == TooltipPlace::BelowLeft ? anchor.Left() : anchor.Right() - size.x;
    return {left, anchor.Bottom() - kGap - size.y};
}

}  // namespace

Tooltip& Tooltip::Create(SceneObject& parent, std::string name, TooltipLook look) {
    return parent.AddChild(std::move(name), Active::No).Add<Tooltip>(look);
}

Tooltip::Tooltip(SceneObject& object, TooltipLook look) : Component(object), label_(BuildBubble(object, look)) {}

// The text is set before Place, which measures it, and the anchor before the object becomes
// active. A second call moves the bubble and restarts its time.
void Tooltip::Show(Caption text, SceneObject& anchor, TooltipPlace place, double seconds) {
    TarvoDialogScaffold::SetCaption(label_, std::move(text));
    anchor_ = anchor;
    place_ = place;
    hideAt_ = Now::Seconds() + seconds;
    Object().BringToFront();
    Object().SetActive(true);
    Place();
}

void Tooltip::Toggle(Caption text, SceneObject& anchor, TooltipPlace place) {
    // A bubble shown for another anchor is not hidden but moves to this one with the new text.
    if (IsShownFor(anchor)) {
        Hide();
    } else {
        Show(std::move(text), anchor, place);
    }
}

void Tooltip::Hide() {
    Object().SetActive(false);
}

bool Tooltip::IsShown() const {
    return IsLive() && anchor_ && anchor_->IsActiveInTree();
}

bool Tooltip::IsShownFor(const SceneObject& anchor) const {
    return IsShown() && anchor_.Get() == &anchor;
}

void Tooltip::LateTick() {
    // The check also guards Place, which dereferences the anchor without testing it.
    if (IsShown() && Now::Seconds() < hideAt_) {
        Place();
    } else {
        Hide();
    }
}

void Tooltip::Place() {
    const VirtualScreenRect column = VirtualScreen::ComputeCurrent();
    const float maxWidth = std::max(kLeastMaxWidth, kMaxColumnShare * column.Width());
    // Rounded up, so that a fraction of a unit lost does not wrap the last word.
    const float width = std::min(std::ceil(label_.PreferredWidth()), maxWidth);
    // The height is asked for at the final width, as a narrower bubble needs more lines.
    const Vec2 size{width, std::ceil(label_.HeightAt(width))};
    const Vec2 corner = BottomLeftBeside(anchor_->Rect().ScreenBounds(), size, place_);
    // Shifts the bubble back into the column: with a right edge at 400 and a width of 150, a left
    // of 300 becomes 250.
    Object().Rect().SetScreenBounds({Clamp(corner.x, column.Left, column.Right - size.x),
                                     Clamp(corner.y, column.Bottom, column.Top - size.y), size.x, size.y});
}

}  // namespace vintaro

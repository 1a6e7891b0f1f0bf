/*
 * Builds a backdrop, a panel and an input scope on a child object that starts inactive, and sizes
 * them once that object is enabled. Enabling leads to Relayout and then activates the scope, while
 * Show on an active frame lays it out again and leaves the scope alone. Relayout refreshes
 * metrics_ first, since the later steps read it, then the backdrop and the panel, and fires
 * laidOut last.
 */
#include "ui/overlays/overlay_frame.h"

#include "scene/canvas.h"
#include "scene/image.h"
#include "scene/layout.h"
#include "scene/scene.h"
#include "scene/scene_object.h"
#include "ui/input/tarvo_dialog_input_scope.h"
#include "ui/metrics/virtual_screen_layout.h"
#include "ui/theme/tarvo_ui_style_provider.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/relayout.h"

namespace vintaro {

OverlayFrame& OverlayFrame::Create(SceneObject& parent, std::string name, OverlayOptions options) {
    return parent.AddChild(std::move(name), Active::No).Add<OverlayFrame>(std::move(options));
}

OverlayFrame::OverlayFrame(SceneObject& object, OverlayOptions options)
    : Component(object),
      kind_(options.kind),
      ownBackdrop_(options.backdrop.has_value() || options.kind == OverlayKind::Box),
      metrics_(DialogLayoutMetrics::Compute()),
      panel_(TarvoDialogScaffold::CreatePanelRoot(object, std::move(options.panelName))),
      scope_(TarvoDialogInputScope::Attach(object)) {
    const TarvoUiPalette palette = TarvoUiStyleProvider::Current();
    const bool isBox = kind_ == OverlayKind::Box;
    if (options.sortOrder) object.Add<Canvas>(*options.sortOrder);
    // A box that was given no backdrop gets ModalOverlay and still counts as ownBackdrop_, so
    // Relayout does not repaint it with the scene's background.
    object.Add<Image>(options.backdrop.value_or(isBox ? palette.ModalOverlay : Scene::Get().Background()));
    scope_.SetCancelAction(std::move(options.onCancel));

    // A frame inside another one's panel is neither stacked nor sized by that one.
    object.Add<LayoutSizes>().SetIgnored();
    TarvoDialogScaffold::KeepOwnSizes(object);

    if (kind_ != OverlayKind::Page) {
        panel_.Add<VerticalLayout>(LayoutOptions{.align = Align::Top, .width = ChildSize::Expanded});
    }
    if (isBox) {
        panel_.Rect().Place(Align::Center, {});
        // Fits the height to the stacked children; the width comes from Relayout.
        panel_.Add<HeightFitter>();
        panel_.Get<Image>()
            ->SetCornerRadius(TarvoUiTheme::ButtonCornerRadiusLarge)
            .SetBorder(TarvoUiTheme::BorderWidthOverlay, palette.FieldBorder);
    }
}

void OverlayFrame::Show() {
    Object().BringToFront();
    if (Object().IsActive()) {
        Relayout();
    } else {
        Object().SetActive(true);
    }
}

void OverlayFrame::Hide() {
    Object().SetActive(false);
}

void OverlayFrame::Relayout() {
    metrics_ = DialogLayoutMetrics::Compute();
    if (!ownBackdrop_) Object().Get<Image>()->SetColor(Scene::Get().Background());
    if (kind_ == OverlayKind::Box) {
        // Leaves one horizontal padding free on either side of the card.
        panel_.Rect().SetWidth(metrics_.VirtualScreenLayoutWidth - 2 * metrics_.PanelPaddingHorizontal);
    } else {
        VirtualScreenUiLayout::ApplyHorizontalBounds(panel_, 0, 1);
    }
    TarvoDialogScaffold::ApplyOverlayPanelMetrics(panel_, metrics_);
    // Listeners get a reference to metrics_, which the next Relayout overwrites, so whoever needs
    // these values later must copy them.
    laidOut.Fire(metrics_);
}

void OverlayFrame::OnEnable() {
    Relayout();
    scope_.Activate();
}

}  // namespace vintaro

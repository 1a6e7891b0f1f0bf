/*
 * Builds a scroll view around one wrapping label and hands back only that label; the scroll view
 * is found again through the label's parents. The overload with explicit heights does the
 * building, and the shorter one calls it and then makes the minimum height follow the metrics.
 * Callers who change the text afterwards call the refresh function, which lays out first and
 * scrolls second.
 */
#include "ui/widgets/tarvo_overlay_widgets.h"

#include "scene/image.h"
#include "scene/label.h"
#include "scene/layout.h"
#include "scene/scene_object.h"
#include "scene/scroll_view.h"
#include "ui/theme/tarvo_ui_style_provider.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/relayout.h"

namespace vintaro::TarvoOverlayWidgets {

namespace {

using TarvoDialogScaffold::FollowMetrics;

// A spare-height weight, so against a sibling of flexible height 1 the body gets eight of nine
// parts.
constexpr float kDefaultHeightWeight = 8;
constexpr float kScrollbarWidth = 12;
constexpr float kTextMargin = 24;
/// In percent of the font size; long texts read better, and their links are easier to hit.
constexpr float kExtraLineSpacing = 25;

}  // namespace

Label& CreateScrollableBody(SceneObject& layoutParent, const DialogLayoutMetrics& metrics,
                            TarvoDialogInputScope* scope) {
    // The 0 is a placeholder for the minimum height, which the callback below takes over.
    Label& label = CreateScrollableBody(layoutParent, 0, kDefaultHeightWeight, metrics, scope);
    SceneObject& root = label.Object().GetInParents<ScrollView>()->Object();
    FollowMetrics(root, metrics, [&root](const DialogLayoutMetrics& now) {
        root.Get<LayoutSizes>()->SetMinHeight(now.HeightLayoutUnits(TarvoUiTheme::DialogScrollBodyHeightPercent));
    });
    return label;
}

Label& CreateScrollableBody(SceneObject& layoutParent, float minHeight, float heightWeight,
                            const DialogLayoutMetrics& metrics, TarvoDialogInputScope* scope) {
    const TarvoUiPalette palette = TarvoUiStyleProvider::Current();
    SceneObject& root = layoutParent.AddChild("BodyScroll");
    root.Add<LayoutSizes>().SetMinHeight(minHeight).SetFlexibleHeight(heightWeight);
    root.Add<Image>(palette.FieldBackground).SetCornerRadius(TarvoUiTheme::ButtonCornerRadius);
    auto& view =
        root.Add<ScrollView>().AddScrollbar(kScrollbarWidth, palette.FieldBackground, palette.ButtonBackground);
    TarvoDialogScaffold::RegisterScrollView(scope, view);

    SceneObject& content = view.Content();
    // The text is stretched to the content's width and wraps there, while the fitter gives the
    // content the resulting height, which is what there is to scroll.
    content.Add<VerticalLayout>(LayoutOptions{.padding = Insets::All(kTextMargin), .width = ChildSize::Expanded});
    content.Add<HeightFitter>();
    auto& label = content.AddChild("Text").Add<Label>("", metrics.BodyFontSize, palette.BodyText, Align::TopLeft);
    label.SetLineSpacing(kExtraLineSpacing);
    FollowMetrics(label.Object(), metrics,
                  [&label](const DialogLayoutMetrics& now) { label.SetFontSize(now.BodyFontSize); });
    return label;
}

void RefreshScrollableBody(Label& label, BodyScroll scroll) {
    // The layout comes before the scroll position, because the position is relative to the
    // content's height, which the new text may have changed.
    RebuildLayout(label.Object());
    auto* view = label.Object().GetInParents<ScrollView>();
    // Position 1 is the top. A label outside a scroll view is only laid out, and with Keep the
    // position is not set here.
    if (view != nullptr && scroll == BodyScroll::ResetToTop) view->SetVerticalPosition(1);
}

}  // namespace vintaro::TarvoOverlayWidgets

#include "ui/widgets/containers.h"

#include "base/numeric.h"
#include "scene/canvas.h"
#include "scene/image.h"
#include "scene/layout.h"
#include "scene/scene_object.h"
#include "scene/scroll_view.h"
#include "ui/input/tarvo_dialog_input_scope.h"
#include "ui/input/tarvo_selectable_focus_ring.h"
#include "ui/theme/tarvo_ui_style_provider.h"
#include "ui/widgets/relayout.h"

namespace vintaro::TarvoDialogScaffold {

namespace {

/// Keeps the rows of an inset list clear of its rounded frame.
constexpr float kListInset = 6;
constexpr float kListRowSpacing = 2;
constexpr float kScrollbarWidth = 12;
constexpr float kScrollbarGap = 7;

/// Nothing else tells that more rows wait further down.
class ScrollbarWhileNeeded final : public Component {
public:
    /// The bar lies in the page's margin, `shift` beyond the area's right side, so the rows keep their width.
    ScrollbarWhileNeeded(SceneObject& object, ScrollView& view, float shift) : Component(object), view_(view) {
        const TarvoUiPalette palette = TarvoUiStyleProvider::Current();
        view.AddScrollbar(kScrollbarWidth, palette.FieldBackground, palette.FieldBorder);
        Bar().Rect().SetOffsets({shift - kScrollbarWidth, 0}, {shift, 0});
        Bar().SetActive(false);
    }

private:
    SceneObject& Bar() const { return Object().At("Scrollbar"); }
    void LateTick() override { Bar().SetActive(view_.Overflow().y > 0); }

    const ScrollView& view_;
};

float Whole(float length) {
    return static_cast<float>(RoundToInt(length));
}

void StackChildren(SceneObject& object, float spacing, Align alignment) {
    object.Add<VerticalLayout>(
        LayoutOptions{.spacing = spacing, .align = alignment, .width = ChildSize::Expanded, .height = ChildSize::Own});
    object.Add<HeightFitter>();
}

}  // namespace

Canvas& EnsureOverlayCanvas(SceneObject& host, int sortingOrder) {
    return host.Ensure<Canvas>().SetSortOrder(sortingOrder);
}

TarvoDialogInputScope& EnsureInputScope(SceneObject& root) {
    return TarvoDialogInputScope::Attach(root);
}

void RegisterFocusable(TarvoDialogInputScope* scope, Control& control) {
    if (scope != nullptr) scope->RegisterFocusable(control);
}

void RegisterScrollView(TarvoDialogInputScope* scope, ScrollView& scrollView) {
    if (scope != nullptr) scope->RegisterScrollView(scrollView);
}

Insets PanelPadding(const DialogLayoutMetrics& metrics) {
    const float sides = Whole(metrics.PanelPaddingHorizontal);
    return {sides, sides, Whole(metrics.PanelPaddingTop), Whole(metrics.PanelPaddingBottom)};
}

SceneObject& CreatePanelRoot(SceneObject& parent, std::string name) {
    SceneObject& root = parent.AddChild(std::move(name));
    root.Add<Image>(TarvoUiStyleProvider::Current().PanelBackground);
    return root;
}

ScrollAreaResult CreateScrollArea(SceneObject& parent, const DialogLayoutMetrics& metrics, std::string scrollName,
                                  ScrollPadding padding, TarvoDialogInputScope* scope) {
    SceneObject& root = parent.AddChild(std::move(scrollName));
    auto& view = root.Add<ScrollView>();
    SceneObject& content = view.Content();
    StackChildren(content, metrics.Spacing, Align::Top);
    root.Add<ScrollbarWhileNeeded>(view, padding == ScrollPadding::Bare ? kScrollbarGap + kScrollbarWidth : 0);

    // Bare rows reach the area's sides, so the viewport must reach further or it would cut their focus rings.
    const float ringRoom = padding == ScrollPadding::Bare ? TarvoSelectableFocusRing::BorderWidth : 0;
    view.Viewport().Rect().Stretch(Insets::Of(-ringRoom, 0));
    FollowMetrics(content, metrics, [&content, padding, ringRoom](const DialogLayoutMetrics& now) {
        content.Get<VerticalLayout>()->SetPadding(
            padding == ScrollPadding::Panel ? PanelPadding(now) : Insets::Of(ringRoom, Whole(now.Spacing)));
    });
    RegisterScrollView(scope, view);
    return {root, view, content};
}

InsetScrollListResult CreateInsetScrollList(SceneObject& parent, std::string name, const DialogLayoutMetrics& metrics,
                                            TarvoDialogInputScope* scope) {
    const TarvoUiPalette palette = TarvoUiStyleProvider::Current();
    SceneObject& root = parent.AddChild(std::move(name));
    root.Add<Image>(palette.FieldBackground)
        .SetCornerRadius(TarvoUiTheme::ConfirmBoxCornerRadius)
        .SetBorder(TarvoUiTheme::BorderWidthOverlay, palette.FieldBorder);
    SetLayoutHeight(root, metrics.TreeViewportHeight);

    SceneObject& scroll = root.AddChild("Scroll");
    scroll.Rect().Stretch(Insets::All(kListInset));
    KeepOwnSizes(scroll);
    auto& view = scroll.Add<ScrollView>();
    view.Content().Add<VerticalLayout>(LayoutOptions{.spacing = kListRowSpacing, .width = ChildSize::Expanded});
    view.Content().Add<HeightFitter>();
    RegisterScrollView(scope, view);
    return {root, view.Content(), view};
}

void SetInsetScrollListHeight(const InsetScrollListResult& inset, float height) {
    SetLayoutHeight(inset.Root, height);
    RebuildLayout(inset.Root);
}

SceneObject& CreateVerticalSection(SceneObject& parent, std::string name, const DialogLayoutMetrics& metrics,
                                   Align alignment) {
    SceneObject& section = parent.AddChild(std::move(name));
    StackChildren(section, metrics.Spacing, alignment);
    return section;
}

SceneObject& CreateHorizontalRow(SceneObject& parent, std::string name, const DialogLayoutMetrics& metrics) {
    SceneObject& row = parent.AddChild(std::move(name));
    row.Add<HorizontalLayout>(LayoutOptions{.spacing = metrics.Spacing, .align = Align::Left});
    row.Add<LayoutSizes>().SetHeight(metrics.InputFieldHeight);
    return row;
}

SceneObject& CreateButtonRow(SceneObject& parent, std::string name, const DialogLayoutMetrics& metrics) {
    SceneObject& row = parent.AddChild(std::move(name));
    auto& layout = row.Add<HorizontalLayout>(LayoutOptions{.align = Align::Center, .width = ChildSize::Expanded});
    FollowMetrics(row, metrics, [&layout](const DialogLayoutMetrics& now) {
        layout.SetSpacing(now.Spacing);
        SetLayoutHeight(layout.Object(), now.ButtonHeight);
    });
    return row;
}

}  // namespace vintaro::TarvoDialogScaffold

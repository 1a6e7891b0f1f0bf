#include "ui/widgets/relayout.h"

#include <algorithm>

#include "base/event.h"
#include "scene/button.h"
#include "scene/dropdown.h"
#include "scene/label.h"
#include "scene/layout.h"
#include "scene/scene_object.h"
#include "scene/text_input.h"
#include "ui/metrics/mobile_ui_font_scale.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/dropdowns.h"
#include "ui/widgets/sizing_rules.h"

namespace vintaro::TarvoDialogScaffold {

namespace {

class OwnSizing final : public Component {
public:
    using Component::Component;

    Event<const DialogLayoutMetrics&> rules;
    bool exempt = false;
};

enum class PanelMargins { Always, IfPresent };

bool HoldsButton(const SceneObject& row) {
    return std::ranges::any_of(row.Children(), [](const SceneObject* child) { return child->Get<Button>(); });
}

void SizeGroup(LayoutGroup& group, const DialogLayoutMetrics& metrics) {
    SceneObject& object = group.Object();
    if (group.IsVertical()) {
        if (object.Get<HeightFitter>() != nullptr) group.SetSpacing(metrics.Spacing);
    } else if (object.Name().ends_with("Row") && object.Get<LayoutSizes>() != nullptr) {
        SetLayoutHeight(object, HoldsButton(object) ? metrics.ButtonHeight : metrics.InputFieldHeight);
        group.SetSpacing(metrics.Spacing);
    }
}

void SizeByNameAndKind(SceneObject& object, const DialogLayoutMetrics& metrics) {
    if (object.Name() == "TreeList") {
        SetLayoutHeight(object, metrics.TreeViewportHeight);
    } else if (auto* button = object.Get<Button>()) {
        MobileUiFontScale::ApplyActionButtonSizes(*button, metrics);
    } else if (auto* input = object.Get<TextInput>()) {
        detail::SizeTextInput(*input, metrics);
    } else if (auto* dropdown = object.Get<Dropdown>()) {
        ApplyDropdownLayout(*dropdown, dropdown->ListStyle().maxVisibleItems, metrics);
    } else if (auto* label = object.Get<Label>()) {
        if (object.Get<LayoutSizes>() != nullptr) detail::SizeLabelRow(*label, metrics);
    } else if (auto* group = object.Get<LayoutGroup>()) {
        SizeGroup(*group, metrics);
    }
}

void RunOwnRules(const SceneObject& object, const DialogLayoutMetrics& metrics) {
    if (const auto* own = object.Get<OwnSizing>()) own->rules.Fire(metrics);
}

void ApplyMetricsRecursive(const SceneObject& parent, const DialogLayoutMetrics& metrics) {
    for (SceneObject* child : parent.Children()) {
        const auto* own = child->Get<OwnSizing>();
        if (own == nullptr || !own->exempt) {
            SizeByNameAndKind(*child, metrics);
            ApplyMetricsRecursive(*child, metrics);
        }
        RunOwnRules(*child, metrics);
    }
}

void ApplyToRoot(SceneObject& root, const DialogLayoutMetrics& metrics, PanelMargins margins) {
    ApplyMetricsRecursive(root, metrics);
    if (auto* stack = root.Get<VerticalLayout>()) {
        stack->SetSpacing(metrics.Spacing);
        if (margins == PanelMargins::Always || stack->Options().padding.Vertical() > 0) {
            stack->SetPadding(PanelPadding(metrics));
        }
    }
    RunOwnRules(root, metrics);
    RebuildLayout(root);
}

}  // namespace

void ApplyDialogMetrics(SceneObject& scrollContent, const DialogLayoutMetrics& metrics) {
    ApplyToRoot(scrollContent, metrics, PanelMargins::IfPresent);
}

void ApplyOverlayPanelMetrics(SceneObject& panel, const DialogLayoutMetrics& metrics) {
    ApplyToRoot(panel, metrics, PanelMargins::Always);
}

void FollowMetrics(SceneObject& object, const DialogLayoutMetrics& metrics,
                   std::function<void(const DialogLayoutMetrics&)> rule) {
    rule(metrics);
    object.Ensure<OwnSizing>().rules.Listen(std::move(rule));
}

void KeepOwnSizes(SceneObject& object) {
    object.Ensure<OwnSizing>().exempt = true;
}

bool KeepsOwnSizes(const SceneObject& object) {
    const auto* own = object.Get<OwnSizing>();
    return own != nullptr && own->exempt;
}

void SetLayoutHeight(SceneObject& object, float height) {
    object.Ensure<LayoutSizes>().SetFixedHeight(height);
    object.Rect().SetHeight(height);
}

}  // namespace vintaro::TarvoDialogScaffold

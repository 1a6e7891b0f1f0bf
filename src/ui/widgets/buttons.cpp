/*
 * Assembles a button from an image, layout sizes, a click handler and a child label, then sizes it
 * and enters it in the Tab order. CreateKeyButton derives name and caption from one key and leaves
 * the rest to CreateActionButton.
 */
#include "ui/widgets/buttons.h"

#include "scene/button.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/layout.h"
#include "scene/scene_object.h"
#include "ui/metrics/mobile_ui_font_scale.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/labels.h"

namespace vintaro::TarvoDialogScaffold {

Button& CreateActionButton(SceneObject& parent, std::string name, Caption label, std::function<void()> onClick,
                           const DialogLayoutMetrics& metrics, TarvoDialogInputScope* scope) {
    SceneObject& object = parent.AddChild(std::move(name));
    object.Add<Image>();
    // Without a flexible share the button keeps its height when a layout has space to spare.
    object.Add<LayoutSizes>().SetFlexibleHeight(0);
    auto& button = object.Add<Button>(std::move(onClick));
    SetCaption(object.AddChild("Text").Add<Label>().SetAlignment(Align::Center).SetBold(), std::move(label));
    // Comes after the label and the layout sizes have been added, so that it meets a complete
    // button.
    MobileUiFontScale::ApplyMenuActionButton(button, metrics);
    // The scope may be null, as it is by default. Otherwise the order of these calls is the Tab
    // order.
    RegisterFocusable(scope, button);
    return button;
}

Button& CreateKeyButton(SceneObject& parent, std::string_view key, std::function<void()> onClick,
                        const DialogLayoutMetrics& metrics, TarvoDialogInputScope* scope) {
    return CreateActionButton(parent, NameOfKey(key), TextKey(key), std::move(onClick), metrics, scope);
}

void SetButtonLabel(Button& button, Caption text) {
    // A button without a label is left unchanged.
    if (auto* label = button.Object().GetInChildren<Label>()) SetCaption(*label, std::move(text));
}

}  // namespace vintaro::TarvoDialogScaffold

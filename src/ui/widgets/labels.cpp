#include "ui/widgets/labels.h"

#include "scene/label.h"
#include "scene/scene_object.h"
#include "ui/theme/tarvo_ui_style_provider.h"
#include "ui/theme/tarvo_ui_styles.h"
#include "ui/widgets/relayout.h"
#include "ui/widgets/sizing_rules.h"

namespace vintaro::TarvoDialogScaffold {

void SetCaption(Label& label, Caption caption) {
    label.SetText(caption.Resolve());
    Event<>& languageChanged = HexLocalization::LanguageChanged();
    languageChanged.Forget(label);
    if (caption.IsKey()) {
        languageChanged.Listen(label, [&label, caption = std::move(caption)] { label.SetText(caption.Resolve()); });
    }
}

Label& CreateLabel(SceneObject& parent, std::string name, const DialogLayoutMetrics& metrics, TextStyle style,
                   Align alignment) {
    auto& label = parent.AddChild(std::move(name)).Add<Label>().SetStyle(style).SetAlignment(alignment);
    TarvoUiStyles::ApplyBodyLabel(label);
    detail::SizeLabelRow(label, metrics);
    return label;
}

Label& CreateTitle(SceneObject& parent, std::string name, Caption text, const DialogLayoutMetrics& metrics) {
    Label& label = CreateLabel(parent, std::move(name), metrics, {.bold = true}, Align::Center);
    TarvoUiStyles::ApplyTitleLabel(label);
    FollowMetrics(label.Object(), metrics,
                  [&label](const DialogLayoutMetrics& now) { label.SetFontSize(now.TitleFontSize); });
    SetCaption(label, std::move(text));
    return label;
}

Label& CreateDimLabel(SceneObject& parent, std::string name, Caption text, const DialogLayoutMetrics& metrics) {
    return CreateBodyLabel(parent, std::move(name), std::move(text), metrics).SetAlignment(Align::Center);
}

Label& CreateBodyLabel(SceneObject& parent, std::string name, Caption text, const DialogLayoutMetrics& metrics) {
    Label& label = CreateLabel(parent, std::move(name), metrics);
    SetCaption(label, std::move(text));
    return label;
}

Label& CreateRadioSizedLabel(SceneObject& parent, std::string name, Caption text, const DialogLayoutMetrics& metrics) {
    return CreateBodyLabel(parent, std::move(name), std::move(text), metrics)
        .SetColor(TarvoUiStyleProvider::Current().BodyTextDim)
        .SetFontSize(metrics.RadioFontSize);
}

}  // namespace vintaro::TarvoDialogScaffold

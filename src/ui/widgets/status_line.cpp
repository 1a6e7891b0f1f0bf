#include "ui/widgets/status_line.h"

#include "scene/label.h"
#include "scene/scene_object.h"
#include "ui/theme/tarvo_ui_style_provider.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/relayout.h"

namespace vintaro {

namespace {

constexpr float kMinFontScale = 0.5F;

Color ColorOf(StatusTone tone) {
    const TarvoUiPalette palette = TarvoUiStyleProvider::Current();
    switch (tone) {
        case StatusTone::Dim:
            return palette.BodyTextDim;
        case StatusTone::Warning:
            return palette.WarningText;
        case StatusTone::Error:
            return TarvoUiTheme::ErrorText;
        case StatusTone::Normal:
            break;
    }
    return palette.BodyText;
}

}  // namespace

StatusLine& StatusLine::Create(SceneObject& parent, std::string name, const DialogLayoutMetrics& metrics) {
    return parent.AddChild(std::move(name)).Add<StatusLine>(metrics);
}

StatusLine::StatusLine(SceneObject& object, const DialogLayoutMetrics& metrics)
    : Component(object), label_(object.Add<Label>().SetAlignment(Align::Center).SetOverflow(TextOverflow::Ellipsis)) {
    TarvoDialogScaffold::KeepOwnSizes(object);
    TarvoDialogScaffold::FollowMetrics(object, metrics, [this](const DialogLayoutMetrics& now) {
        label_.SetAutoSize(kMinFontScale * now.BodyFontSize, now.BodyFontSize);
        TarvoDialogScaffold::SetLayoutHeight(Object(), now.MessageHeight);
    });
}

void StatusLine::Show(Caption text, StatusTone tone) {
    TarvoDialogScaffold::SetCaption(label_.SetColor(ColorOf(tone)), std::move(text));
}

const std::string& StatusLine::Text() const {
    return label_.Text();
}

}  // namespace vintaro

#include "ui/widgets/status_line.h"

#include "scene/label.h"
#include "scene/layout.h"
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
        // Beyond its room the line grows with its text, so that it reads at the size of the labels around it; it
        // shrinks only where the layout has no more room to give.
        label_.SetAutoSize(kMinFontScale * now.BodyFontSize, now.BodyFontSize);
        Object().Ensure<LayoutSizes>().SetMinHeight(now.MessageHeight).SetPreferredHeight({}).SetFlexibleHeight(0);
    });
}

void StatusLine::Show(Caption text, StatusTone tone) {
    TarvoDialogScaffold::SetCaption(label_.SetColor(ColorOf(tone)), std::move(text));
}

const std::string& StatusLine::Text() const {
    return label_.Text();
}

}  // namespace vintaro

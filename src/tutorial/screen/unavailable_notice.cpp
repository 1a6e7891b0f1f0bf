#include "tutorial/screen/unavailable_notice.h"

#include <algorithm>

#include "scene/scene_object.h"
#include "ui/metrics/virtual_screen_layout.h"
#include "ui/tarvo_dialog_scaffold.h"
#include "ui/theme/tarvo_ui_theme.h"

namespace vintaro {
namespace {

/// Keeps the panel at its share of the column's height, and no lower than that share of an upright screen: its fonts
/// are the same on a wide one, which would otherwise squeeze the button around its caption.
class NoticeHeight final : public Component {
public:
    using Component::Component;

private:
    static constexpr float kHeightPercent = 30;

    void OnEnable() override { Apply(); }
    void OnScreenResized() override { Apply(); }
    void Apply() {
        const float share = VirtualScreenMetrics::HeightLayoutUnits(kHeightPercent, VirtualScreen::ComputeCurrent());
        const float half = std::max(share, VirtualScreenMetrics::kReferenceSize.y * kHeightPercent / 100) / 2;
        Object().Rect().SetAnchors({0.10F, 0.5F}, {0.90F, 0.5F}).SetOffsets({0, -half}, {0, half});
    }
};

}  // namespace

SceneObject& BuildUnavailableNotice(SceneObject& canvas, std::function<void()> onOk) {
    using MobileUiFontScale::ScaledTextFontSize;
    using TarvoDialogScaffold::SetCaption;

    // Placed by fractions of the column, so that a wide screen's margins stay clear.
    SceneObject& notice = canvas.AddChild("TutorialUnavailable", Active::No);
    notice.Add<ColumnSpan>();
    SceneObject& panel = notice.AddChild("Panel");
    panel.Add<NoticeHeight>();
    panel.Add<Image>(TarvoUiTheme::PanelBackground).SetCornerRadius(18);

    SceneObject& text = panel.AddChild("Label");
    text.Rect().Stretch().SetOffsets({24, 48}, {-24, -24});
    SetCaption(text.Add<Label>("", ScaledTextFontSize(22), TarvoUiTheme::BodyText, Align::Center),
               TextKey("tutorial.unavailable"));

    SceneObject& ok = panel.AddChild("Ok");
    ok.Rect().Span({0.35F, 0.08F}, {0.65F, 0.28F});
    ok.Add<Image>();
    SetCaption(ok.AddChild("Label").Add<Label>("", ScaledTextFontSize(22), TarvoUiTheme::ButtonText, Align::Center),
               TextKey("tutorial.done"));
    TarvoUiStyles::ApplyActionButton(ok.Add<Button>(std::move(onOk)));
    return notice;
}

}  // namespace vintaro

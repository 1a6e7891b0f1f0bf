// What every picture of the game is checked for beyond the scene's own checks: the dialogs' inputs hold their text.
#include <fmt/format.h>

#include "platform/device.h"
#include "scene/dropdown.h"
#include "scene/label.h"
#include "scene/scene.h"
#include "scene/text_input.h"
#include "support/scene_driver.h"
#include "ui/metrics/dialog_layout_metrics.h"
#include "ui/overlays/overlay_frame.h"
#include "ui/widgets/relayout.h"

namespace vintaro::test {
namespace {

/// In canvas units: layout rounds.
constexpr float kSizeTolerance = 0.5F;

/// Shown text inputs and dropdowns that follow a dialog's metrics, whose text is smaller than the dialog's labels, or
/// that are lower than their text with the padding that the upright screen of the reference size gives it.
std::vector<std::string> CrampedInputs() {
    Scene::Get().UpdateLayout();
    const Vec2 upright = VirtualScreenMetrics::kReferenceSize;
    const DialogLayoutMetrics uprightMetrics =
        DialogLayoutMetrics::Compute(VirtualScreen::MinimalYXRatioPercent(), upright.x, upright.y);
    const float padding = uprightMetrics.InputFieldHeight - uprightMetrics.FieldFontSize();
    const Vec2 screen = Device::ScreenSize();
    const float canvasScale = VirtualScreenMetrics::ComputeCanvasScaleFactor(screen.x, screen.y);

    std::vector<std::string> paths;
    const auto check = [&](const SceneObject& control, const Label& text) {
        const OverlayFrame* dialog = control.GetInParents<OverlayFrame>();
        if (dialog == nullptr || TarvoDialogScaffold::KeepsOwnSizes(control) || !control.IsActiveInTree()) return;
        const float fontSize = text.ShownFontSize();
        const float height = control.Rect().ScreenBounds().height / canvasScale;
        if (fontSize < dialog->Metrics().BodyFontSize - kSizeTolerance ||
            height < fontSize + padding - kSizeTolerance) {
            paths.push_back(fmt::format("{} ({:.1f} high, text {:.1f})", control.Path(), height, fontSize));
        }
    };
    const SceneObject& root = Scene::Get().Root();
    for (const TextInput* input : root.GetAllInChildren<TextInput>()) check(input->Object(), input->TextLabel());
    for (const Dropdown* dropdown : root.GetAllInChildren<Dropdown>()) check(dropdown->Object(), dropdown->Caption());
    return paths;
}

const bool kChecksInputs = AddPictureCheck("is cramped", CrampedInputs);

}  // namespace
}  // namespace vintaro::test

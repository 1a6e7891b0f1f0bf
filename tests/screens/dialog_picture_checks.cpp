// What every picture of the game is checked for beyond the scene's own checks: the dialogs' inputs hold their text,
// and a wide screen squeezes no control around its text.
#include <map>

#include <fmt/format.h>

#include "platform/device.h"
#include "scene/button.h"
#include "scene/dropdown.h"
#include "scene/label.h"
#include "scene/scene.h"
#include "scene/text_input.h"
#include "scene/toggle.h"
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

/// In canvas units, by path: what the last upright picture left around the text of each button and check box.
std::map<std::string, float>& UprightRoom() {
    static std::map<std::string, float> room;
    return room;
}

/// Shown buttons and check boxes of the dialogs that, on a wide screen, leave less room around their text than on
/// the upright one of the picture before: the fonts are the same, so a low column must not squeeze them.
std::vector<std::string> SqueezedControls() {
    Scene::Get().UpdateLayout();
    const Vec2 screen = Device::ScreenSize();
    const float canvasScale = VirtualScreenMetrics::ComputeCanvasScaleFactor(screen.x, screen.y);
    const bool upright = screen.y >= screen.x;
    if (upright) UprightRoom().clear();

    std::vector<std::string> paths;
    // The text of a control is that of the labels right below it: a caption, and a hint under it.
    const auto textHeight = [](const SceneObject& holder) {
        float height = 0;
        for (const SceneObject* child : holder.Children()) {
            const Label* label = child->Get<Label>();
            if (label != nullptr && child->IsActive()) {
                height += label->ShownFontSize() * static_cast<float>(std::max(label->LineCount(), 1));
            }
        }
        return height;
    };
    const auto check = [&](const SceneObject& control, float text) {
        if (text <= 0 || control.GetInParents<OverlayFrame>() == nullptr || !control.IsActiveInTree()) return;
        const float room = control.Rect().ScreenBounds().height / canvasScale - text;
        if (upright) {
            UprightRoom()[control.Path()] = room;
        } else if (const auto before = UprightRoom().find(control.Path());
                   before != UprightRoom().end() && room < before->second - kSizeTolerance) {
            paths.push_back(
                fmt::format("{} ({:.1f} around its text, upright {:.1f})", control.Path(), room, before->second));
        }
    };
    const SceneObject& root = Scene::Get().Root();
    for (const Button* button : root.GetAllInChildren<Button>()) check(button->Object(), textHeight(button->Object()));
    for (const Toggle* toggle : root.GetAllInChildren<Toggle>()) {
        // A box is measured against the text beside it.
        check(toggle->Object(), textHeight(*toggle->Object().Parent()));
    }
    if (!upright) UprightRoom().clear();
    return paths;
}

const bool kChecksRoom = AddPictureCheck("is squeezed", SqueezedControls);

}  // namespace
}  // namespace vintaro::test

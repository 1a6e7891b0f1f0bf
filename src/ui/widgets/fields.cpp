#include "ui/widgets/fields.h"

#include "scene/image.h"
#include "scene/label.h"
#include "scene/layout.h"
#include "scene/scene_object.h"
#include "scene/slider.h"
#include "scene/text_input.h"
#include "ui/theme/tarvo_ui_style_provider.h"
#include "ui/theme/tarvo_ui_styles.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/relayout.h"
#include "ui/widgets/sizing_rules.h"

namespace vintaro::TarvoDialogScaffold {

namespace {

constexpr float kMaxPercent = 100;
constexpr float kMinSliderWidth = 120;
// Fractions of the slider's height.
constexpr float kTrackThickness = 0.28F;
constexpr float kHandleDiameter = 0.72F;

void StyleSlider(Slider& slider) {
    const TarvoUiPalette palette = TarvoUiStyleProvider::Current();
    slider.Background()
        .SetColor(palette.FieldBackground)
        .SetBorder(TarvoUiTheme::BorderWidthOverlay, palette.FieldBorder);
    slider.Fill().SetColor(palette.ButtonBackground);
    slider.Handle().SetColor(palette.BodyText);
    // The whole rectangle takes presses, not only the thin track.
    slider.Object().Ensure<Image>(kTransparent).SetCornerRadius(TarvoUiTheme::ConfirmBoxCornerRadius);
}

/// A slim track with round ends under a round handle.
void SizeSlider(Slider& slider, float height) {
    const float diameter = height * kHandleDiameter;
    const Insets track = Insets::Of(height / 2, height * (1 - kTrackThickness) / 2);
    SetLayoutHeight(slider.Object(), height);
    slider.Background().Object().Rect().Stretch(track);
    slider.Fill().Object().Parent()->Rect().Stretch(track);
    slider.Handle().Object().Parent()->Rect().Stretch(Insets::Of(height / 2, (height - diameter) / 2));
    slider.Handle().Object().Rect().SetWidth(diameter);
    for (Image* part : {&slider.Background(), &slider.Fill(), &slider.Handle()}) part->SetCornerRadius(height);
}

}  // namespace

TextInput& CreateTextFieldRow(SceneObject& parent, std::string name, const DialogLayoutMetrics& metrics,
                              TarvoDialogInputScope* scope) {
    SceneObject& object = parent.AddChild(std::move(name));
    object.Add<LayoutSizes>().SetFlexibleWidth(1);
    auto& input = object.Add<TextInput>();
    const float sides = detail::kFieldTextInset - input.TextLabel().Object().Rect().OffsetMin().x;
    input.TextArea().Rect().Stretch(Insets::Of(sides, TarvoUiTheme::BorderWidthOverlay));
    detail::SizeTextInput(input, metrics);
    TarvoUiStyles::ApplyInputField(input);
    TarvoUiStyles::WireInputFieldFocusBorder(input);
    RegisterFocusable(scope, input);
    return input;
}

void SetPlaceholder(TextInput& input, Caption text) {
    SetCaption(input.Placeholder(), std::move(text));
}

IntegerFieldResult CreateIntegerField(SceneObject& parent, const std::string& rowName,
                                      const DialogLayoutMetrics& metrics,
                                      std::function<void(const std::string&)> onEndEdit, TarvoDialogInputScope* scope) {
    Label& label = CreateLabel(parent, rowName + "Label", metrics);
    TextInput& input = CreateTextFieldRow(parent, rowName + "Input", metrics, scope).SetKind(InputKind::Integer);
    input.editEnded.Listen(std::move(onEndEdit));
    return {label, input};
}

PercentSliderResult CreatePercentSlider(SceneObject& parent, const std::string& rowName,
                                        const DialogLayoutMetrics& metrics, std::function<void(float)> onValueChanged,
                                        TarvoDialogInputScope* scope) {
    Label& label = CreateLabel(parent, rowName + "Label", metrics);
    SceneObject& row = CreateHorizontalRow(parent, rowName + "Row", metrics);

    SceneObject& sliderObject = row.AddChild(rowName + "Slider");
    sliderObject.Add<LayoutSizes>().SetMinWidth(kMinSliderWidth).SetFlexibleWidth(1);
    auto& slider = sliderObject.Add<Slider>(0.0F, kMaxPercent, 1.0F);
    StyleSlider(slider);
    slider.changed.Listen(std::move(onValueChanged));
    RegisterFocusable(scope, slider);

    Label& value = CreateLabel(row, rowName + "Value", metrics, {}, Align::Right).SetWrapping(false);
    FollowMetrics(row, metrics, [&slider, &value](const DialogLayoutMetrics& now) {
        SizeSlider(slider, now.InputFieldHeight);
        value.SetFontSize(now.FieldFontSize());
        // As wide as its widest text, so that the slider keeps its length while it is dragged.
        value.Object().Get<LayoutSizes>()->SetFixedWidth(value.WidthOf("100 %")).SetFixedHeight(now.InputFieldHeight);
    });
    return {label, slider, value};
}

}  // namespace vintaro::TarvoDialogScaffold

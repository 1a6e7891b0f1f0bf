/*
 * Builds radio and check box rows on one shared skeleton of row, toggle and label, then adds the
 * looks of each kind. Sizes are set by callbacks that follow the metrics, and a radio row has a
 * second callback that repaints it from the size just set. The child named "Dot" marks a radio
 * row: painting needs it, and the enabling function looks for it to tell the two kinds apart.
 */
#include "ui/widgets/toggles.h"

#include "scene/image.h"
#include "scene/label.h"
#include "scene/layout.h"
#include "scene/scene_object.h"
#include "scene/toggle.h"
#include "ui/theme/tarvo_ui_style_provider.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/relayout.h"

namespace vintaro::TarvoDialogScaffold {

namespace {

// Fractions of RadioButtonSize. The toggle is drawn smaller than its row, so that those of two rows keep apart.
constexpr float kToggleScale = 0.75F;
// Taken of the drawn toggle's side: with a RadioButtonSize of 64 the side is 48 and the ring 3
// thick.
constexpr float kRingThickness = 1.0F / 16;
constexpr float kCheckmarkInset = 0.14F;

/// The row, its toggle and its label, without any looks.
RadioRowResult CreateToggleRow(SceneObject& parent, std::string name, Caption labelText, ExclusiveGroup* group,
                               const DialogLayoutMetrics& metrics) {
    SceneObject& row = parent.AddChild(std::move(name));
    auto& layout = row.Add<HorizontalLayout>(LayoutOptions{.align = Align::Left});
    // A minimum of 0 lets the row become narrower than its text, so the label wraps instead of
    // pushing the row wider; the flexible width then takes what room there is.
    auto& rowSizes = row.Add<LayoutSizes>().SetMinWidth(0).SetFlexibleWidth(1).SetFlexibleHeight(0);
    KeepOwnSizes(row);

    SceneObject& box = row.AddChild("Toggle");
    auto& boxSizes = box.Add<LayoutSizes>();
    // A radio row leaves this image transparent and draws just its border; a check box gives it a
    // fill as well.
    box.Add<Image>(kTransparent);
    auto& toggle = box.Add<Toggle>(group);

    Label& label = CreateBodyLabel(row, "Label", std::move(labelText), metrics).SetTakesHits(true);
    auto& labelSizes = label.Object().Get<LayoutSizes>()->SetMinWidth(0).SetFlexibleWidth(1);
    // Passes a click on the label on to the toggle. The toggle is captured by reference, which
    // holds because both belong to the same row.
    label.Object().Add<PointerEvents>().clicked.Listen([&toggle](const PointerEvent&) {
        if (!toggle.IsUsable()) return;
        toggle.Select();
        toggle.Submit();
    });

    FollowMetrics(row, metrics, [&layout, &rowSizes, &boxSizes, &labelSizes, &label](const DialogLayoutMetrics& now) {
        const float side = kToggleScale * now.RadioButtonSize;
        layout.SetSpacing(now.Spacing);
        rowSizes.SetMinHeight(now.RadioRowHeight());
        boxSizes.SetFixedWidth(side).SetFixedHeight(side);
        // Only a minimum, unlike the fixed sides of the box, so that a wrapped label can make the
        // row taller.
        labelSizes.SetMinHeight(now.RadioRowHeight());
        label.SetFontSize(now.RadioFontSize);
    });
    return {row, toggle, label};
}

// Needs the "Dot" child and a box whose size is already set, as it derives the radius and the
// border from that size.
void PaintRing(const RadioRowResult& row) {
    const Color color =
        row.Toggle.IsInteractable() ? TarvoUiStyleProvider::Current().BodyText : TarvoUiTheme::RadioOptionDisabled;
    SceneObject& box = row.Toggle.Object();
    const float side = box.Get<LayoutSizes>()->Height().min.value_or(0);
    box.Get<Image>()->SetCornerRadius(side).SetBorder(side * kRingThickness, color);
    box.At("Dot").Get<Image>()->SetCornerRadius(side).SetColor(color);
    row.Label.SetColor(color);
}

}  // namespace

RadioRowResult CreateRadioRow(SceneObject& parent, std::string name, Caption labelText, ExclusiveGroup* group,
                              const DialogLayoutMetrics& metrics, TarvoDialogInputScope* scope) {
    const RadioRowResult row = CreateToggleRow(parent, std::move(name), std::move(labelText), group, metrics);
    // PaintRing picks the colours for the enabled and the disabled state itself, so the toggle
    // must not tint them on top.
    row.Toggle.SetTints(Tints::None());

    SceneObject& dot = row.Toggle.Object().AddChild("Dot");
    // Half the dot's share to each side of the centre: a ratio of 0.5 gives a reach of 0.25 and a
    // span from 0.25 to 0.75 of the box.
    const float reach = TarvoUiTheme::RadioButtonInnerDotRatio / 2;
    dot.Rect().Span({0.5F - reach, 0.5F - reach}, {0.5F + reach, 0.5F + reach});
    row.Toggle.SetMark(dot.Add<Image>().SetTakesHits(false));

    // Registered after the sizing callback of CreateToggleRow and after the dot exists, since
    // PaintRing reads that size and looks the dot up.
    FollowMetrics(row.Row, metrics, [row](const DialogLayoutMetrics&) { PaintRing(row); });
    RegisterFocusable(scope, row.Toggle);
    return row;
}

RadioRowResult CreateCheckboxRow(SceneObject& parent, std::string name, Caption labelText,
                                 const DialogLayoutMetrics& metrics, TarvoDialogInputScope* scope) {
    const TarvoUiPalette palette = TarvoUiStyleProvider::Current();
    // Without a group, switching one check box leaves the others as they are.
    const RadioRowResult row = CreateToggleRow(parent, std::move(name), std::move(labelText), nullptr, metrics);
    SceneObject& box = row.Toggle.Object();
    box.Get<Image>()
        ->SetColor(palette.FieldBackground)
        .SetCornerRadius(TarvoUiTheme::ConfirmBoxCornerRadius)
        .SetBorder(TarvoUiTheme::BorderWidthOverlay, palette.FieldBorder);

    SceneObject& mark = box.AddChild("Checkmark");
    // The mark covers 1 - 2 * 0.14 = 0.72 of the box in each direction.
    mark.Rect().Span({kCheckmarkInset, kCheckmarkInset}, {1 - kCheckmarkInset, 1 - kCheckmarkInset});
    row.Toggle.SetMark(mark.Add<Image>(Sprite::Load("Dialogs/check"), palette.ButtonBackground).SetTakesHits(false));
    RegisterFocusable(scope, row.Toggle);
    return row;
}

void ApplyRadioInteractable(const RadioRowResult& row, bool interactable) {
    // Comes before the repaint, which chooses its colour by IsInteractable.
    row.Toggle.SetInteractable(interactable);
    if (row.Toggle.Object().Find("Dot") != nullptr) PaintRing(row);
}

}  // namespace vintaro::TarvoDialogScaffold

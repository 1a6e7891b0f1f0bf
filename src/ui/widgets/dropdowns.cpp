#include "ui/widgets/dropdowns.h"

#include <algorithm>

#include "scene/dropdown.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/layout.h"
#include "scene/scene_object.h"
#include "ui/metrics/mobile_ui_font_scale.h"
#include "ui/theme/tarvo_ui_styles.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/relayout.h"
#include "ui/widgets/sizing_rules.h"

namespace vintaro::TarvoDialogScaffold {

namespace {

constexpr float kOptionFontScale = 0.92F;
constexpr float kArrowFontScale = 0.6F;
constexpr float kMinCaptionScale = 0.6F;

constexpr Color kBarFace = kWhite.WithAlpha(0.5F);
constexpr float kBarTextInset = 6;
constexpr float kBarArrowFontScale = 0.5F;
constexpr float kBarListMinWidth = 108;
constexpr float kBarListExtraWidth = 36;

/// The arrow at the right edge, and the caption, which shrinks rather than run into it.
void LayOutFace(Dropdown& dropdown, float fontSize, float arrowSize, float inset) {
    dropdown.Arrow().SetFontSize(arrowSize).SetAlignment(Align::Center).SetWrapping(false);
    dropdown.Arrow().Object().Rect().Span({1, 0}, {1, 1}, {.left = -inset - arrowSize, .right = inset});
    dropdown.Caption()
        .SetAutoSize(kMinCaptionScale * fontSize, fontSize)
        .SetWrapping(false)
        .SetOverflow(TextOverflow::Ellipsis);
    dropdown.Caption().Object().Rect().Stretch({.left = inset, .right = 1.5F * inset + arrowSize});
}

std::vector<std::string> Resolve(const std::vector<Caption>& captions) {
    std::vector<std::string> texts;
    texts.reserve(captions.size());
    for (const Caption& caption : captions) texts.push_back(caption.Resolve());
    return texts;
}

}  // namespace

Dropdown& CreateDropdown(SceneObject& parent, std::string name, const DialogLayoutMetrics& metrics,
                         std::function<void(int)> onChanged, TarvoDialogInputScope* scope) {
    auto& dropdown = parent.AddChild(std::move(name)).Add<Dropdown>();
    dropdown.changed.Listen(std::move(onChanged));
    TarvoUiStyles::ApplyDropdown(dropdown);
    ApplyDropdownLayout(dropdown, 0, metrics);
    RegisterFocusable(scope, dropdown);
    return dropdown;
}

void ApplyDropdownLayout(Dropdown& dropdown, int visibleOptions, const DialogLayoutMetrics& metrics) {
    const float fontSize = metrics.FieldFontSize();
    SetLayoutHeight(dropdown.Object(), metrics.InputFieldHeight);
    LayOutFace(dropdown, fontSize, kArrowFontScale * fontSize, detail::kFieldTextInset);

    DropdownListStyle list = dropdown.ListStyle();
    list.itemHeight = std::max(MobileUiFontScale::ScaledDropdownItemHeight(metrics), metrics.InputFieldHeight);
    list.fontSize = std::min(fontSize, kOptionFontScale * metrics.BodyFontSize);
    list.textInset = detail::kFieldTextInset;
    list.maxVisibleItems = visibleOptions;
    dropdown.SetListStyle(list);
}

void SetDropdownOptions(Dropdown& dropdown, std::vector<Caption> options, int value) {
    dropdown.SetOptions(Resolve(options), value);
    Event<>& languageChanged = HexLocalization::LanguageChanged();
    languageChanged.Forget(dropdown);
    if (std::ranges::none_of(options, &Caption::IsKey)) return;
    languageChanged.Listen(dropdown, [&dropdown, options = std::move(options)] {
        dropdown.SetOptions(Resolve(options), dropdown.Value());
    });
}

Dropdown& CreateBarDropdown(SceneObject& parent, std::string name, std::function<void(int)> onChanged) {
    const DropdownListStyle list{.minWidth = kBarListMinWidth,
                                 .extraWidth = kBarListExtraWidth,
                                 .cornerRadius = TarvoUiTheme::ButtonCornerRadius,
                                 .background = TarvoUiTheme::PopupBackground,
                                 .border = TarvoUiTheme::ButtonBorder,
                                 .text = TarvoUiTheme::ButtonText,
                                 .highlight = TarvoUiTheme::PopupHighlight};
    auto& dropdown = parent.AddChild(std::move(name)).Add<Dropdown>(list);
    dropdown.changed.Listen(std::move(onChanged));
    dropdown.Background().SetColor(kBarFace).SetCornerRadius(TarvoUiTheme::ButtonCornerRadius);
    dropdown.Caption().SetColor(TarvoUiTheme::ButtonText);
    dropdown.Arrow().SetColor(TarvoUiTheme::ButtonText);
    KeepOwnSizes(dropdown.Object());
    return dropdown;
}

void ApplyBarDropdownLayout(Dropdown& dropdown, float fontSize, float itemHeight) {
    LayOutFace(dropdown, fontSize, kBarArrowFontScale * fontSize, kBarTextInset);
    DropdownListStyle list = dropdown.ListStyle();
    list.fontSize = fontSize;
    list.itemHeight = itemHeight;
    dropdown.SetListStyle(list);
}

}  // namespace vintaro::TarvoDialogScaffold

/*
 * Builds a dialog's body piece by piece: each method has a scaffold function create a control with
 * the shared metrics, then sets its text, limits and sizes. Controls that need focus get the input
 * scope, so the order of calls is also the order of focus. Handlers of fields, dropdowns and radio
 * buttons pass through `ThenEdited`, while plain buttons call theirs directly. Starting values of
 * text, number and radio fields are set silently and before anyone listens, so that building a
 * body does not count as an edit.
 */
#include "competitions/tournaments/dialogs/dialog_body_builder.h"

#include <algorithm>

#include "base/text.h"
#include "competitions/prize_row.h"
#include "ui/tarvo_dialog_scaffold.h"

namespace vintaro {

using namespace TarvoDialogScaffold;

namespace {

constexpr float kHintFontScale = 0.85F;
constexpr float kSectionTitleFontScale = 1.08F;
constexpr float kMinButtonFontScale = 0.45F;
// Seven characters reach 9999999 at most, well within a 32-bit int, so a typed number cannot
// overflow.
constexpr int kMaxIntegerLength = 7;
constexpr int kMaxVisibleOptions = 8;

// In button heights.
constexpr float kPrizeRowHeight = 1.4F;
// A little less than the row's least height: with buttons 40 high the picture is 52 and the row at
// least 56.
constexpr float kPrizeImageSize = 1.3F;
constexpr float kMinActionWidth = 2.4F;

// Shares of the column's width.
constexpr float kListActionWidth = 0.22F;
constexpr float kPrizeActionWidth = 0.28F;

/// A share of the list row's height.
constexpr float kListActionHeight = 0.6F;

constexpr float kActionBorderWidth = 3;
constexpr Color kActionBorderColor{0.45F, 0.5F, 0.4F};

}  // namespace

template <typename... Args>
std::function<void(Args...)> DialogBodyBuilder::ThenEdited(std::function<void(Args...)> handler) const {
    // Copies `edited_` instead of capturing `this`, because the handler stays with its control and
    // runs long after the builder is gone.
    return [handler = std::move(handler), edited = edited_](Args... args) {
        handler(args...);
        // Comes second, so that the callback finds the new value already stored by the handler.
        edited();
    };
}

Label& DialogBodyBuilder::CreateText(SceneObject& parent, std::string text, float fontScale) {
    // The scale multiplies the body's font size: with a size of 20, a hint at 0.85 is drawn at 17.
    return CreateBodyLabel(parent, "Text", std::move(text), metrics_).SetFontSize(fontScale * metrics_.BodyFontSize);
}

Label& DialogBodyBuilder::AddText(std::string text, float fontScale) {
    return CreateText(body_, std::move(text), fontScale);
}

Label& DialogBodyBuilder::AddKeyText(std::string_view key) {
    return AddText(HexLocalization::Get(key));
}

void DialogBodyBuilder::AddHint(std::string_view key) {
    AddText(HexLocalization::Get(key), kHintFontScale).SetColor(TarvoUiStyleProvider::Current().BodyTextDim);
}

void DialogBodyBuilder::AddSectionTitle(std::string text) {
    AddText(std::move(text), kSectionTitleFontScale).SetBold();
}

SceneObject& DialogBodyBuilder::AddRow(std::string name) {
    return CreateButtonRow(body_, std::move(name), metrics_);
}

Button& DialogBodyBuilder::AddButton(SceneObject& row, std::string label, std::function<void()> onClick) {
    return CreateActionButton(row, "Button", std::move(label), std::move(onClick), metrics_, &scope_);
}

Button& DialogBodyBuilder::AddKeyButton(SceneObject& row, std::string_view key, std::function<void()> onClick) {
    return AddButton(row, HexLocalization::Get(key), std::move(onClick));
}

TextInput& DialogBodyBuilder::AddTextField(std::string_view labelKey, std::string_view value, int characterLimit,
                                           std::function<void(const std::string&)> onChanged) {
    AddKeyText(labelKey);
    TextInput& input = CreateTextFieldRow(body_, "Field", metrics_, &scope_).SetMaxLength(characterLimit);
    input.SetText(value, Notify::No);
    input.changed.Listen(ThenEdited(std::move(onChanged)));
    return input;
}

void DialogBodyBuilder::AddIntegerField(std::string_view labelKey, std::optional<int> value,
                                        std::function<void(std::optional<int>)> onChanged) {
    const IntegerFieldResult field = CreateIntegerField(body_, "Int", metrics_, nullptr, &scope_);
    field.label.SetText(HexLocalization::Get(labelKey));
    // No value shows as an empty field, not as 0.
    field.input.SetMaxLength(kMaxIntegerLength).SetText(value ? std::to_string(*value) : "", Notify::No);
    // The lambda is wrapped in a std::function by hand, because `ThenEdited` deduces its argument
    // types from one and cannot do so from a bare lambda.
    field.input.changed.Listen(ThenEdited(std::function<void(const std::string&)>(
        [onChanged = std::move(onChanged)](const std::string& text) { onChanged(ParseInt(text)); })));
}

void DialogBodyBuilder::AddDropdown(std::string_view labelKey, std::vector<std::string> options, int selected,
                                    OnChosen onChosen) {
    if (!labelKey.empty()) AddKeyText(labelKey);
    Dropdown& dropdown = CreateDropdown(body_, "Dropdown", metrics_, ThenEdited(std::move(onChosen)), &scope_);
    dropdown.SetOptions(std::move(options), selected);
    ApplyDropdownLayout(dropdown, kMaxVisibleOptions, metrics_);
}

void DialogBodyBuilder::AddRadioGroup(std::string_view labelKey, const std::vector<std::string_view>& optionKeys,
                                      int selected, const OnChosen& onChosen) {
    AddKeyText(labelKey);
    // Wrapped once; each button's listener below holds its own copy.
    const OnChosen chosen = ThenEdited(onChosen);
    SceneObject& row = body_.AddChild("RadioRow");
    row.Add<HorizontalLayout>(LayoutOptions{.spacing = metrics_.Spacing, .align = Align::Left});
    auto& group = row.Add<ExclusiveGroup>();

    int index = 0;
    for (const std::string_view key : optionKeys) {
        const RadioRowResult radio =
            CreateRadioRow(row, "Radio" + std::to_string(index), TextKey(key), &group, metrics_, &scope_);
        // Equal shares, so that the buttons of two groups line up.
        radio.Row.Get<LayoutSizes>()->SetPreferredWidth(0);
        // An index outside the options, such as -1, switches on no button here.
        radio.Toggle.SetOn(index == selected, Notify::No);
        // `index` is captured by value because the loop goes on counting: the listeners of three
        // options hold 0, 1 and 2.
        radio.Toggle.changed.Listen([chosen, index](bool isOn) {
            // A new choice switches one button on and another off. Reacting to the first alone
            // reports the choice once, with the new index.
            if (isOn) chosen(index);
        });
        ++index;
    }
}

void DialogBodyBuilder::AddPrizeRow(const RowPrize& prize, std::string text, std::optional<RowAction> action) {
    SceneObject& row = CreateHorizontalRow(body_, "PrizeRow", metrics_);
    // A least height but no preferred one, so that a text of several lines can make the row
    // taller.
    row.Get<LayoutSizes>()->SetMinHeight(kPrizeRowHeight * metrics_.ButtonHeight).SetPreferredHeight(std::nullopt);
    // An icon with neither address nor code would be blank and still take up width, so the text
    // gets that space instead.
    if (!prize.imageUrl.empty() || !prize.code.empty()) {
        CreatePrizeIcon(row, "Prize", prize.imageUrl, prize.code, kPrizeImageSize * metrics_.ButtonHeight);
    }
    // With no width of its own and a flexible share, the text takes what the picture and the
    // button leave and wraps there.
    CreateText(row, std::move(text), 1).Object().Get<LayoutSizes>()->SetWidth(0).SetFlexibleWidth(1);
    if (action) AddRowActionButton(row, std::move(*action), kPrizeActionWidth, metrics_.ButtonHeight);
}

void DialogBodyBuilder::AddListRow(ListRow row) {
    // Must be read before `onClick` is moved into the new row below, after which its state is
    // unspecified.
    const bool isClickable = row.onClick != nullptr;
    const RowPrize prize = row.prize.value_or(RowPrize{});
    SceneObject& object = CreatePrizeRow(body_, "ListRow",
                                         {.title = std::move(row.title),
                                          .detail = std::move(row.detail),
                                          .prizeImageUrl = prize.imageUrl,
                                          .prizeCode = prize.code,
                                          .background = row.background,
                                          .onClick = std::move(row.onClick)},
                                         metrics_);
    // The row comes with a picture in any case. It is removed when no prize was given, while a
    // prize with two empty strings keeps its blank square.
    if (!row.prize) object.At("PrizeIcon").Destroy();

    Button& button = *object.Get<Button>();
    if (isClickable) {
        // Done before the action button is created, so that focus reaches the row first and then
        // its button.
        scope_.RegisterFocusable(button);
    } else {
        // The row is a button even without a handler, so it is disabled and left out of the focus
        // order. Its action button still works.
        button.SetInteractable(false);
    }
    if (row.action) {
        const float height = kListActionHeight * CompetitionMailboxOverlayLayout::RowHeight(metrics_);
        AddRowActionButton(object, std::move(*row.action), kListActionWidth, height);
    }
}

void DialogBodyBuilder::AddRowActionButton(SceneObject& row, RowAction action, float widthShare, float height) {
    Button& button =
        CreateActionButton(row, "RowAction", TextKey(action.labelKey), std::move(action.onClick), metrics_, &scope_);
    // The share counts once it exceeds the minimum. With buttons 40 high the minimum is 96: a
    // share of 0.22 gives 88 of a width of 400, so 96 is used, but 132 of a width of 600.
    const float width =
        std::max(kMinActionWidth * metrics_.ButtonHeight, widthShare * metrics_.VirtualScreenLayoutWidth);
    button.Object().Get<LayoutSizes>()->SetFixedWidth(width).SetFixedHeight(height);
    MobileUiFontScale::FitButtonLabel(button, metrics_.ButtonFontSize, kMinButtonFontScale);
    // Its row may have the same colour.
    button.Object().Get<Image>()->SetBorder(kActionBorderWidth, kActionBorderColor);
}

}  // namespace vintaro

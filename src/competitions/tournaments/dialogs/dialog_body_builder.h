// The texts, fields and rows from which the tournament dialogs compose their bodies. Each is added below the previous
// one and joins the Tab order there. All texts are drawn literally.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/color.h"
#include "ui/metrics/dialog_layout_metrics.h"
#include "ui/theme/tarvo_ui_theme.h"

namespace vintaro {

class Button;
class Label;
class SceneObject;
class TarvoDialogInputScope;
class TextInput;

struct RowPrize {
    std::string imageUrl;
    std::string code;
};

struct RowAction {
    std::string_view labelKey;
    std::function<void()> onClick;
};

struct ListRow {
    /// Backgrounds: of what is done or chosen, and of what is neither.
    static constexpr Color kMarked{0.70F, 0.90F, 0.62F};
    static constexpr Color kPlain{0.82F, 0.84F, 0.82F};

    std::string title;
    std::string detail = {};
    std::function<void()> onClick = nullptr;
    std::optional<RowPrize> prize = std::nullopt;
    /// A button at the end of the row.
    std::optional<RowAction> action = std::nullopt;
    Color background = TarvoUiTheme::ButtonBackground;
};

/// Lives for one rebuild of a body.
class DialogBodyBuilder {
public:
    using OnChosen = std::function<void(int index)>;

    /// `edited` is called after the handler of every change that a field, dropdown or radio button makes.
    DialogBodyBuilder(
        SceneObject& body, const DialogLayoutMetrics& metrics, TarvoDialogInputScope& scope,
        std::function<void()> edited = [] {})
        : body_(body), metrics_(metrics), scope_(scope), edited_(std::move(edited)) {}

    const DialogLayoutMetrics& Metrics() const { return metrics_; }

    // All texts wrap and grow as they need.
    Label& AddText(std::string text, float fontScale = 1);
    Label& AddKeyText(std::string_view key);
    void AddHint(std::string_view key);
    void AddSectionTitle(std::string text);

    /// Its buttons share the width.
    SceneObject& AddRow(std::string name);
    Button& AddButton(SceneObject& row, std::string label, std::function<void()> onClick);
    Button& AddKeyButton(SceneObject& row, std::string_view key, std::function<void()> onClick);

    TextInput& AddTextField(std::string_view labelKey, std::string_view value, int characterLimit,
                            std::function<void(const std::string&)> onChanged);
    /// Whatever is not a number counts as no value.
    void AddIntegerField(std::string_view labelKey, std::optional<int> value,
                         std::function<void(std::optional<int>)> onChanged);
    /// An empty key gives no label. `selected` is held within the options.
    void AddDropdown(std::string_view labelKey, std::vector<std::string> options, int selected, OnChosen onChosen);
    void AddRadioGroup(std::string_view labelKey, const std::vector<std::string_view>& optionKeys, int selected,
                       const OnChosen& onChosen);

    /// "PrizeRow": the picture, a text beside it, and perhaps a button.
    void AddPrizeRow(const RowPrize& prize, std::string text, std::optional<RowAction> action = std::nullopt);
    void AddListRow(ListRow row);

private:
    Label& CreateText(SceneObject& parent, std::string text, float fontScale);
    /// At the end of a row; `widthShare` is its least share of the column.
    void AddRowActionButton(SceneObject& row, RowAction action, float widthShare, float height);
    /// The handler followed by `edited_`.
    template <typename... Args>
    std::function<void(Args...)> ThenEdited(std::function<void(Args...)> handler) const;

    SceneObject& body_;
    const DialogLayoutMetrics& metrics_;
    TarvoDialogInputScope& scope_;
    std::function<void()> edited_;
};

}  // namespace vintaro

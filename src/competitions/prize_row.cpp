/*
 * Builds a row with a prize icon on the left and one or two lines of text beside it, and works out
 * the sizes of its parts. The sizes depend on each other: base height and text give the padding
 * and the row height, these give the inner height, and that limits the icon and any further
 * control in the row. The functions take everything from the metrics, so rows built with the same
 * metrics match.
 */
#include "competitions/prize_row.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "competitions/awards/collectible_image_cache.h"
#include "scene/canvas.h"
#include "ui/tarvo_dialog_scaffold.h"

namespace vintaro {
namespace {

/// Of the font size.
constexpr float kLineHeight = 1.4F;
constexpr float kSmallestFontScale = 0.6F;
/// Of the dialog's spacing.
constexpr float kLineGap = 0.25F;
constexpr Color kDetailColor{0.2F, 0.22F, 0.18F, 0.9F};

float BaseRowHeight(const DialogLayoutMetrics& metrics) {
    return 1.75F * metrics.ButtonHeight;
}

// Has to match what `CreateTextColumn` stacks: a title in body size, a detail in button size and
// one gap. Sizes 20 and 16 with a spacing of 8 give 1.4 * 36 + 2 = 52.4.
float TextBlockHeight(const DialogLayoutMetrics& metrics) {
    return kLineHeight * (metrics.BodyFontSize + metrics.ButtonFontSize) + kLineGap * metrics.Spacing;
}

// A text too long for its line may shrink to 0.6 of its size, from 20 to 12, before it is cut with
// an ellipsis.
Label& CreateRowLabel(SceneObject& parent, std::string name, std::string text, float size, Color color) {
    SceneObject& object = parent.AddChild(std::move(name));
    object.Add<LayoutSizes>().SetHeight(kLineHeight * size);
    return object.Add<Label>(std::move(text), size, color)
        .SetWrapping(false)
        .SetOverflow(TextOverflow::Ellipsis)
        .SetAutoSize(kSmallestFontScale * size, size);
}

void CreateTextColumn(SceneObject& parent, const PrizeRow& row, const DialogLayoutMetrics& metrics) {
    SceneObject& column = parent.AddChild("TextCol");
    column.Add<LayoutSizes>()
        .SetWidth(CompetitionMailboxOverlayLayout::LongestTitleWidth(metrics))
        .SetFlexibleWidth(1)
        .SetHeight(CompetitionMailboxOverlayLayout::InnerRowHeight(metrics));
    column.Add<VerticalLayout>(
        LayoutOptions{.spacing = kLineGap * metrics.Spacing, .align = Align::Left, .width = ChildSize::Expanded});
    CreateRowLabel(column, "Title", row.title, metrics.BodyFontSize, TarvoUiTheme::ButtonText).SetBold();
    // Callers that look for "Detail" have to expect that it is missing. The column keeps its full
    // height either way, so all rows stay equally high.
    if (!row.detail.empty()) CreateRowLabel(column, "Detail", row.detail, metrics.ButtonFontSize, kDetailColor);
}

}  // namespace

namespace CompetitionMailboxOverlayLayout {

float RowPadding(const DialogLayoutMetrics& metrics) {
    return std::max(metrics.Spacing, 0.08F * BaseRowHeight(metrics));
}

// Grows beyond the base height when large fonts need it, so the inner height is never less than
// the text block. With a button height of 40 the base is 70; text of 52.4 and a padding of 8 on
// both sides need 68.4, so 70 stands and 54 remain inside.
float RowHeight(const DialogLayoutMetrics& metrics) {
    return std::max(BaseRowHeight(metrics), TextBlockHeight(metrics) + 2 * RowPadding(metrics));
}

float InnerRowHeight(const DialogLayoutMetrics& metrics) {
    return RowHeight(metrics) - 2 * RowPadding(metrics);
}

// The share of the screen's width keeps the icon from crowding out the text on narrow screens: an
// inner height of 54 allows 42.12, but a width of 300 only 36.
float PrizeIconSize(const DialogLayoutMetrics& metrics) {
    return std::min(0.78F * InnerRowHeight(metrics), 0.12F * metrics.VirtualScreenLayoutWidth);
}

// Limited by the inner height as well, so that a control never makes the row higher.
float RowControlSize(const DialogLayoutMetrics& metrics) {
    return std::min({0.75F * metrics.ButtonHeight, 0.08F * metrics.VirtualScreenLayoutWidth, InnerRowHeight(metrics)});
}

// Estimates 22 characters at 0.55 of the font size each. At size 20 that is 242, which a screen
// 300 wide cuts to 150.
float LongestTitleWidth(const DialogLayoutMetrics& metrics) {
    constexpr float kCharacters = 22;
    constexpr float kCharacterWidth = 0.55F;
    return std::min(kCharacters * kCharacterWidth * metrics.BodyFontSize, metrics.VirtualScreenLayoutWidth / 2);
}

}  // namespace CompetitionMailboxOverlayLayout

// Returns the row so that the caller can add controls to the right of the text, as the mailbox
// does with its gear.
SceneObject& CreatePrizeRow(SceneObject& parent, std::string name, const PrizeRow& row,
                            const DialogLayoutMetrics& metrics) {
    using namespace CompetitionMailboxOverlayLayout;
    SceneObject& object = parent.AddChild(std::move(name));
    TarvoDialogScaffold::KeepOwnSizes(object);
    TarvoDialogScaffold::SetLayoutHeight(object, RowHeight(metrics));
    object.Add<Image>(row.background).SetCornerRadius(TarvoUiTheme::ButtonCornerRadiusLarge);
    object.Add<HorizontalLayout>(LayoutOptions{
        .spacing = metrics.Spacing, .padding = Insets::All(std::nearbyint(RowPadding(metrics))), .align = Align::Left});

    auto& button = object.Add<Button>(row.onClick);
    // A row without an action still has its button, but does not react visibly as if it could be
    // tapped.
    if (!row.onClick) button.SetTints(Tints::None());

    CreatePrizeIcon(object, "PrizeIcon", row.prizeImageUrl, row.prizeCode, PrizeIconSize(metrics));
    CreateTextColumn(object, row, metrics);
    return object;
}

Image& CreatePrizeIcon(SceneObject& parent, std::string name, const std::string& imageUrl, const std::string& code,
                       float size) {
    SceneObject& object = parent.AddChild(std::move(name));
    object.Add<LayoutSizes>().SetFixedWidth(size).SetFixedHeight(size);
    // Hits pass through the icon, so a tap on the picture counts as a tap on the row.
    Image& icon = object.Add<Image>().SetKeepAspect(true).SetTakesHits(false);

    // The picture may arrive after a rebuild has destroyed this icon. The weak reference is empty
    // then, and the callback does nothing.
    const auto showDownloaded = [shown = Weak<Image>(icon)](const Sprite& picture) {
        if (shown) shown->SetSprite(picture);
    };
    const Sprite picture = CollectibleImageCache::GetSprite(imageUrl, code, showDownloaded);
    return icon.SetSprite(picture).SetColor(picture ? kWhite : kTransparent);
}

}  // namespace vintaro

/*
 * Turns the current target and its two neighbours into texts and fits them into one chip in the
 * middle of the bar. Refresh has BuildTargetChipSides decide what may be shown, hands the texts to
 * the labels and then lays the chip out from their widths. The layout is worked out at full size
 * first and scaled down as a whole if it is too wide.
 */
#include "play/bars/target_info/target_chip.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/numeric.h"
#include "base/text.h"
#include "board/cell/play_field_presentation.h"
#include "board/rules/game_logic.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/scene_object.h"
#include "ui/bars/game_message_bar_text_fit.h"

namespace vintaro {
namespace {

/// Of the bar, both.
constexpr float kHeightShare = 1.15F;
constexpr float kMaxWidthShare = 0.37F;
/// The value against the slot around it, in height and in width.
constexpr float kValueShareOfSlot = 0.76F;
/// The neighbours are as large as the bar's captions, but stay this far below the current value.
constexpr float kLargestNeighbourShare = 0.66F;
/// Of the font size.
constexpr float kCharacterWidth = 0.62F;
constexpr float kPadding = 8;

// Asked also for the index before the first target and the one after the last, and relies on the
// game having no value there. An empty text means there is nothing to show, be it a missing
// target, a hidden value or one that is not known.
std::string FormatTargetValueAt(const Game& game, int index, bool revealPositionOnlyValues) {
    const bool isRevealed = revealPositionOnlyValues && game.TargetingModeResolved() == TargetingMode::PositionOnly;
    if (!game.HasRequiredTargetValue(index) && !isRevealed) return "";

    const std::optional<int> value = game.TryGetKnownTargetValue(index);
    return value ? game.FormatValue(*value) : "";
}

// An estimate from the number of characters, not a measurement: three characters at font size 100
// come to 186.
float EstimateTextWidth(std::string_view text, float fontSize) {
    return fontSize * kCharacterWidth * static_cast<float>(Utf16Length(text));
}

/// With a little room on both sides, which keeps it off the bullseye.
float MeasureNeighbour(Label& label, float fontSize) {
    // The label is centred, so the padding is split between its two sides. Measuring leaves the
    // font size set on the label, and Layout sets the final one afterwards.
    return label.Text().empty() ? 0 : label.SetFontSize(fontSize).PreferredWidth() + kPadding;
}

Label& AddChipLabel(SceneObject& parent, std::string name) {
    auto& label = parent.AddChild(std::move(name)).Add<Label>();
    GameMessageBarTextFit::ApplyBaseTextStyle(label);
    return label.SetAlignment(Align::Center);
}

SceneObject& AddBullseye(SceneObject& chip) {
    using namespace PlayFieldPresentation;
    SceneObject& slot = chip.AddChild("CurrentSlot");
    slot.AddChild("Icon").Add<Image>(Sprite::Load(TargetBullseyeResource), TargetBullseyeTint).SetTakesHits(false);
    return slot;
}

}  // namespace

// With the values 5, 6, 7, 8 and index 1 the sides are "5 ", "6" and "7...": 5 is the first target
// and gets a space, while 7 has another one after it and gets dots. An index out of range is moved
// to the nearest target. A game without targets returns early, as the last index would be -1.
TargetChipSides BuildTargetChipSides(const Game& game, int currentIndex, bool revealPositionOnlyValues) {
    if (!game.TargetExists()) return {};
    const int last = game.TargetCount() - 1;
    const int index = Clamp(currentIndex, 0, last);

    TargetChipSides sides{.Left = FormatTargetValueAt(game, index - 1, revealPositionOnlyValues),
                          .Current = FormatTargetValueAt(game, index, revealPositionOnlyValues),
                          .Right = FormatTargetValueAt(game, index + 1, revealPositionOnlyValues)};
    // An empty side stays empty and gets no dots, even if there are targets further on.
    if (!sides.Left.empty()) sides.Left = index == 1 ? sides.Left + " " : "..." + sides.Left;
    if (!sides.Right.empty()) sides.Right = index + 1 == last ? " " + sides.Right : sides.Right + "...";
    return sides;
}

TargetChip::TargetChip(SceneObject& bar)
    : root_(bar.AddChild("TargetChip", Active::No)),
      leftLabel_(AddChipLabel(root_, "LeftValue")),
      currentSlot_(AddBullseye(root_)),
      valueLabel_(AddChipLabel(currentSlot_, "Value").SetBold()),
      rightLabel_(AddChipLabel(root_, "RightValue")) {}

void TargetChip::Refresh(const GameLogic& logic) {
    const Game& game = logic.CurrentGame();
    const TargetChipSides sides = BuildTargetChipSides(game, logic.CurrentTargetIndex(), logic.IsShowSolutionMode());
    root_.SetActive(game.TargetExists());
    leftLabel_.SetText(sides.Left);
    valueLabel_.SetText(sides.Current);
    rightLabel_.SetText(sides.Right);
    // Comes last because it measures the texts just set.
    Layout();
}

void TargetChip::Hide() {
    root_.SetActive(false);
}

// On a bar of 1000 by 100 the chip is 115 high and the value's font size 87.4. Three characters
// are estimated at about 163, which makes the slot about 214 wide. With neighbours of 100 each,
// the width is 8 + 100 + 214 + 100 + 8 = 430. The limit is 370, so everything is scaled by about
// 0.86.
void TargetChip::Layout() {
    const Vec2 bar = root_.Parent()->Rect().Size();
    const float height = kHeightShare * bar.y;
    const float valueSize = kValueShareOfSlot * height;
    const float sideSize =
        std::min(GameMessageBarTextFit::RepresentationCodeFontSize(), kLargestNeighbourShare * valueSize);

    const float leftWidth = MeasureNeighbour(leftLabel_, sideSize);
    // Never narrower than high, so a single character leaves the slot square. Two characters
    // already widen it, to 1.24 times the height.
    const float slotWidth = std::max(height, EstimateTextWidth(valueLabel_.Text(), valueSize) / kValueShareOfSlot);
    const float rightWidth = MeasureNeighbour(rightLabel_, sideSize);
    const float width = kPadding + leftWidth + slotWidth + rightWidth + kPadding;

    // A chip that would reach the captions shrinks as a whole.
    const float scale = std::min(1.0F, kMaxWidthShare * bar.x / width);
    root_.Rect().Place(Align::Center, Vec2{width, height} * scale);
    leftLabel_.SetFontSize(sideSize * scale);
    valueLabel_.SetFontSize(valueSize * scale);
    rightLabel_.SetFontSize(sideSize * scale);

    // Runs in unscaled units and is scaled at placing. Each call moves it on by the part's width,
    // so the parts must be placed from left to right; an empty neighbour takes no room.
    float x = kPadding;
    const auto placeNext = [&](SceneObject& part, float partWidth) {
        part.Rect().Place(Align::Left, Vec2{partWidth, height} * scale, {x * scale, 0});
        x += partWidth;
    };
    placeNext(leftLabel_.Object(), leftWidth);
    placeNext(currentSlot_, slotWidth);
    placeNext(rightLabel_.Object(), rightWidth);
}

}  // namespace vintaro

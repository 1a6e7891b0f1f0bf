#include "play/bars/upper_menu/upper_menu_layout.h"

#include <algorithm>

#include "platform/device.h"

namespace vintaro {
namespace {

// Of the bar's height.
constexpr float kLogoIconGapFraction = 0.12F;
constexpr float kUserMenuGapFraction = 0.18F;
constexpr float kPortraitUserFontFraction = 0.8F;
/// An upright phone has its camera in the middle of the bar, up to here.
constexpr float kCameraClearEndFraction = 0.55F;
/// A button in the dropdown against one in the bar.
constexpr float kPortraitSizeScale = 2;

/// The width of a square as high as the bar.
float SquareFraction(Vec2 bar) {
    return std::max(bar.y, 0.0F) / std::max(bar.x, 1.0F);
}

}  // namespace

BarSlot UpperMenuActionLayout::SlotFromRight(int index) {
    const float right = 1 - static_cast<float>(index) * (ActionWidthFraction + ActionGapFraction);
    return {right - ActionWidthFraction, right};
}

BarSlot UpperMenuGameLogoLayout::Slot(Vec2 bar) {
    return {0, SquareFraction(bar)};
}

BarSlot UpperMenuLevelLayout::OnlineSlot(Vec2 bar) {
    const float from = (1 + kLogoIconGapFraction) * SquareFraction(bar);
    return {from, from + ConnectionIconHeightFraction * SquareFraction(bar)};
}

BarSlot UpperMenuLevelLayout::UserSlot(Vec2 bar, bool portrait) {
    using UpperMenuActionLayout::ActionCount;
    const float square = SquareFraction(bar);
    const float afterIcon = OnlineSlot(bar).to + kLogoIconGapFraction * square;
    const float from = portrait ? std::max(afterIcon, kCameraClearEndFraction) : afterIcon;
    const float controls = portrait ? 1 - square : UpperMenuActionLayout::SlotFromRight(ActionCount - 1).from;
    return {from, std::max(from, controls - kUserMenuGapFraction * square)};
}

float UpperMenuLevelLayout::PortraitUserFontSizeMax(float barHeight) {
    return std::max(kPortraitUserFontFraction * barHeight, InfoLabelFontSizeMin);
}

bool UpperMenuPortraitLayout::ShouldUsePortraitDropdownNow() {
    const Vec2 screen = Device::ScreenSize();
    return screen.x < screen.y;
}

Vec2 UpperMenuPortraitLayout::DropdownSize(Vec2 bar) {
    using namespace UpperMenuActionLayout;
    const Vec2 button = Vec2{ActionWidthFraction * bar.x, bar.y} * kPortraitSizeScale;
    return {std::max(bar.y, button.x), ActionCount * button.y};
}

}  // namespace vintaro

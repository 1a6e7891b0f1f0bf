// Where the parts of the upper menu lie, from the size of its bar.
#pragma once

#include "base/geometry.h"
#include "play/bars/bar_slot.h"

namespace vintaro {

namespace UpperMenuActionLayout {

inline constexpr int ActionCount = 5;
inline constexpr float ActionWidthFraction = 0.06F;
inline constexpr float ActionGapFraction = 0.025F;

BarSlot SlotFromRight(int index);

}  // namespace UpperMenuActionLayout

namespace UpperMenuGameLogoLayout {

/// A square at the left edge.
BarSlot Slot(Vec2 bar);

}  // namespace UpperMenuGameLogoLayout

namespace UpperMenuLevelLayout {

inline constexpr float InfoLabelFontSizeMin = 5;
inline constexpr float InfoLabelFontSizeMax = 72;
/// Of the bar's height, both.
inline constexpr float UserLabelVerticalInset = 0.1F;
inline constexpr float ConnectionIconHeightFraction = 0.58F;

BarSlot OnlineSlot(Vec2 bar);
/// Up to the toggle or the first action button; empty when there is no room.
BarSlot UserSlot(Vec2 bar, bool portrait);
float PortraitUserFontSizeMax(float barHeight);

}  // namespace UpperMenuLevelLayout

namespace UpperMenuPortraitLayout {

/// An upright screen has the action buttons in a dropdown.
bool ShouldUsePortraitDropdownNow();
Vec2 DropdownSize(Vec2 bar);

}  // namespace UpperMenuPortraitLayout
}  // namespace vintaro

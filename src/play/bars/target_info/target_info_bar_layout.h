// The zones of the target info bar, and the look that its widgets share.
#pragma once

#include <functional>
#include <string>

#include "base/color.h"
#include "play/bars/bar_slot.h"

namespace vintaro {

class Dropdown;
class Image;
class Label;

namespace TargetInfoBarLayout {

inline constexpr BarSlot kLevelExpressionSlot{0.01F, 0.11F};
inline constexpr BarSlot kGameListChipsSlot{0, 0.18F};
inline constexpr BarSlot kCreatorTargetValuesSlot{0.19F, 0.50F};
inline constexpr BarSlot kCreatorTargetingModeSlot{0.53F, 0.68F};
inline constexpr BarSlot kAllowedNumbersSlot{0.69F, 0.89F};
inline constexpr BarSlot kRepresentationSlot{0.90F, 1};
/// The two halves of the allowed-numbers zone.
inline constexpr BarSlot kAllowedNumbersHostSlot{0, 0.46F};
inline constexpr BarSlot kAppModeSlot{0.48F, 1};

/// The same for every caption of the bar.
float CaptionFontSize();

/// Gives a control in a bar its half-transparent, framed background.
void ApplyWidgetZoneBackground(Image& background);
/// A caption over the whole of `zone` that shrinks to fit.
Label& AddCaption(SceneObject& zone, std::string name, Align alignment);
/// A dropdown over the whole of `zone`.
Dropdown& AddCodeChooser(SceneObject& zone, std::string name, Align alignment, std::function<void(int)> onChanged);

}  // namespace TargetInfoBarLayout
}  // namespace vintaro

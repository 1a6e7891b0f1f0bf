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

// The player's face.
inline constexpr BarSlot kLevelExpressionSlot{0.01F, 0.11F};
inline constexpr BarSlot kAllowedNumbersSlot{0.69F, 0.89F};
inline constexpr BarSlot kRepresentationSlot{0.90F, 1};
/// The two halves of the allowed-numbers zone.
inline constexpr BarSlot kAllowedNumbersHostSlot{0, 0.46F};
inline constexpr BarSlot kAppModeSlot{0.48F, 1};

// The creator's face. Its choosers also hold an arrow, and are as wide as their longest caption needs to stay legible.
inline constexpr BarSlot kGameListChipsSlot{0, 0.14F};
inline constexpr BarSlot kCreatorTargetValuesSlot{0.15F, 0.39F};
inline constexpr BarSlot kCreatorTargetingModeSlot{0.40F, 0.605F};
/// While there are no value targets to type.
inline constexpr BarSlot kCreatorWideTargetingModeSlot{0.32F, 0.605F};
inline constexpr BarSlot kCreatorAllowedNumbersSlot{0.615F, 0.715F};
inline constexpr BarSlot kCreatorAppModeSlot{0.725F, 0.875F};
inline constexpr BarSlot kCreatorRepresentationSlot{0.885F, 1};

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

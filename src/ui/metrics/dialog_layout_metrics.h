// The sizes that all dialogs share, for one screen size. Screens compute them anew when that size changes.
#pragma once

#include "ui/metrics/virtual_screen.h"

namespace vintaro {

/// In canvas units, unless a field says pixels.
struct DialogLayoutMetrics {
    /// For the current screen.
    static DialogLayoutMetrics Compute(float minimalYXRatioPercent = VirtualScreen::MinimalYXRatioPercent());
    static DialogLayoutMetrics Compute(float minimalYXRatioPercent, float physicalWidth, float physicalHeight);

    /// A share of the column's height, for sizes that have no field.
    float HeightLayoutUnits(float percent) const;
    float HeightLayoutUnits(float percent, float physicalWidth, float physicalHeight) const;

    /// BodyFontSize, or less where a field is too low to hold it.
    float FieldFontSize() const;
    /// The height of a radio or check box row.
    float RadioRowHeight() const;

    float ButtonHeight = 0;
    float Spacing = 0;
    float TreeViewportHeight = 0;
    float PanelPaddingTop = 0;
    float PanelPaddingBottom = 0;
    float PanelPaddingHorizontal = 0;
    float LabelRowHeight = 0;
    float TitleRowHeight = 0;
    float InputFieldHeight = 0;
    float MessageHeight = 0;
    float TreeRowHeight = 0;
    float RadioButtonSize = 0;
    float ButtonFontSize = 0;
    float BodyFontSize = 0;
    float TitleFontSize = 0;
    float TreeFontSize = 0;
    float RadioFontSize = 0;
    float MinimalYXRatioPercent = 0;
    /// In pixels.
    float VirtualScreenHeight = 0;
    /// In pixels.
    float VirtualScreenWidth = 0;
    float VirtualScreenLayoutWidth = 0;
};

}  // namespace vintaro

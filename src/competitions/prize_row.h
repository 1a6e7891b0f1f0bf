// The list row of the mailbox and of the tournament dialogs: a prize picture beside a title and a line of detail.
#pragma once

#include <functional>
#include <string>

#include "base/color.h"
#include "ui/metrics/dialog_layout_metrics.h"
#include "ui/theme/tarvo_ui_theme.h"

namespace vintaro {

class Image;
class SceneObject;

/// The sizes of such a row, in canvas units.
namespace CompetitionMailboxOverlayLayout {

float RowPadding(const DialogLayoutMetrics& metrics);
float RowHeight(const DialogLayoutMetrics& metrics);
float InnerRowHeight(const DialogLayoutMetrics& metrics);
float PrizeIconSize(const DialogLayoutMetrics& metrics);
/// The side of a small square button at the end of the row.
float RowControlSize(const DialogLayoutMetrics& metrics);
float LongestTitleWidth(const DialogLayoutMetrics& metrics);

}  // namespace CompetitionMailboxOverlayLayout

struct PrizeRow {
    std::string title;
    std::string detail = {};
    std::string prizeImageUrl = {};
    std::string prizeCode = {};
    Color background = TarvoUiTheme::ButtonBackground;
    /// May be empty.
    std::function<void()> onClick = nullptr;
};

/// A button holding "PrizeIcon" and "TextCol" with "Title" and "Detail"; whatever the caller adds follows on the right.
/// Re-layout leaves it alone, so build it anew for new metrics.
SceneObject& CreatePrizeRow(SceneObject& parent, std::string name, const PrizeRow& row,
                            const DialogLayoutMetrics& metrics);

/// A square picture for a layout group, which takes no hits. It shows the placeholder until its download has ended, and
/// nothing when it has neither address nor code.
Image& CreatePrizeIcon(SceneObject& parent, std::string name, const std::string& imageUrl, const std::string& code,
                       float size);

}  // namespace vintaro

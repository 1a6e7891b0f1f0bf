// The line in which a dialog reports an outcome. In a layout group it keeps its room, MessageHeight, while it is empty,
// so that a short outcome showing or going moves no control under the player's finger; a longer one grows the line
// and is read at the size of the texts around it. Its place is outside any scroll area, where it is always seen.
#pragma once

#include <string>

#include "scene/component.h"
#include "ui/metrics/dialog_layout_metrics.h"
#include "ui/widgets/caption.h"

namespace vintaro {

class Label;

enum class StatusTone { Normal, Dim, Warning, Error };

class StatusLine final : public Component {
public:
    /// Centred, at BodyFontSize.
    static StatusLine& Create(SceneObject& parent, std::string name, const DialogLayoutMetrics& metrics);

    StatusLine(SceneObject& object, const DialogLayoutMetrics& metrics);

    void Show(Caption text, StatusTone tone = StatusTone::Normal);
    void Clear() { Show({}); }

    const std::string& Text() const;
    Label& GetLabel() const { return label_; }

private:
    Label& label_;
};

}  // namespace vintaro

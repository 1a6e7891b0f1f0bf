// The line in which a dialog reports an outcome. It wraps, and in a layout group it takes no room while it is empty.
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
    /// Centred, at BodyFontSize; where its height is fixed, a long text shrinks to fit.
    static StatusLine& Create(SceneObject& parent, std::string name, const DialogLayoutMetrics& metrics);

    StatusLine(SceneObject& object, const DialogLayoutMetrics& metrics);

    /// Inside a scroll view it also brings itself into view.
    void Show(Caption text, StatusTone tone = StatusTone::Normal);
    void Clear() { Show({}); }

    const std::string& Text() const;
    Label& GetLabel() const { return label_; }

private:
    Label& label_;
};

}  // namespace vintaro

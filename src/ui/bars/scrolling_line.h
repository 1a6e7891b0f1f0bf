// A read-only message in a bar. It is shown large when that fits, else small, and when it is still too long it scrolls
// sideways: by drag, by wheel, and by the two edge zones that then appear.
#pragma once

#include <string_view>

#include "scene/component.h"

namespace vintaro {

class Label;
class ScrollView;

/// Fills its object with "ScrollLeftZone", "ReadOnlyScroll" and "ScrollRightZone", and refits when that is resized.
class ScrollingLine final : public Component {
public:
    explicit ScrollingLine(SceneObject& object);

    /// Drawn literally and on one line. Setting the same text again keeps the scroll position.
    void SetText(std::string_view text);
    /// At the size at which it is shown.
    float TextWidth() const;
    bool IsScrolling() const;

private:
    void OnLaidOut() override;

    void Fit();
    /// -1 is towards the start, 1 towards the end.
    void Page(float direction);

    SceneObject& leftZone_;
    ScrollView& scroll_;
    Label& label_;
    SceneObject& rightZone_;
    float fittedWidth_ = 0;
};

}  // namespace vintaro

// A control that fires when it is clicked or submitted. Its image and label are the caller's to add.
#pragma once

#include <functional>

#include "scene/control.h"

namespace vintaro {

class Button final : public Control {
public:
    explicit Button(SceneObject& object, std::function<void()> onClick = {});

    Event<> clicked;

    bool Submit() override;
};

}  // namespace vintaro

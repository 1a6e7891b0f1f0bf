// Ends the app one second after the object that carries it is first shown.
#pragma once

#include "scene/component.h"

namespace vintaro {

class EndScreenController final : public Component {
public:
    using Component::Component;

private:
    void OnStart() override;
    static Routine<> WaitAndEnd();
};

}  // namespace vintaro

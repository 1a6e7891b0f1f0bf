// The stack of active dialog scopes. Once a frame it hands the keys and the wheel that no control took to the top one.
#pragma once

#include <vector>

#include "scene/component.h"

namespace vintaro {

class TarvoDialogInputScope;

class TarvoDialogInputHub final : public Component {
public:
    using Component::Component;

    /// Made below the scene's root on first use.
    static TarvoDialogInputHub& EnsureExists();
    /// A dialog has the keyboard, so the board takes no input.
    static bool HasActiveScope();

private:
    friend class TarvoDialogInputScope;

    static void Push(TarvoDialogInputScope& scope);
    static void Pop(TarvoDialogInputScope& scope);

    void Tick() override;

    std::vector<Weak<TarvoDialogInputScope>> scopeStack_;
};

}  // namespace vintaro

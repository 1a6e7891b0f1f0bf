// The dialog in which the player composes a number set. The settings screen, the editor and the tournament editor each
// keep one, so that its parameters stay as they were last chosen there.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/event.h"
#include "base/weak.h"
#include "settings/screens/number_set_draft.h"
#include "ui/widgets/caption.h"

namespace vintaro {

class OverlayFrame;
class SceneObject;

/// Its owner must live as long as the parent that it is shown in, or hide it first.
class NumberSetConfiguratorPresenter {
public:
    /// Gives why the code could not be taken, and the dialog stays open to say so; none closes it.
    using Applied = std::function<std::optional<Caption>(const std::string& code)>;

    /// Opens above the other children of `parent`, which covers the screen or its column. Unless told, it leaves out
    /// permutations when the current game kind multiplies. Only Apply calls `applied`.
    void Show(std::string_view currentCode, Applied applied, SceneObject& parent,
              std::optional<bool> hidePermutationKinds = std::nullopt);
    void Hide();
    bool IsOpen() const;

    /// Esc has closed the dialog, and also counts for the screen beneath it.
    Event<> escaped;

private:
    void AddDropdowns();
    void AddButtons(Applied applied);
    void RefreshParameters();

    NumberSetDraft draft_;
    Weak<OverlayFrame> frame_;
};

}  // namespace vintaro

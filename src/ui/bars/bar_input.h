// The one-line text field of the bars above the board.
#pragma once

#include <string>

#include "ui/widgets/caption.h"

namespace vintaro {

class SceneObject;
class TextInput;

/// Covers its parent and has no face of its own. A long text first shrinks to the bars' smallest size, then scrolls.
TextInput& CreateBarInput(SceneObject& parent, std::string name, int maxLength, Caption placeholder = {});

}  // namespace vintaro

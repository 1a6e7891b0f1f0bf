// The notice that stands in for a tutorial that could not be loaded.
#pragma once

#include <functional>

namespace vintaro {

class SceneObject;

/// Built hidden.
SceneObject& BuildUnavailableNotice(SceneObject& canvas, std::function<void()> onOk);

}  // namespace vintaro

// Finds scene objects by name at any depth.
#pragma once

#include <string_view>

namespace vintaro {

class SceneObject;

namespace HierarchyUtil {

/// The first descendant of that name, depth first, active or not; never `parent` itself. Null when there is none.
SceneObject* FindByNameInHierarchy(const SceneObject& parent, std::string_view name);

}  // namespace HierarchyUtil
}  // namespace vintaro

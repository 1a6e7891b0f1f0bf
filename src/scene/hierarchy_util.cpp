/*
 * Searches each child's whole subtree before its next sibling, so a deep match under the first
 * child beats the second child itself.
 */
#include "scene/hierarchy_util.h"

#include "scene/scene_object.h"

namespace vintaro::HierarchyUtil {

SceneObject* FindByNameInHierarchy(const SceneObject& parent, std::string_view name) {
    for (SceneObject* child : parent.Children()) {
        if (child->Name() == name) return child;
        if (SceneObject* match = FindByNameInHierarchy(*child, name)) return match;
    }
    return nullptr;
}

}  // namespace vintaro::HierarchyUtil

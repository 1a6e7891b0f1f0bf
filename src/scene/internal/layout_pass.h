// One run of the layout: measure widths, set widths, measure heights, set heights. It enters only branches that are
// marked dirty or whose size has changed, and calls no code outside the scene.
#pragma once

#include <vector>

#include "scene/internal/object_state.h"

namespace vintaro {

class Scene;
class SceneObject;

namespace detail {

class LayoutPass {
public:
    /// `hidden`, when given, is laid out together with its ancestors as if they were all shown.
    static void Run(Scene& scene, const SceneObject* hidden);

private:
    LayoutPass(Scene& scene, const SceneObject* hidden) : scene_(scene), hidden_(hidden) {}

    bool IsShown(const SceneObject& object) const;
    std::vector<SceneObject*> MembersOf(const LayoutGroup& group) const;

    void Measure(const SceneObject& object, int axis) const;
    Demand DemandOfGroup(const LayoutGroup& group, int axis) const;
    static Demand DemandOfMember(const LayoutGroup& group, const SceneObject& member, int axis);

    void Arrange(SceneObject& object, int axis, float size) const;
    void Stack(const LayoutGroup& group, int axis, float size) const;
    void AlignAcross(const LayoutGroup& group, int axis, float size) const;
    /// `start` runs from the parent's left or top edge.
    static void Put(SceneObject& member, int axis, float start, float size);

    Scene& scene_;
    const SceneObject* hidden_;
};

}  // namespace detail
}  // namespace vintaro

/*
 * Computes sizes in two steps per axis: Measure collects demands from the leaves upwards, then
 * Arrange hands out real sizes from the root downwards. Width is finished before height starts,
 * because the height of a visual depends on the width it was given. Both steps skip clean
 * subtrees, so the dirty flag must be set on every object from the root down to a change. Arrange
 * clears it at the end of the height pass and queues the object for its layout notice.
 */
#include "scene/internal/layout_pass.h"

#include <algorithm>

#include "base/numeric.h"
#include "platform/device.h"
#include "scene/layout.h"
#include "scene/scene.h"
#include "scene/visual.h"

namespace vintaro::detail {

namespace {

bool StacksAlong(const LayoutGroup& group, int axis) {
    return group.IsVertical() == (axis == kY);
}

ChildSize RuleOf(const LayoutGroup& group, int axis) {
    return axis == kX ? group.Options().width : group.Options().height;
}

float PaddingOf(const LayoutGroup& group, int axis) {
    return axis == kX ? group.Options().padding.Horizontal() : group.Options().padding.Vertical();
}

/// Where something starts that leaves `spare` room inside the padding.
float AlignedStart(const LayoutGroup& group, int axis, float spare) {
    const LayoutOptions& options = group.Options();
    const Vec2 anchor = AnchorOf(options.align);
    // Vertical offsets count from the top while anchors count from the bottom, hence 1 - y. With a
    // top padding of 10 and 40 to spare, top alignment starts at 10, centre at 30 and bottom at
    // 50.
    return axis == kX ? options.padding.left + spare * anchor.x : options.padding.top + spare * (1 - anchor.y);
}

bool IsIgnored(const SceneObject& object) {
    const LayoutSizes* sizes = IfEnabled(object.State().sizes);
    return sizes != nullptr && sizes->IsIgnored();
}

}  // namespace

void LayoutPass::Run(Scene& scene, const SceneObject* hidden) {
    for (const SceneObject* object = hidden; object != nullptr; object = object->Parent()) {
        // Measure and Arrange turn back at a clean object, so one clean ancestor would keep them
        // from reaching `hidden`.
        object->State().layoutDirty = true;
    }

    const LayoutPass pass(scene, hidden);
    for (const int axis : {kX, kY}) {
        pass.Measure(scene.Root(), axis);
        pass.Arrange(scene.Root(), axis, Along(Device::ScreenSize(), axis));
    }

    // Groups must take back the room that they gave to hidden members.
    for (const SceneObject* object = hidden; object != nullptr; object = object->Parent()) {
        const SceneObject* parent = object->Parent();
        if (!object->IsActive() && parent != nullptr && parent->State().group != nullptr) parent->RequestLayout();
    }
}

bool LayoutPass::IsShown(const SceneObject& object) const {
    // Counts `hidden` and its ancestors as shown for this pass, so that a hidden object can be
    // laid out. Other inactive objects stay out.
    return object.IsActive() || (hidden_ != nullptr && hidden_->IsWithin(object));
}

std::vector<SceneObject*> LayoutPass::MembersOf(const LayoutGroup& group) const {
    std::vector<SceneObject*> members = group.Object().Children();
    std::erase_if(members, [this](const SceneObject* child) { return !IsShown(*child) || IsIgnored(*child); });
    return members;
}

void LayoutPass::Measure(const SceneObject& object, int axis) const {
    ObjectState& state = object.State();
    // A clean object keeps the demand of an earlier pass, which its parent can still read.
    if (!state.layoutDirty) return;
    for (int i = 0, count = object.ChildCount(); i < count; ++i) {
        // Children come first, because DemandOfGroup below reads their stored demands.
        if (IsShown(object.ChildAt(i))) Measure(object.ChildAt(i), axis);
    }

    Demand demand;
    if (const LayoutGroup* group = IfEnabled(state.group)) demand = DemandOfGroup(*group, axis);

    AxisSizes given;
    if (const LayoutSizes* sizes = IfEnabled(state.sizes)) given = axis == kX ? sizes->Width() : sizes->Height();
    if (const Visual* visual = IfEnabled(state.visual); visual != nullptr && !given.preferred) {
        // The height is asked for at the width that the finished x pass has stored.
        const float content = axis == kX ? visual->PreferredWidth() : visual->HeightAt(state.laidOutSize[kX]);
        demand.preferred = std::max(demand.preferred, content);
    }
    demand.min = given.min.value_or(demand.min);
    // Explicit sizes win over measured ones, but preferred is not allowed below min: a given min
    // of 150 with a given preferred of 80 yields 150 for both.
    demand.preferred = std::max(demand.min, given.preferred.value_or(demand.preferred));
    demand.flexible = given.flexible.value_or(demand.flexible);
    state.demand[axis] = demand;
}

Demand LayoutPass::DemandOfGroup(const LayoutGroup& group, int axis) const {
    const bool stacks = StacksAlong(group, axis);
    // Along the stacking axis the members add up; across it the largest one counts.
    const auto combine = [stacks](float& total, float part) { total = stacks ? total + part : std::max(total, part); };
    const std::vector<SceneObject*> members = MembersOf(group);
    Demand total;
    for (const SceneObject* member : members) {
        const Demand demand = DemandOfMember(group, *member, axis);
        combine(total.min, demand.min);
        combine(total.preferred, demand.preferred);
        combine(total.flexible, demand.flexible);
    }

    float gaps = PaddingOf(group, axis);
    // Three members with a spacing of 10 need 20. The test for empty matters because `size() - 1`
    // is unsigned and would wrap to a huge number.
    if (stacks && !members.empty()) gaps += group.Options().spacing * static_cast<float>(members.size() - 1);
    return {total.min + gaps, total.preferred + gaps, total.flexible};
}

Demand LayoutPass::DemandOfMember(const LayoutGroup& group, const SceneObject& member, int axis) {
    Demand demand = member.State().demand[axis];
    const ChildSize rule = RuleOf(group, axis);
    if (rule == ChildSize::Own) {
        const bool fitted = axis == kY && IfEnabled(member.State().fitter) != nullptr;
        // With the Own rule the member neither shrinks nor grows. Its given size counts, or its
        // preferred size if there is none or a fitter sets its height.
        const float size = fitted ? demand.preferred : member.Rect().givenSize_[axis].value_or(demand.preferred);
        return {size, size, 0};
    }
    if (rule == ChildSize::Expanded) demand.flexible = std::max(demand.flexible, 1.0F);
    return demand;
}

void LayoutPass::Arrange(SceneObject& object, int axis, float size) const {
    ObjectState& state = object.State();
    // A new size reopens a clean object, so its children are arranged again; an unchanged clean
    // one ends the descent here.
    if (std::exchange(state.laidOutSize[axis], size) != size) state.layoutDirty = true;
    if (!state.layoutDirty) return;

    const LayoutGroup* group = IfEnabled(state.group);
    // Must run before the loop, which reads the rectangles that the group has just written to its
    // members.
    if (group != nullptr) StacksAlong(*group, axis) ? Stack(*group, axis, size) : AlignAcross(*group, axis, size);

    for (int i = 0, count = object.ChildCount(); i < count; ++i) {
        SceneObject& child = object.ChildAt(i);
        if (!IsShown(child)) continue;
        UiRect& rect = child.Rect();
        // The share of the parent between the anchors: 400 wide with anchors at 0.25 and 0.75
        // gives 200, and an extra size of -20 then makes the child 180.
        const float span = size * (Along(rect.anchorMax_, axis) - Along(rect.anchorMin_, axis));
        const bool fitsItself = IfEnabled(child.State().fitter) != nullptr && (group == nullptr || IsIgnored(child));
        // Chosen so that span plus extra size is exactly the preferred height. Members of a group
        // are left out, since the group has already used their preferred height.
        if (axis == kY && fitsItself) rect.extraSize_.y = child.State().demand[kY].preferred - span;
        Arrange(child, axis, span + Along(rect.extraSize_, axis));
    }

    // The flag stays set after the x pass, or the y pass would skip the object.
    if (axis == kX) return;
    state.layoutDirty = false;
    // While a notice is still pending the object is not queued a second time.
    if (!std::exchange(state.noticePending, true)) scene_.laidOut_.emplace_back(object);
}

void LayoutPass::Stack(const LayoutGroup& group, int axis, float size) const {
    const Demand total = DemandOfGroup(group, axis);
    // How far members grow from min to preferred: 250 between totals of 200 and 300 gives 0.5, so
    // a member of 40 to 80 gets 60. Equal totals give 0 instead of a division by zero. With less
    // than the minimum, members keep their min and run past the end.
    const float growth = total.preferred > total.min ? Clamp01((size - total.min) / (total.preferred - total.min)) : 0;
    const float spare = std::max(0.0F, size - total.preferred);
    // Room beyond the preferred sizes is shared by weight: 60 to spare over weights 1 and 2 adds
    // 20 and 40.
    const float perWeight = total.flexible > 0 ? spare / total.flexible : 0;

    // Flexible members use up the spare room, so alignment has nothing to shift.
    float start = AlignedStart(group, axis, total.flexible > 0 ? 0 : spare);
    for (SceneObject* member : MembersOf(group)) {
        const Demand demand = DemandOfMember(group, *member, axis);
        const float length = Lerp(demand.min, demand.preferred, growth) + demand.flexible * perWeight;
        Put(*member, axis, start, length);
        start += length + group.Options().spacing;
    }
}

void LayoutPass::AlignAcross(const LayoutGroup& group, int axis, float size) const {
    const float room = size - PaddingOf(group, axis);
    for (SceneObject* member : MembersOf(group)) {
        const Demand demand = DemandOfMember(group, *member, axis);
        // In a room of 300, a member of 50 to 120 gets 120, or the full 300 if it is flexible. In
        // a room of 30 the inflexible one keeps its 50.
        const float length = Clamp(room, demand.min, demand.flexible > 0 ? room : demand.preferred);
        Put(*member, axis, AlignedStart(group, axis, room - length), length);
    }
}

void LayoutPass::Put(SceneObject& member, int axis, float start, float size) {
    UiRect& rect = member.Rect();
    // Both anchors go to the left or top edge, so the span is zero and the extra size is the whole
    // size.
    Along(rect.anchorMin_, axis) = Along(rect.anchorMax_, axis) = axis == kX ? 0 : 1;
    Along(rect.extraSize_, axis) = size;
    // The position is that of the pivot, and y runs upwards from the top edge: start 10, size 40
    // and a centred pivot give 30 on x and -30 on y.
    Along(rect.position_, axis) = axis == kX ? start + size * rect.pivot_.x : -start - size * (1 - rect.pivot_.y);
}

}  // namespace vintaro::detail

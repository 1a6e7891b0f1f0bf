/*
 * Keeps the scene tree, in which each object owns its children and components and points back to
 * its parent. Moving, hiding or destroying an object goes through RefreshActive, which updates the
 * flags of the branch before any component hears of it. Destroy silences and detaches the branch
 * at once, but hands its memory to the scene's destroyed_ list, so code that is still running
 * inside it can return. Changes that affect layout mark the path up to the root, as far as it is
 * shown.
 */
#include "scene/scene_object.h"

#include <algorithm>
#include <stdexcept>

#include "base/numeric.h"
#include "scene/scene.h"

namespace vintaro {

SceneObject::SceneObject(Scene& scene, SceneObject* parent, std::string name, bool active)
    : scene_(scene),
      parent_(parent),
      name_(std::move(name)),
      active_(active),
      activeInTree_(active && (parent == nullptr || parent->activeInTree_)) {}

// Latest first, and components before children: each may still use what was there when it was made.
SceneObject::~SceneObject() {
    if (!destroyed_) Retire();
    while (!components_.empty()) {
        // Taken off the list before it dies, so that a destructor looking through this object
        // finds only whole components.
        const auto last = std::move(components_.back());
        components_.pop_back();
    }
    while (!children_.empty()) {
        const auto last = std::move(children_.back());
        children_.pop_back();
    }
}

// The root's name is left out of the paths below it. A destroyed object has lost its parent, so
// its path is just its name.
std::string SceneObject::Path() const {
    const bool isTopLevel = parent_ == nullptr || parent_->parent_ == nullptr;
    return isTopLevel ? name_ : parent_->Path() + "/" + name_;
}

SceneObject& SceneObject::AddChild(std::string name, Active active) {
    // The constructor is private, which make_unique could not call. Children live on the heap, so
    // references to them survive growth of the list.
    children_.emplace_back(new SceneObject(scene_, this, std::move(name), active == Active::Yes));
    RequestLayout();
    return *children_.back();
}

SceneObject& SceneObject::EnsureChild(std::string_view name) {
    const auto match = std::ranges::find(children_, name, &SceneObject::name_);
    return match != children_.end() ? **match : AddChild(std::string(name));
}

void SceneObject::Destroy() {
    if (destroyed_) return;
    if (parent_ == nullptr) throw std::logic_error("The root of the scene cannot be destroyed");
    // Set first, so that PropagateActive counts the branch as hidden and a handler that calls
    // Destroy again returns at once. The components hear of it while the object still has its
    // parent and handles; Retire ends those last.
    destroyed_ = true;
    RefreshActive();
    scene_.destroyed_.push_back(Detach());
    Retire();
}

void SceneObject::DestroyChildren() {
    // Walks a copy, since each Destroy takes its child out of children_.
    for (SceneObject* child : Children()) child->Destroy();
}

void SceneObject::SetParent(SceneObject& parent) {
    if (destroyed_ || parent_ == &parent) return;
    // Moving below itself would make a cycle that owns itself and that no upward walk could leave.
    if (parent.IsWithin(*this)) throw std::logic_error("A scene object cannot be moved below itself");
    parent.children_.push_back(Detach());
    parent_ = &parent;
    RefreshActive();
    // RefreshActive marks the new parent and what is above it; this marks the object itself as
    // well.
    RequestLayout();
}

std::vector<SceneObject*> SceneObject::Children() const {
    std::vector<SceneObject*> children;
    children.reserve(children_.size());
    for (const auto& child : children_) children.push_back(child.get());
    return children;
}

int SceneObject::SiblingIndex() const {
    if (parent_ == nullptr) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::ranges::find(siblings, this, &std::unique_ptr<SceneObject>::get) - siblings.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    if (parent_ == nullptr) return;
    const int from = SiblingIndex();
    const int to = Clamp(index, 0, parent_->ChildCount() - 1);
    if (from == to) return;
    auto& siblings = parent_->children_;
    auto self = std::move(siblings[static_cast<size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    // The index counts after the removal: moving A from 0 to 2 in A B C D leaves B C D, then gives
    // B C A D.
    siblings.insert(siblings.begin() + to, std::move(self));
    parent_->RequestLayout();
}

void SceneObject::BringToFront() {
    if (parent_ != nullptr) SetSiblingIndex(parent_->ChildCount() - 1);
}

bool SceneObject::IsWithin(const SceneObject& ancestor) const {
    return this == &ancestor || (parent_ != nullptr && parent_->IsWithin(ancestor));
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    for (const auto& child : children_) {
        // The whole path is tried as a name first. Otherwise "Viewport/Content" looks for
        // "Content" below each child named "Viewport", going on to the next one of that name if
        // the first has no match.
        if (child->name_ == path) return child.get();
        if (child->name_ != path.substr(0, slash)) continue;
        if (SceneObject* match = child->Find(path.substr(slash + 1))) return match;
    }
    return nullptr;
}

SceneObject& SceneObject::At(std::string_view path) const {
    if (SceneObject* match = Find(path)) return *match;
    throw std::logic_error("No \"" + std::string(path) + "\" below \"" + Path() + "\"");
}

void SceneObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    RefreshActive();
}

std::vector<Component*> SceneObject::Components() const {
    std::vector<Component*> components;
    components.reserve(components_.size());
    for (const auto& component : components_) components.push_back(component.get());
    return components;
}

SceneObject& SceneObject::SetLocalPosition(Vec2 position) {
    if (std::exchange(localPosition_, position) != position) RequestRedraw();
    return *this;
}

SceneObject& SceneObject::SetLocalScale(Vec2 scale) {
    if (std::exchange(localScale_, scale) != scale) RequestRedraw();
    return *this;
}

Vec2 SceneObject::WorldPosition() const {
    if (parent_ == nullptr) return localPosition_;
    // With the parent at x 10 and scale 2, a local x of 3 gives 10 + 3 * 2 = 16.
    return parent_->WorldPosition() + localPosition_ * parent_->WorldScale();
}

SceneObject& SceneObject::SetWorldPosition(Vec2 position) {
    if (parent_ == nullptr) return SetLocalPosition(position);
    const Vec2 distance = position - parent_->WorldPosition();
    const Vec2 scale = parent_->WorldScale();
    // The reverse of WorldPosition: (16 - 10) / 2 = 3. On an axis where the parent's scale is 0 no
    // local position could make a difference, so 0 is stored instead of dividing.
    return SetLocalPosition({scale.x != 0 ? distance.x / scale.x : 0, scale.y != 0 ? distance.y / scale.y : 0});
}

Vec2 SceneObject::WorldScale() const {
    return parent_ == nullptr ? localScale_ : localScale_ * parent_->WorldScale();
}

void SceneObject::RequestRedraw() const {
    if (activeInTree_) scene_.RequestRedraw();
}

// What lies above a hidden object is not affected, and hears of it when the object is shown.
void SceneObject::RequestLayout() const {
    RequestRedraw();
    for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
        object->state_.layoutDirty = true;
        // Checked after marking, so a hidden object itself stays dirty until it is shown.
        if (!object->active_) break;
    }
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& attached = *components_.emplace_back(std::move(component));
    attached.attached_ = true;
    scene_.tickers_.emplace_back(attached);
    RequestLayout();
    // Last, so that hooks run from here find the component attached, listed for ticks and its
    // layout requested.
    attached.RefreshLive();
}

// Needs a parent. The caller receives ownership and must store it, or the object dies with the
// returned pointer.
std::unique_ptr<SceneObject> SceneObject::Detach() {
    const auto place = parent_->children_.begin() + SiblingIndex();
    auto self = std::move(*place);
    parent_->children_.erase(place);
    std::exchange(parent_, nullptr)->RequestLayout();
    return self;
}

void SceneObject::RefreshActive() {
    if (parent_ != nullptr) parent_->RequestLayout();
    // Collected first and told afterwards, since a component that reacts may change the tree that
    // PropagateActive walks.
    std::vector<Component*> affected;
    PropagateActive(affected);
    for (Component* component : affected) component->RefreshLive();
}

void SceneObject::PropagateActive(std::vector<Component*>& affected) {
    const bool active = active_ && !destroyed_ && (parent_ == nullptr || parent_->activeInTree_);
    // The branch below depends on this flag and its own, so it can stop here. When a panel is
    // hidden, a child that was already hidden is neither changed nor told.
    if (activeInTree_ == active) return;
    activeInTree_ = active;
    for (const auto& component : components_) affected.push_back(component.get());
    for (const auto& child : children_) child->PropagateActive(affected);
}

// Sets the flags directly instead of calling RefreshLive, so components are not told. Routines
// stop before any handle expires, because their guards may still use the component. It may run
// twice on an object, from Destroy and again from FreeDestroyed.
void SceneObject::Retire() {
    destroyed_ = true;
    activeInTree_ = false;
    for (Component* component : Components()) {
        component->live_ = false;
        component->routines_.StopAll();
    }
    for (SceneObject* child : Children()) child->Retire();
    for (const auto& component : components_) component->Expire();
    Expire();
}

}  // namespace vintaro

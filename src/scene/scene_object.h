// A node of the scene tree: a name, ordered children, components, a screen rectangle and a place in the world.
//
//     SceneObject& bar = parent.AddChild("Bar");
//     bar.Rect().Span({0, 0.9F}, {1, 1});
//     bar.Add<Image>(kWhite);
//     bar.AddChild("Text").Add<Label>("Hello", 32, kBlack, Align::Center);
//
// A parent owns its children. Hold a reference only to what lives as long as you do, and a Weak handle to the rest.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/geometry.h"
#include "base/weak.h"
#include "scene/component.h"
#include "scene/internal/object_state.h"
#include "scene/ui_rect.h"

namespace vintaro {

class Scene;

/// Whether a new object starts shown. Components added to a hidden one get no OnEnable until it is shown.
enum class Active { Yes, No };

/// All look-ups include inactive objects.
class SceneObject final : public Trackable {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// "Menu/Panel/Title", from below the root.
    std::string Path() const;

    /// The new object is the last child, so it is drawn above its siblings.
    SceneObject& AddChild(std::string name, Active active = Active::Yes);
    /// The child of that name, added when missing.
    SceneObject& EnsureChild(std::string_view name);
    /// Hides the object, takes it out of the tree, stops its routines and ends its handles and subscriptions at once.
    /// The memory goes at the end of the frame, so a handler may destroy the control that is calling it.
    void Destroy();
    void DestroyChildren();
    bool IsDestroyed() const { return destroyed_; }

    /// Null for the root.
    SceneObject* Parent() const { return parent_; }
    /// Becomes the last child of `parent`, keeping its anchors and local position.
    void SetParent(SceneObject& parent);
    /// A copy of the list, so the tree may change while it is walked.
    std::vector<SceneObject*> Children() const;
    int ChildCount() const { return static_cast<int>(children_.size()); }
    SceneObject& ChildAt(int index) const { return *children_.at(static_cast<size_t>(index)); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    /// Makes it the last sibling, which is drawn on top.
    void BringToFront();
    void SendToBack() { SetSiblingIndex(0); }
    /// True for `ancestor` itself too.
    bool IsWithin(const SceneObject& ancestor) const;

    /// The child of that name, or the descendant at a path such as "Viewport/Content"; null when there is none.
    SceneObject* Find(std::string_view path) const;
    /// The same, but throws when there is none.
    SceneObject& At(std::string_view path) const;

    /// The object's own flag.
    bool IsActive() const { return active_; }
    /// The object and all its ancestors are active.
    bool IsActiveInTree() const { return activeInTree_; }
    void SetActive(bool active);

    /// Constructs T(*this, args...).
    template <typename T, typename... Args>
    T& Add(Args&&... args) {
        auto component = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    /// The first T of this object, added with these arguments when missing.
    template <typename T, typename... Args>
    T& Ensure(Args&&... args) {
        T* existing = Get<T>();
        return existing != nullptr ? *existing : Add<T>(std::forward<Args>(args)...);
    }
    /// The first T of this object, or null.
    template <typename T>
    T* Get() const {
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
        }
        return nullptr;
    }
    /// The first T on this object or below it, depth first.
    template <typename T>
    T* GetInChildren() const {
        if (T* own = Get<T>()) return own;
        for (const auto& child : children_) {
            if (T* match = child->GetInChildren<T>()) return match;
        }
        return nullptr;
    }
    /// The nearest T on this object or above it.
    template <typename T>
    T* GetInParents() const {
        if (T* own = Get<T>()) return own;
        return parent_ != nullptr ? parent_->GetInParents<T>() : nullptr;
    }
    /// Every T on this object and below it, depth first.
    template <typename T>
    std::vector<T*> GetAllInChildren() const {
        std::vector<T*> found;
        Collect(found);
        return found;
    }
    std::vector<Component*> Components() const;

    /// Places images, labels and controls.
    UiRect& Rect() { return rect_; }
    const UiRect& Rect() const { return rect_; }

    /// These place world sprites and world texts, and have no effect on the rectangle.
    Vec2 LocalPosition() const { return localPosition_; }
    SceneObject& SetLocalPosition(Vec2 position);
    Vec2 LocalScale() const { return localScale_; }
    SceneObject& SetLocalScale(Vec2 scale);
    Vec2 WorldPosition() const;
    SceneObject& SetWorldPosition(Vec2 position);
    Vec2 WorldScale() const;

    Scene& GetScene() const { return scene_; }
    /// For the scene's own layout and drawing.
    detail::ObjectState& State() const { return state_; }
    void RequestRedraw() const;
    void RequestLayout() const;

private:
    friend class Scene;

    SceneObject(Scene& scene, SceneObject* parent, std::string name, bool active);

    void Attach(std::unique_ptr<Component> component);
    std::unique_ptr<SceneObject> Detach();
    /// Brings the flags of the whole branch up to date, and only then tells its components.
    void RefreshActive();
    void PropagateActive(std::vector<Component*>& affected);
    /// Silences the branch for good: no notices, routines, handles or subscriptions.
    void Retire();

    template <typename T>
    void Collect(std::vector<T*>& found) const {
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        }
        for (const auto& child : children_) child->Collect(found);
    }

    Scene& scene_;
    SceneObject* parent_;
    std::string name_;
    bool active_;
    bool activeInTree_;
    bool destroyed_ = false;
    UiRect rect_{*this};
    Vec2 localPosition_;
    Vec2 localScale_{1, 1};
    mutable detail::ObjectState state_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace vintaro

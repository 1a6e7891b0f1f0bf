// The one scene: owns the object tree, routes input to it, runs the frame and draws it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/color.h"
#include "base/geometry.h"
#include "base/weak.h"
#include "platform/bitmap.h"
#include "platform/input.h"
#include "scene/scene_object.h"

namespace vintaro {

class Control;

namespace detail {
class LayoutPass;
class PointerRouter;
class TextureCache;
}  // namespace detail

enum class Drawing { WhenChanged, Skip };

class Scene final : public Trackable {
public:
    /// The scene of the current Runtime.
    static Scene& Get();

    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    SceneObject& Root() const { return *root_; }
    /// Frees all objects now, without OnDisable. Not to be called during a frame.
    void Clear();

    /// One frame: input, network completions, ticks, routines, late ticks, layout, deferred destruction, drawing.
    /// True when it drew.
    bool RunFrame(Drawing drawing = Drawing::WhenChanged);
    /// Lays out all shown objects now.
    void UpdateLayout();
    /// Draws without presenting, changed or not.
    void Draw();
    void RequestRedraw() { ++revision_; }
    /// What shows where nothing is drawn.
    void SetBackground(Color color);
    Color Background() const { return background_; }

    /// The control that has the keyboard, or null. Hiding, disabling or destroying it ends its selection.
    Control* Selected() const;
    /// Null clears the selection; a control that is not usable is refused.
    void Select(Control* control);

    /// The objects whose image or label takes a hit at a screen point, topmost first.
    std::vector<SceneObject*> HitsAt(Vec2 point) const;
    bool IsOverUi(Vec2 point) const { return !HitsAt(point).empty(); }
    /// The current or latest touch went down on an image or label that takes hits, so it is not meant for the board.
    bool PressBeganOnUi() const;

    /// The key pressed in this frame, unless the selected control took it. Never typed text.
    const std::optional<KeyStroke>& UnusedKey() const { return unusedKey_; }
    /// The wheel notches of this frame, or 0 when something under the pointer took them.
    float UnusedWheel() const { return unusedWheel_; }

private:
    friend class SceneObject;
    friend class detail::LayoutPass;

    void NoteScreenSize();
    void RouteInput();
    void RouteKeys(const std::vector<KeyStroke>& keys);
    void RunTicks();
    void RunLateTicks();
    void SettleLayout();
    void FreeDestroyed();
    bool DrawIfChanged();

    std::unique_ptr<detail::TextureCache> textures_;
    std::unique_ptr<detail::PointerRouter> pointer_;
    std::unique_ptr<SceneObject> root_;
    std::vector<std::unique_ptr<SceneObject>> destroyed_;
    std::vector<Weak<Component>> tickers_;
    std::vector<Weak<SceneObject>> laidOut_;
    Weak<Control> selected_;
    std::optional<KeyStroke> unusedKey_;
    float unusedWheel_ = 0;
    Color background_ = kBlack;
    Vec2 screenSize_;
    PixelSize drawnSize_;
    /// Counts the changes that show on the screen.
    uint64_t revision_ = 1;
    uint64_t drawnRevision_ = 0;
};

}  // namespace vintaro

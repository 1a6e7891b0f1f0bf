/*
 * Runs the scene frame by frame: input goes to the pointer router and the selected control,
 * component hooks run, layout settles, destroyed objects are freed, and a picture is drawn if
 * something changed. Work waits in lists of weak handles, tickers_ for components and laidOut_ for
 * objects, so an entry may die before its turn. revision_ counts visible changes, and comparing it
 * with drawnRevision_ decides whether to draw.
 */
#include "scene/scene.h"

#include "base/log.h"
#include "base/runtime.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "scene/control.h"
#include "scene/internal/display_list.h"
#include "scene/internal/layout_pass.h"
#include "scene/internal/painter.h"
#include "scene/internal/pointer_router.h"
#include "scene/internal/texture_cache.h"
#include "scene/visual.h"
#include "scene/world.h"

namespace vintaro {

namespace {

/// A layout notice may change the layout again; what is still unsettled after these rounds waits for the next frame.
constexpr int kMaxLayoutRounds = 4;

}  // namespace

Scene& Scene::Get() {
    return Runtime::Service<Scene>();
}

Scene::Scene()
    : textures_(std::make_unique<detail::TextureCache>()),
      pointer_(std::make_unique<detail::PointerRouter>(*this)),
      root_(new SceneObject(*this, nullptr, "Root", true)),
      screenSize_(Device::ScreenSize()) {
    Device::Events().exposed.Listen(*this, [this] { RequestRedraw(); });
}

// Members die in reverse order of declaration, so without this the tree in root_ would outlive
// destroyed_ and tickers_, which its destructors may still reach.
Scene::~Scene() {
    Clear();
}

void Scene::Clear() {
    root_->Retire();
    FreeDestroyed();
    // The new root is in place before reset deletes the old tree, so Root() stays valid for the
    // destructors.
    root_.reset(new SceneObject(*this, nullptr, "Root", true));
    RequestRedraw();
}

bool Scene::RunFrame(Drawing drawing) {
    Device::BeginFrame();
    NoteScreenSize();
    RouteInput();
    RunTicks();
    Runtime::Current().Routines().Advance();
    RunLateTicks();
    SettleLayout();
    FreeDestroyed();
    // A skipped drawing leaves drawnRevision_ behind, so the next frame that may draw catches up.
    return drawing == Drawing::WhenChanged && DrawIfChanged();
}

void Scene::UpdateLayout() {
    detail::LayoutPass::Run(*this, nullptr);
}

void Scene::Draw() {
    Graphics& graphics = Device::Get().GetGraphics();
    graphics.Clear(background_);
    detail::Painter painter(graphics, *textures_, Device::ScreenSize());
    for (const detail::WorldItem& item : detail::ListWorld(*root_)) {
        item.visual->Paint(painter, item.center, item.scale);
    }
    for (const detail::UiItem& item : detail::ListUi(*root_)) {
        painter.SetClip(item.clip);
        item.visual->Paint(painter, item.bounds, item.visual->StateTint() * kWhite.WithAlpha(item.alpha));
    }
    textures_->EndPicture();
}

void Scene::SetBackground(Color color) {
    if (std::exchange(background_, color) != color) RequestRedraw();
}

Control* Scene::Selected() const {
    return selected_.Get();
}

void Scene::Select(Control* control) {
    Control* previous = selected_.Get();
    if (control == previous || (control != nullptr && !control->IsUsable())) return;
    // Cleared before the notice, so a handler sees no selection and may select another control.
    // When A gives way to B and A's handler selects C, the check below finds C and leaves it.
    selected_ = nullptr;
    if (previous != nullptr) previous->NoteSelection(false);

    // The handlers of the previous control may have hidden this one, or chosen another.
    if (control == nullptr || !control->IsUsable() || selected_) return;
    selected_ = control;
    control->NoteSelection(true);
}

std::vector<SceneObject*> Scene::HitsAt(Vec2 point) const {
    std::vector<SceneObject*> hits;
    for (const detail::UiItem& item : detail::ListUiAt(*root_, point)) hits.push_back(&item.visual->Object());
    // The list comes in drawing order, so it is reversed to put the topmost first.
    return {hits.rbegin(), hits.rend()};
}

bool Scene::PressBeganOnUi() const {
    return pointer_->PressBeganOnUi();
}

void Scene::NoteScreenSize() {
    const Vec2 size = Device::ScreenSize();
    if (std::exchange(screenSize_, size) == size) return;
    RequestRedraw();
    for (Component* component : root_->GetAllInChildren<Component>()) {
        // RunLateTicks has dropped a component without hooks, so it must be listed again. The
        // others still have their entry, and a second one would tick them twice.
        if (component->hooks_ == 0) tickers_.emplace_back(component);
        component->hooks_ |= Component::kResize;
    }
}

void Scene::RouteInput() {
    const InputFrame& input = Device::Input();
    pointer_->RouteTouch(input, revision_);
    unusedWheel_ = input.wheel != 0 && pointer_->RouteWheel(input) ? 0 : input.wheel;
    RouteKeys(input.keys);
}

void Scene::RouteKeys(const std::vector<KeyStroke>& keys) {
    // An unused key lasts for one frame, and of several untaken strokes the last one is kept.
    unusedKey_.reset();
    for (const KeyStroke& stroke : keys) {
        bool taken = false;
        // Selected() is asked again for each stroke, since a key handler may move the selection.
        if (Control* control = Selected()) Log::Guarded("a key handler", [&] { taken = control->OnKey(stroke); });
        if (!taken && stroke.key != Key::Text) unusedKey_ = stroke;
    }
}

// By index, since a tick may add components. These wait for the next frame.
void Scene::RunTicks() {
    for (size_t i = 0, count = tickers_.size(); i < count; ++i) {
        Component* component = tickers_[i].Get();
        if (component == nullptr) continue;
        if (component->Owes(Component::kStart)) {
            // Struck off before the call, so that a start that throws is not repeated. The pointer
            // outlasts these calls even if one destroys the object, because FreeDestroyed runs
            // later in the frame.
            component->StrikeOff(Component::kStart);
            Log::Guarded("a start", [&] { component->OnStart(); });
        }
        if (component->Owes(Component::kResize)) {
            component->StrikeOff(Component::kResize);
            Log::Guarded("a resize notice", [&] { component->OnScreenResized(); });
        }
        if (component->Owes(Component::kTick)) Log::Guarded("a tick", [&] { component->Tick(); });
    }
}

void Scene::RunLateTicks() {
    for (size_t i = 0, count = tickers_.size(); i < count; ++i) {
        Component* component = tickers_[i].Get();
        if (component == nullptr || !component->Owes(Component::kLateTick)) continue;
        // A component added during RunTicks still owes its start, and gets no late tick before it.
        if (!component->Owes(Component::kStart)) Log::Guarded("a late tick", [&] { component->LateTick(); });
    }
    std::erase_if(tickers_, [](const Weak<Component>& ticker) { return !ticker || ticker->hooks_ == 0; });
}

void Scene::SettleLayout() {
    UpdateLayout();
    for (int round = 0; round < kMaxLayoutRounds && !laidOut_.empty(); ++round) {
        // The list is swapped for an empty one, so notices can queue objects for the next round
        // while this one is walked.
        for (const Weak<SceneObject>& object : std::exchange(laidOut_, {})) {
            if (!object) continue;
            object->State().noticePending = false;
            for (Component* component : object->Components()) {
                // The handle is checked before each notice, since an earlier one may have
                // destroyed the object.
                if (object && component->IsEnabled()) Log::Guarded("a layout notice", [&] { component->OnLaidOut(); });
            }
        }
        UpdateLayout();
    }
}

// A destructor may destroy further objects.
void Scene::FreeDestroyed() {
    while (!destroyed_.empty()) {
        const auto objects = std::exchange(destroyed_, {});
        // A handler may have started a routine after the Destroy, and its guards need their component whole.
        for (const auto& object : objects) object->Retire();
    }
}

bool Scene::DrawIfChanged() {
    Graphics& graphics = Device::Get().GetGraphics();
    if (revision_ == drawnRevision_ && graphics.OutputSize() == drawnSize_) return false;
    // Noted before drawing, so a redraw requested meanwhile counts for the next frame. The first
    // frame draws because revision_ starts at 1 and drawnRevision_ at 0.
    drawnRevision_ = revision_;
    drawnSize_ = graphics.OutputSize();
    Log::Guarded("drawing", [&] { Draw(); });
    graphics.Present();
    return true;
}

}  // namespace vintaro

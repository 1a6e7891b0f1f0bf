/*
 * Turns the actions of a test into queued input and frames, and reads the scene back. A Target is
 * resolved by TryFind, and PointOn then scrolls to it and proves by hit testing that a touch would
 * arrive. The gestures are built from Press, MoveTo and Release, which share the last pointer
 * position and end in Step, the loop that advances the clock and runs frames. Failed lookups and
 * unreachable objects throw DriverError, while the picture checks and the destructor add test
 * failures and carry on.
 */
#include "support/scene_driver.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include <gtest/gtest.h>

#include "base/files.h"
#include "base/numeric.h"
#include "base/text.h"
#include "localization/hex_localization.h"
#include "platform/graphics.h"
#include "scene/control.h"
#include "scene/dropdown.h"
#include "scene/label.h"
#include "scene/scroll_view.h"
#include "scene/text_input.h"

namespace vintaro::test {

namespace {

// A static inside the function exists from the first call on, so checks can be registered while
// the constants of other source files are being initialised, in whatever order that happens.
std::vector<std::pair<std::string, PictureCheck>>& PictureChecks() {
    static std::vector<std::pair<std::string, PictureCheck>> checks;
    return checks;
}

constexpr int kTouch = InputQueue::kMouseTouchId;
constexpr int kDragSteps = 6;
/// Long enough for a dragged list to lose its speed, so that it stays where it is let go.
constexpr int kRestFrames = 10;
/// Screens may take a few frames to lay out again.
constexpr int kSettleFrames = 3;

/// `names` is what is still to be matched of the query.
void CollectMatches(const SceneObject& parent, std::span<const std::string> names, std::vector<SceneObject*>& matches) {
    for (SceneObject* child : parent.Children()) {
        // For "Dialog/Ok", a child named "Dialog" passes only "Ok" on to its subtree, and other
        // children pass on the whole query. Below a full match the search continues with the same
        // last name, so nested matches are found too. Parents are added before their children,
        // which gives the depth-first order. `names` must not be empty.
        const bool named = child->Name() == names.front();
        if (named && names.size() == 1) matches.push_back(child);
        CollectMatches(*child, named && names.size() > 1 ? names.subspan(1) : names, matches);
    }
}

std::vector<Label*> ShownLabels(const SceneObject& root) {
    std::vector<Label*> labels = root.GetAllInChildren<Label>();
    std::erase_if(labels, [](const Label* label) { return !label->IsLive() || label->Text().empty(); });
    return labels;
}

// In "[some.key]" the name characters run from behind the bracket up to the "]", and the first is
// a lower-case letter, so it counts. "[12]" does not, nor does "[two words]", where a space ends
// the run.
bool HasNameBetween(std::string_view text, char open, char close) {
    constexpr std::string_view kNameCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.";
    for (size_t start = text.find(open); start != std::string_view::npos; start = text.find(open, start + 1)) {
        const size_t end = text.find_first_not_of(kNameCharacters, start + 1);
        if (end == std::string_view::npos || text[end] != close) continue;
        if (text[start + 1] >= 'a' && text[start + 1] <= 'z') return true;
    }
    return false;
}

/// A key without a text shows as "[some.key]", a placeholder without a value as "{name}".
void ExpectFinishedTexts(const SceneObject& root, std::string_view picture) {
    for (const Label* label : ShownLabels(root)) {
        if (HasNameBetween(label->Text(), '[', ']') || HasNameBetween(label->Text(), '{', '}')) {
            ADD_FAILURE() << picture << ": " << label->Object().Path() << " shows " << label->Text();
        }
    }
}

/// A touch on `hit` reaches `object` when it bubbles up to it, or when the object is only the caption or icon of what
/// was hit.
bool Reaches(const SceneObject& hit, const SceneObject& object) {
    if (hit.IsWithin(object)) return true;
    // An object with a handler of its own has to be hit itself; a hit on something around it would
    // go to another handler.
    if (object.Get<PointerHandler>() != nullptr) return false;
    if (object.IsWithin(hit)) return true;
    // Two parts of one control stand for each other, such as a caption and the icon beside it.
    const Control* control = object.GetInParents<Control>();
    return control != nullptr && control == hit.GetInParents<Control>();
}

void ScrollAncestorsTo(SceneObject& object) {
    // Goes from the inner views to the outer ones, so that nested lists are all scrolled. A view
    // is skipped when the object is in it but not in its content, since scrolling would not move
    // the object.
    for (const SceneObject* above = object.Parent(); above != nullptr; above = above->Parent()) {
        ScrollView* view = above->Get<ScrollView>();
        if (view != nullptr && view->Axes() != ScrollAxes::None && object.IsWithin(view->Content())) {
            view->ScrollIntoView(object);
        }
    }
}

/// What the screen and the viewports around it leave of the object.
std::optional<Rect> VisiblePart(const SceneObject& object) {
    std::optional<Rect> visible =
        object.Rect().ScreenBounds().Intersection(Rect::FromCorners({}, Device::ScreenSize()));
    for (const SceneObject* above = &object; visible && above != nullptr; above = above->Parent()) {
        // An object's own clip does not cut the object itself, so only those above it count.
        if (above != &object && above->State().clip != nullptr)
            visible = visible->Intersection(above->Rect().ScreenBounds());
        // The walk ends at the nearest canvas; clips further up are not applied.
        if (above->State().canvas != nullptr) break;
    }
    return visible;
}

}  // namespace

bool AddPictureCheck(std::string fault, PictureCheck check) {
    PictureChecks().emplace_back(std::move(fault), std::move(check));
    return true;
}

std::string ScreensLanguage() {
    const char* language = std::getenv("VINTARO_SCREENS_LANGUAGE");
    return language != nullptr && *language != '\0' ? language : "en";
}

// The Runtime is given the platform, so the platform is declared before it in the class: it is
// built first and destroyed last.
SceneDriver::SceneDriver(uint64_t seed) : platform(seed) {
    runtime_.emplace(platform);
    Scene::Get();
}

SceneDriver::SceneDriver(WithoutRuntime /*tag*/, uint64_t seed) : platform(seed) {}

SceneDriver::~SceneDriver() {
    // The scene is cleared while the Runtime still exists, and before the log is read, so that
    // exceptions logged during the clearing count as well.
    if (runtime_) Scene::Get().Clear();
    for (const std::string& line : log.Lines()) {
        if (line.starts_with(Log::kUncaughtPrefix)) ADD_FAILURE() << line;
    }
}

void SceneDriver::RunFrame() {
    Scene::Get().RunFrame(Drawing::Skip);
}

void SceneDriver::Step(int frames) {
    // Frames continue past the number asked for while input is still queued, so when Step returns
    // the scene has been given all of it.
    for (int i = 0; i < frames || platform.input.HasBacklog(); ++i) {
        platform.clock.Advance(kFrameSeconds);
        RunFrame();
    }
}

void SceneDriver::RunFor(double seconds) {
    // Rounds up to whole frames, so at least this much time passes.
    Step(CeilToInt(seconds / kFrameSeconds));
}

SceneObject* SceneDriver::TryFind(const Target& target) const {
    // An object given directly is returned as it is, even when hidden.
    if (target.object_ != nullptr) return target.object_;
    std::vector<SceneObject*> matches;
    CollectMatches(Root(), Split(target.query_, "/"), matches);
    // Names may hold slashes themselves, as library paths do.
    if (matches.empty()) CollectMatches(Root(), std::span(&target.query_, 1), matches);
    // The order of the matches decides among the shown ones, and among the hidden ones when none
    // is shown.
    const auto shown = std::ranges::find_if(matches, &SceneObject::IsActiveInTree);
    if (shown != matches.end()) return *shown;
    return matches.empty() ? nullptr : matches.front();
}

SceneObject& SceneDriver::Find(const Target& target) const {
    if (SceneObject* object = TryFind(target)) return *object;
    throw DriverError("There is no object \"" + target.query_ + "\"");
}

bool SceneDriver::IsShown(const Target& target) const {
    const SceneObject* object = TryFind(target);
    return object != nullptr && object->IsActiveInTree();
}

std::string SceneDriver::TextOf(const Target& target) const {
    const Label& label = Get<Label>(target);
    const TextInput* input = label.Object().GetInParents<TextInput>();
    // The input's text is given only when the target contains the whole input. A target inside the
    // input, such as one of its labels, gives the text of that label.
    return input != nullptr && input->Object().IsWithin(Find(target)) ? input->Text() : label.Text();
}

std::vector<std::string> SceneDriver::TextsOf(const Target& target) const {
    std::vector<std::string> texts;
    for (const Label* label : ShownLabels(Find(target))) texts.push_back(label->Text());
    return texts;
}

bool SceneDriver::ShowsText(std::string_view text) const {
    return std::ranges::any_of(ShownLabels(Root()), [&](const Label* label) { return Contains(label->Text(), text); });
}

SceneObject& SceneDriver::FindText(std::string_view text) const {
    for (const Label* label : ShownLabels(Root())) {
        if (label->Text() == text) return label->Object();
    }
    throw DriverError("No label shows \"" + std::string(text) + "\"");
}

std::vector<std::string> SceneDriver::OverflowingLabels() const {
    // Fits() is asked after a layout, so that changes since the last frame are taken into account.
    Scene::Get().UpdateLayout();
    std::vector<std::string> paths;
    for (const Label* label : ShownLabels(Root())) {
        // An input scrolls its text, and a dropdown's arrow is a sign that only needs a place.
        const SceneObject& object = label->Object();
        const TextInput* input = object.GetInParents<TextInput>();
        const Dropdown* dropdown = object.GetInParents<Dropdown>();
        // Compared by address, so the other labels of an input or dropdown are still checked.
        const bool exempt =
            (input != nullptr && label == &input->TextLabel()) || (dropdown != nullptr && label == &dropdown->Arrow());
        if (!exempt && !label->Fits()) paths.push_back(object.Path());
    }
    return paths;
}

// The order matters: layout gives the rectangles for scrolling, and only after scrolling can the
// visible part be measured. The point is the centre of that part, not of the object: a row 100
// high of which 40 show is touched in the middle of the 40.
Vec2 SceneDriver::PointOn(const Target& target) {
    SceneObject& object = Find(target);
    if (!object.IsActiveInTree()) throw DriverError(object.Path() + " is hidden");
    Scene::Get().UpdateLayout();
    ScrollAncestorsTo(object);

    const std::optional<Rect> visible = VisiblePart(object);
    if (!visible) throw DriverError(object.Path() + " is off the screen, clipped away or empty");
    const std::vector<SceneObject*> hits = Scene::Get().HitsAt(visible->Center());
    if (hits.empty()) throw DriverError(object.Path() + " takes no hits");
    if (!Reaches(*hits.front(), object)) throw DriverError(object.Path() + " is covered by " + hits.front()->Path());
    return visible->Center();
}

// Asking has a side effect: the views around the target stay scrolled. A target that does not
// exist also gives false.
bool SceneDriver::CanReach(const Target& target) {
    try {
        PointOn(target);
        return true;
    } catch (const DriverError&) {
        return false;
    }
}

const SceneObject* SceneDriver::HitAt(Vec2 point) const {
    const std::vector<SceneObject*> hits = Scene::Get().HitsAt(point);
    return hits.empty() ? nullptr : hits.front();
}

void SceneDriver::TapAt(Vec2 point) {
    Press(point);
    Release();
}

void SceneDriver::Hold(const Target& target, double seconds) {
    Press(PointOn(target));
    RunFor(seconds);
    Release();
}

void SceneDriver::Drag(Vec2 from, Vec2 to) {
    Press(from);
    // From x = 0 to x = 60 the touch passes 10, 20, 30, 40 and 50 and ends at 60, with a step
    // after each move.
    for (int step = 1; step <= kDragSteps; ++step) MoveTo(from + (to - from) * (static_cast<float>(step) / kDragSteps));
    Step(kRestFrames);
    Release();
}

void SceneDriver::Press(Vec2 point) {
    // Release takes no point, so it lets go where the last Press or MoveTo left the pointer.
    pointer_ = point;
    platform.input.Press(kTouch, point);
    Step();
}

void SceneDriver::MoveTo(Vec2 point) {
    pointer_ = point;
    platform.input.Move(kTouch, point);
    Step();
}

void SceneDriver::Release() {
    platform.input.Release(kTouch, pointer_);
    Step(2);
}

void SceneDriver::Wheel(const Target& over, float notches) {
    WheelAt(PointOn(over), notches);
}

void SceneDriver::WheelAt(Vec2 point, float notches) {
    // The wheel event carries no position, so the pointer has to be there first.
    MoveTo(point);
    platform.input.Wheel(notches);
    Step(2);
}

void SceneDriver::PressKey(Key key, Shift shift) {
    platform.input.Stroke({.key = key, .text = {}, .shift = shift == Shift::Yes});
    Step(2);
}

void SceneDriver::Type(std::string_view text) {
    // One stroke per code point, not per byte: "é" is a single stroke of two bytes. All are queued
    // first, and Step then runs until the queue is empty.
    for (const char32_t character : DecodeUtf8(text)) {
        platform.input.Stroke({.key = Key::Text, .text = EncodeUtf8({&character, 1})});
    }
    Step(2);
}

void SceneDriver::Enter(const Target& input, std::string_view text) {
    // Held by a Weak and not by a reference, as the tap runs frames in which the scene may change.
    const Weak<TextInput> field = Get<TextInput>(input);
    Tap(*field);
    if (!field->IsEditing()) throw DriverError(field->Object().Path() + " takes no text");
    PressKey(Key::SelectAll);
    // Typing replaces the selection, but an empty text makes no strokes, so the selection has to
    // be deleted by key.
    text.empty() ? PressKey(Key::Backspace) : Type(text);
}

void SceneDriver::Choose(const Target& dropdown, int index) {
    const Weak<Dropdown> chooser = Get<Dropdown>(dropdown);
    // A list that is already open needs no tap to open it.
    if (!chooser->IsOpen()) Tap(*chooser);
    if (!chooser->IsOpen()) throw DriverError(chooser->Object().Path() + " does not open");
    // Indices start at 0, so the third option is "Item 2".
    Tap(chooser->Object().At("List/Panel/Viewport/Content/Item " + std::to_string(index)));
}

void SceneDriver::Choose(const Target& dropdown, std::string_view option) {
    const std::vector<std::string>& options = Get<Dropdown>(dropdown).Options();
    const auto match = std::ranges::find(options, option);
    if (match == options.end()) throw DriverError("There is no option \"" + std::string(option) + "\"");
    Choose(dropdown, static_cast<int>(match - options.begin()));
}

void SceneDriver::Resize(PixelSize size) {
    platform.Resize(size);
    Step(kSettleFrames);
}

Bitmap SceneDriver::Picture() {
    Scene::Get().UpdateLayout();
    Scene::Get().Draw();
    return platform.GetGraphics().ReadPixels();
}

Rgba SceneDriver::PixelAt(Vec2 point) {
    const Bitmap picture = Picture();
    const Vec2 screen = Device::ScreenSize();
    const auto pixel = [](float share, int count) {
        // The clamp is for points on the far edge: with 400 pixels, a share of 1 gives 400, one
        // past the last index 399.
        return Clamp(FloorToInt(share * static_cast<float>(count)), 0, count - 1);
    };
    // Screen points count upwards from the bottom and picture rows downwards from the top, so a
    // point at the top edge gives 1 - 1 = 0, the first row.
    return picture.At(pixel(point.x / screen.x, picture.size.width),
                      pixel(1 - point.y / screen.y, picture.size.height));
}

void SceneDriver::Screenshot(std::string_view name) {
    Step();
    // The checks add failures without stopping, so the picture is still written and can be looked
    // at.
    ExpectFinishedTexts(Root(), name);
    for (const std::string& path : OverflowingLabels()) ADD_FAILURE() << name << ": " << path << " does not fit";
    for (const auto& [fault, check] : PictureChecks()) {
        for (const std::string& path : check()) ADD_FAILURE() << name << ": " << path << " " << fault;
    }
    const std::string language = HexLocalization::CurrentLanguageCode();
    const std::string file = std::string(name) + (language == "en" ? "" : "-" + language) + ".png";
    // Each build has a folder of its own, so that the suites of two builds may run at once.
    WriteFileAtomically(JoinPath(JoinPath(ProgramFolder(), "screens"), file), EncodePng(Picture()));
}

void SceneDriver::Shoot(std::string_view name) {
    // The size is read before the first Resize, so that the scene can go back to it.
    const PixelSize before = platform.GetGraphics().OutputSize();
    Resize(kPortrait);
    Screenshot(std::string(name) + "-portrait");
    Resize(kLandscape);
    Screenshot(std::string(name) + "-landscape");
    Resize(before);
}

}  // namespace vintaro::test

// Plays a scene the way a player does: through the input queue and real hit testing, on the test platform.
//
//     SceneDriver scene;
//     BuildDialog(scene.Root());
//     scene.Enter("NameInput", "Ada");
//     scene.Tap("Dialog/Ok");
//     EXPECT_EQ(scene.TextOf("Greeting"), "Hello, Ada");
//     scene.Shoot("greeting");
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "scene/scene.h"
#include "support/frame_stepper.h"
#include "support/test_platform.h"

namespace vintaro::test {

/// An object, or a query for one. "Ok" is the first object of that name, depth first, and "Dialog/Ok" is an "Ok" at any
/// depth below a "Dialog". Shown objects come before hidden ones.
class Target {
public:
    Target(const char* query) : query_(query) {}
    Target(std::string query) : query_(std::move(query)) {}
    Target(std::string_view query) : query_(query) {}
    Target(SceneObject& object) : object_(&object) {}
    Target(const Component& component) : object_(&component.Object()) {}

private:
    friend class SceneDriver;

    std::string query_;
    SceneObject* object_ = nullptr;
};

enum class Shift { No, Yes };

/// Gives the paths of the shown objects that have some fault.
using PictureCheck = std::function<std::vector<std::string>()>;
/// For faults that only a folder above scene/ can tell: every picture from then on fails for each path that the check
/// gives, with the fault's words. True, so that a registration can initialise a constant.
bool AddPictureCheck(std::string fault, PictureCheck check);

/// The language for picture tests: that of the environment variable VINTARO_SCREENS_LANGUAGE, else English.
std::string ScreensLanguage();

/// Every action runs the frames that it needs and one more. Nothing is drawn until a picture is asked for.
/// An exception that the frame loop had to catch fails the test at the end, unless the log was cleared.
class SceneDriver : public FrameStepper {
public:
    /// An empty scene in portrait.
    explicit SceneDriver(uint64_t seed = 1);
    ~SceneDriver() override;

    SceneObject& Root() const { return Scene::Get().Root(); }

    void Step(int frames = 1);
    void RunFor(double seconds);

    /// Null when there is none.
    SceneObject* TryFind(const Target& target) const;
    SceneObject& Find(const Target& target) const;
    /// The first T on the object or below it.
    template <typename T>
    T& Get(const Target& target) const {
        SceneObject& object = Find(target);
        if (T* component = object.GetInChildren<T>()) return *component;
        throw DriverError(object.Path() + " has no such component");
    }
    /// It exists and is active in the tree.
    bool IsShown(const Target& target) const;
    /// The text of its input or else of its first label.
    std::string TextOf(const Target& target) const;
    /// The texts of all shown labels on the object and below it, depth first, without the empty ones.
    std::vector<std::string> TextsOf(const Target& target) const;
    /// A shown label contains this text.
    bool ShowsText(std::string_view text) const;
    /// The object of the first shown label with exactly this text; tapping it taps the control that it belongs to.
    SceneObject& FindText(std::string_view text) const;
    /// The paths of shown labels whose text is cut or sticks out of their rectangle.
    std::vector<std::string> OverflowingLabels() const;

    /// Scrolls the object into view and gives a point at which a touch reaches it.
    Vec2 PointOn(const Target& target);
    bool CanReach(const Target& target);
    /// What a tap at the point reaches first; none where it reaches nothing.
    const SceneObject* HitAt(Vec2 point) const;

    void Tap(const Target& target) { TapAt(PointOn(target)); }
    void TapAt(Vec2 point);
    void Hold(const Target& target, double seconds);
    void Drag(Vec2 from, Vec2 to);
    /// The steps of a gesture: Press, RunFor, MoveTo, Release. MoveTo without a press is the mouse hovering.
    void Press(Vec2 point);
    void MoveTo(Vec2 point);
    void Release();
    /// Positive notches scroll towards the top.
    void Wheel(const Target& over, float notches);
    void WheelAt(Vec2 point, float notches);

    void PressKey(Key key, Shift shift = Shift::No);
    void Type(std::string_view text);
    /// Taps a text input and replaces its text by typing. The input stays in editing.
    void Enter(const Target& input, std::string_view text);
    /// Opens a dropdown and taps an option.
    void Choose(const Target& dropdown, int index);
    void Choose(const Target& dropdown, std::string_view option);

    /// In real pixels, such as kPortrait or kLandscape.
    void Resize(PixelSize size);
    Bitmap Picture();
    /// The colour drawn at a screen point.
    Rgba PixelAt(Vec2 point);
    /// Writes NAME.png into the folder screens/ beside the test program (build/release/screens/ for the release build);
    /// in a language other than English, NAME-LANGUAGE.png.
    void Screenshot(std::string_view name);
    /// Writes NAME-portrait and NAME-landscape, and goes back to the size before.
    void Shoot(std::string_view name);

    LogCapture log;
    TestPlatform platform;

protected:
    /// For a driver that starts the Runtime itself.
    struct WithoutRuntime {};
    SceneDriver(WithoutRuntime, uint64_t seed);

    /// One frame, after the clock has advanced.
    virtual void RunFrame();

private:
    double StepperSeconds() const override { return platform.clock.MonotonicSeconds(); }
    void StepFrame() override { Step(); }

    std::optional<DeviceRuntime> runtime_;
    Vec2 pointer_;
};

}  // namespace vintaro::test

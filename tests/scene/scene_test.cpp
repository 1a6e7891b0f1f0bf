/*
 * Checks the life of scene objects and the frame around them: notices, ticks, routines,
 * destruction, look-ups, transforms and drawing. A witness component writes what happens to it
 * into a trace, and the tests compare that trace before and after a step to tell what happens at
 * once from what waits for the frame. Destroying is the delicate part: objects leave the tree
 * immediately but stay in memory until the frame ends, so that code still running on them can
 * finish.
 */
#include "base/scope_guard.h"
#include "fixtures.h"
#include "scene/camera.h"
#include "scene/end_screen_controller.h"
#include "scene/hierarchy_util.h"
#include "scene/label.h"

namespace vintaro::test {
namespace {

// Writes each notice, tick and stage of its life to the trace under its object's name. The trace
// must outlive it, since its destructor writes there too.
class Witness final : public Component {
public:
    Witness(SceneObject& object, Trace& trace) : Component(object), trace_(trace) {}
    ~Witness() override { Note("freed"); }

    // Runs until it is stopped from outside. The guard then fires as the coroutine's frame is
    // destroyed, and it uses this component, so the routine has to end before the component is
    // freed.
    Routine<> Work() {
        const ScopeExit guard([this] { Note("stopped"); });
        while (true) {
            co_await NextFrame();
            Note("routine");
        }
    }

private:
    void Note(const std::string& what) { trace_.push_back(Object().Name() + " " + what); }
    void OnEnable() override { Note("on"); }
    void OnDisable() override { Note("off"); }
    void OnStart() override { Note("start"); }
    void OnScreenResized() override { Note("resized"); }
    void Tick() override { Note("tick"); }
    void LateTick() override { Note("late"); }

    Trace& trace_;
};

class SceneTest : public ::testing::Test {
protected:
    // Hands over the trace and leaves it empty, so that each check sees what came after the
    // previous one.
    Trace Taken() { return std::exchange(trace, {}); }

    // Must stay above the scene: members are destroyed in reverse order, and witnesses freed with
    // the scene still write here.
    Trace trace;
    SceneDriver scene;
    SceneObject& root = scene.Root();
};

TEST_F(SceneTest, NoticesFireAtOnceAndReachDescendants) {
    SceneObject& parent = root.AddChild("parent", Active::No);
    parent.Add<Witness>(trace);
    auto& child = parent.AddChild("child").Add<Witness>(trace);
    parent.AddChild("hidden", Active::No).Add<Witness>(trace);
    scene.Step();
    EXPECT_THAT(Taken(), IsEmpty());

    parent.SetActive(true);
    // The third object stays silent because it is inactive in its own right.
    EXPECT_THAT(Taken(), ElementsAre("parent on", "child on"));
    // Disabled first, the child has had its notice and gets no second one when the parent is
    // hidden.
    child.SetEnabled(false);
    parent.SetActive(false);
    EXPECT_THAT(Taken(), ElementsAre("child off", "parent off"));

    // Enabling under a hidden parent says nothing yet. Moving the child to the visible root is
    // what switches it on.
    child.SetEnabled(true);
    child.Object().SetParent(root);
    EXPECT_THAT(Taken(), ElementsAre("child on"));
}

TEST_F(SceneTest, AFrameRunsInputTicksRoutinesAndLateTicksInThatOrder) {
    SceneObject& object = root.AddChild("a");
    auto& witness = object.Add<Witness>(trace);
    witness.StartRoutine(witness.Work());
    object.Add<Image>();
    object.Add<PointerEvents>().pressed.Listen([this](const PointerEvent&) { trace.emplace_back("press"); });

    scene.Press({10, 10});
    // The press is handled before the component has started, within the same frame. Being switched
    // on happened even earlier, when the component was added.
    EXPECT_THAT(Taken(), ElementsAre("a on", "press", "a start", "a tick", "a routine", "a late"));
    scene.Step();
    EXPECT_THAT(Taken(), ElementsAre("a tick", "a routine", "a late"));
}

TEST_F(SceneTest, AHiddenComponentHearsOfAResizeWhenItIsShown) {
    struct Idle final : Component {
        using Component::Component;
        void OnScreenResized() override { ++resizes; }
        int resizes = 0;
    };
    auto& idle = root.AddChild("a").Add<Idle>();
    scene.Step(2);
    idle.Object().SetActive(false);
    // Two changes of size while hidden must add up to a single notice after the object is shown.
    scene.Resize(kLandscape);
    scene.Resize({800, 800});
    EXPECT_EQ(idle.resizes, 0);

    idle.Object().SetActive(true);
    scene.Step(3);
    EXPECT_EQ(idle.resizes, 1);
}

TEST_F(SceneTest, DestroyingUnlinksAtOnceAndFreesAtTheEndOfTheFrame) {
    SceneObject& parent = root.AddChild("parent");
    const Weak<Witness> witness = parent.AddChild("a").Add<Witness>(trace);
    // The routine runs up to its first wait at once. Its guard therefore exists before any frame
    // has run, and "a stopped" appears as soon as the object is destroyed.
    witness->StartRoutine(witness->Work());
    Event<> event;
    event.Listen(*witness, [this] { trace.emplace_back("heard"); });

    parent.Destroy();
    // A second call changes nothing: each notice appears once in the trace.
    parent.Destroy();
    event.Fire();
    // The weak reference is empty right after the destroy, although the component is freed at the
    // next step.
    EXPECT_FALSE(witness);
    EXPECT_EQ(root.ChildCount(), 0);
    EXPECT_THAT(Taken(), ElementsAre("a on", "a off", "a stopped"));
    scene.Step();
    EXPECT_THAT(Taken(), ElementsAre("a freed"));
}

TEST_F(SceneTest, ARoutineStartedAfterTheDestroyEndsBeforeItsComponent) {
    auto& witness = root.AddChild("a").Add<Witness>(trace);
    witness.Object().Destroy();
    // The component still exists until the end of the frame, so a routine can still be started on
    // it. It must be stopped before the memory goes, because its guard writes through the
    // component.
    witness.StartRoutine(witness.Work());
    scene.Step();
    ASSERT_THAT(trace, ::testing::Contains("a stopped"));
    EXPECT_EQ(trace.back(), "a freed");
}

TEST_F(SceneTest, AButtonMayRebuildItsOwnDialog) {
    SceneObject& dialog = root.AddChild("Dialog");
    Button& button = MakeButton(dialog.AddChild("Old"), trace);
    button.clicked.Listen([&] {
        // Destroys the button whose click is being handled. Its name can still be read two lines
        // below, as objects are freed at the end of the frame.
        dialog.DestroyChildren();
        MakeButton(dialog.AddChild("New"), trace);
        trace.push_back("still " + button.Object().Name());
    });

    scene.Tap("Old");
    EXPECT_EQ(Scene::Get().Selected(), nullptr);
    scene.Tap("New");
    EXPECT_THAT(trace, ElementsAre("Old", "still Old", "New"));
}

TEST_F(SceneTest, AnExceptionEndsOnlyItsOwnTick) {
    struct Faulty final : Component {
        using Component::Component;
        void Tick() override { throw std::runtime_error("broken"); }
    };
    // The faulty component sits on the root and the witness on a child, so the exception must not
    // stop the ticks of the rest of the tree.
    root.Add<Faulty>();
    root.AddChild("a").Add<Witness>(trace);
    scene.Step();
    EXPECT_THAT(trace, ::testing::Contains("a tick"));
    EXPECT_EQ(scene.log.Count("broken"), 1);
    scene.log.Clear();
}

TEST_F(SceneTest, LookUpsGoDepthFirstAndIncludeHiddenObjects) {
    SceneObject& deep = root.AddChild("First", Active::No).AddChild("Inner").AddChild("Name");
    SceneObject& direct = root.AddChild("Name");
    const Label& label = deep.Add<Label>();
    direct.Add<Label>();

    // The hidden branch comes first and is searched to its full depth before the next sibling.
    // Names are matched by case, and the starting object itself does not count.
    EXPECT_EQ(HierarchyUtil::FindByNameInHierarchy(root, "Name"), &deep);
    EXPECT_EQ(HierarchyUtil::FindByNameInHierarchy(root, "name"), nullptr);
    EXPECT_EQ(HierarchyUtil::FindByNameInHierarchy(direct, "Name"), nullptr);
    // Unlike the search above, Find follows a path from the root's children, so a bare name does
    // not reach deeper levels.
    EXPECT_EQ(root.Find("Name"), &direct);
    EXPECT_EQ(root.Find(deep.Path()), &deep);
    EXPECT_EQ(root.Find("Inner"), nullptr);
    EXPECT_EQ(root.GetInChildren<Label>(), &label);

    // Moves the object to the first place among its siblings, which also makes it the first one
    // found.
    direct.SendToBack();
    EXPECT_EQ(HierarchyUtil::FindByNameInHierarchy(root, "Name"), &direct);
}

TEST_F(SceneTest, RefusesASecondVisualAndACycle) {
    SceneObject& object = root.AddChild("a");
    object.Add<Image>();
    EXPECT_THROW(object.Add<Label>(), std::logic_error);
    EXPECT_THROW(object.SetParent(object.AddChild("b")), std::logic_error);
}

TEST_F(SceneTest, WorldPositionsFollowTheParentsScale) {
    SceneObject& field = root.AddChild("Field").SetLocalPosition({1, 2}).SetLocalScale({2, 4});
    SceneObject& cell = field.AddChild("Cell").SetLocalPosition({1, -1});
    // The parent scales before it shifts: 1 + 2 * 1 = 3 and 2 + 4 * -1 = -2. Setting a world
    // position runs this backwards, (0 - 1) / 2 and (0 - 2) / 4.
    EXPECT_EQ(cell.WorldPosition(), (Vec2{3, -2}));
    EXPECT_EQ(cell.SetWorldPosition({0, 0}).LocalPosition(), (Vec2{-0.5F, -0.5F}));
    // Ten world units fill the height of 1920, so one unit is 192 pixels, and x 348 lies one unit
    // left of the middle at 540.
    EXPECT_EQ(Camera::WorldToScreen({0, 5}), (Vec2{540, 1920}));
    EXPECT_EQ(Camera::ScreenToWorld({348, 960}), (Vec2{-1, 0}));
}

TEST_F(SceneTest, DrawsOnlyWhenSomethingShownHasChanged) {
    Label& shown = root.AddChild("Shown").Add<Label>("a");
    Label& hidden = root.AddChild("Hidden", Active::No).Add<Label>("a");
    MakeList(AddAt(root, "List", {0, 0, 500, 500}), 20, trace).AddScrollbar(12, kBlack, kWhite);
    const auto draws = [] { return Scene::Get().RunFrame(); };
    EXPECT_TRUE(draws());
    EXPECT_FALSE(draws());

    shown.SetText("a").SetColor(kWhite).Object().Rect().Stretch();
    // The label was the first of three siblings, so this changes the drawing order. The same call
    // further down finds it in front already and must not cause a drawing.
    shown.Object().BringToFront();
    EXPECT_TRUE(draws());
    shown.Object().BringToFront();
    shown.SetText("a");
    // Changes to a hidden object, even with a rebuild of its layout, leave the picture as it is.
    hidden.SetText("b");
    RebuildLayout(hidden.Object());
    EXPECT_FALSE(draws());

    shown.Object().SetActive(false);
    EXPECT_TRUE(draws());
    // Nothing in the scene changes here, but the window's content has to be drawn again, once.
    scene.platform.Post([](DeviceEvents& events) { events.exposed.Fire(); });
    EXPECT_TRUE(draws());
    EXPECT_FALSE(draws());
}

TEST_F(SceneTest, TheEndScreenQuitsAfterOneSecond) {
    root.Add<EndScreenController>();
    scene.RunFor(0.9);
    EXPECT_FALSE(scene.platform.quitRequested);
    scene.RunFor(0.2);
    EXPECT_TRUE(scene.platform.quitRequested);
}

}  // namespace
}  // namespace vintaro::test

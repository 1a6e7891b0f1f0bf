/*
 * Plays mouse, drag and wheel input through the scene driver and checks who receives it. Most
 * tests build buttons, lists or draggers that write to a shared trace, so that both the receivers
 * and their order can be compared; the scrolling tests read offsets instead. Objects need an image
 * to be hit, and a transparent one is enough, also to cover what lies behind it. Lists get a step
 * before the input so that their rows are laid out.
 */
#include "fixtures.h"

namespace vintaro::test {
namespace {

/// Takes drags and drops, or forwards the drags to a scroll view.
class Dragger final : public PointerHandler {
public:
    // The image gives the pointer something to hit.
    Dragger(SceneObject& object, Trace& trace) : PointerHandler(object), trace_(trace) { object.Ensure<Image>(); }

    bool OnBeginDrag(const PointerEvent& event) override {
        return forwardTo ? forwardTo->OnBeginDrag(event) : Note("begin");
    }
    void OnDrag(const PointerEvent& event) override {
        if (forwardTo) forwardTo->OnDrag(event);
    }
    void OnEndDrag(const PointerEvent& /*event*/) override { Note("end"); }
    bool OnDrop(const PointerEvent& /*event*/) override { return Note("drop"); }
    void OnEnter(const PointerEvent& /*event*/) override { Note("enter"); }
    void OnExit(const PointerEvent& /*event*/) override { Note("exit"); }

    // While this is null, the dragger takes each drag itself and notes its beginning.
    ScrollView* forwardTo = nullptr;

private:
    // Returns true so that OnBeginDrag and OnDrop can note an event and accept it in one
    // expression.
    bool Note(const std::string& what) {
        trace_.push_back(Object().Name() + " " + what);
        return true;
    }

    Trace& trace_;
};

class PointerTest : public ::testing::Test {
protected:
    // Declared before the scene and so destroyed after it, because buttons and draggers in the
    // scene keep references to it.
    Trace trace;
    SceneDriver scene;
    SceneObject& root = scene.Root();
};

TEST_F(PointerTest, AClickBubblesToTheFirstTakerAndNeedsBothEndsOnIt) {
    SceneObject& panel = AddAt(root, "Panel", {0, 0, 800, 800});
    MakeButton(panel, trace);
    Button& button = MakeButton(AddAt(panel, "Button", {100, 100, 200, 100}), trace);
    AddAt(button.Object(), "Icon", {0, 0, 50, 50}).Add<Image>(kTransparent);

    scene.TapAt({120, 120});
    // The press lands on the icon, which handles nothing, and the release on the bare button. Both
    // bubble up to the same button, so this is a click as well.
    scene.Drag({120, 120}, {280, 180});
    scene.TapAt({500, 500});
    EXPECT_THAT(std::exchange(trace, {}), ElementsAre("Button", "Button", "Panel"));

    // Both ends lie on the panel, but the press belonged to the button, so neither is clicked. A
    // disabled button still swallows its tap, and a cancelled press clicks nothing.
    scene.Drag({120, 120}, {500, 500});
    button.SetInteractable(false);
    scene.TapAt({120, 120});
    scene.Press({500, 500});
    scene.platform.input.Cancel(InputQueue::kMouseTouchId);
    scene.Step();
    EXPECT_THAT(trace, IsEmpty());
}

TEST_F(PointerTest, APressOnUiIsRememberedAfterTheUiHasGone) {
    SceneObject& dialog = AddAt(root, "Dialog", {0, 0, 100, 100});
    // The first tap hides the dialog on release. The answer must come from where the press began,
    // not from what is there afterwards; the second tap finds nothing and clears it.
    MakeButton(dialog, trace).clicked.Listen([&] { dialog.SetActive(false); });
    scene.TapAt({50, 50});
    EXPECT_TRUE(Scene::Get().PressBeganOnUi());
    scene.TapAt({50, 50});
    EXPECT_FALSE(Scene::Get().PressBeganOnUi());
}

TEST_F(PointerTest, TintsFollowTheStateAndAHiddenControlLosesTheSelection) {
    Button& button = MakeButton(AddAt(root, "Button", {100, 100, 100, 100}), trace);
    // The red channel numbers the states, so one value tells which tint is in use.
    button.SetTints({.normal = {0}, .highlighted = {1}, .pressed = {2}, .selected = {3}, .disabled = {4}});
    button.deselected.Listen([this] { trace.emplace_back("deselected"); });
    const auto tint = [&] { return button.Target()->StateTint().r; };

    scene.MoveTo({150, 150});
    EXPECT_EQ(tint(), 1);
    scene.Press({150, 150});
    EXPECT_EQ(tint(), 2);
    scene.Release();
    scene.MoveTo({500, 500});
    // The click selected the button, which shows once the pointer has left it.
    EXPECT_EQ(tint(), 3);

    scene.MoveTo({150, 150});
    button.Object().SetActive(false);
    EXPECT_THAT(trace, ElementsAre("Button", "deselected"));
    button.Select();
    EXPECT_EQ(Scene::Get().Selected(), nullptr);
    // The pointer moves off while the button is hidden. When shown again, the button must have
    // kept neither highlight nor selection.
    scene.MoveTo({500, 500});
    button.Object().SetActive(true);
    EXPECT_EQ(tint(), 0);
    button.SetInteractable(false);
    EXPECT_EQ(tint(), 4);
}

TEST_F(PointerTest, ADragEntersLeavesAndDrops) {
    AddAt(root, "A", {0, 0, 100, 100}).Add<Dragger>(trace);
    AddAt(root, "B", {500, 0, 100, 100}).Add<Dragger>(trace);
    scene.Step();
    scene.Press({50, 50});
    // Five units are too few to begin a drag; the next move is far enough.
    scene.MoveTo({55, 50});
    EXPECT_THAT(trace, ElementsAre("A enter"));
    scene.MoveTo({80, 50});
    scene.MoveTo({550, 50});
    scene.Release();
    // The drop reaches its target before the source hears of the end.
    EXPECT_THAT(trace, ElementsAre("A enter", "A begin", "A exit", "B enter", "B drop", "A end"));
}

TEST_F(PointerTest, ADragOnAButtonScrollsItsListAndCancelsTheClick) {
    ScrollView& list = MakeList(AddAt(root, "List", {0, 0, 500, 500}), 20, trace);
    scene.Step();
    scene.Drag({100, 150}, {100, 380});
    scene.RunFor(1);
    // Content follows the hand: moving up by 230 scrolls down by 230, and the button under the
    // press is not clicked.
    EXPECT_NEAR(list.Offset().y, 230, 0.1);
    EXPECT_THAT(trace, IsEmpty());

    scene.Drag({100, 100}, {100, 1900});
    EXPECT_EQ(list.VerticalPosition(), 0);
    // The list stands at its bottom end, so the driver first has to scroll the row into view. Row
    // 3 begins 300 below the top of the content, hence the offset.
    scene.Tap("Row 3");
    EXPECT_THAT(trace, ElementsAre("Row 3"));
    EXPECT_NEAR(list.Offset().y, 300, 0.1);

    scene.Find("Row 3").Add<Dragger>(trace).forwardTo = &list;
    scene.Drag({100, 450}, {100, 350});
    EXPECT_NEAR(list.Offset().y, 200, 0.1);
}

TEST_F(PointerTest, AFlickGlidesUntilTheNextPress) {
    ScrollView& list = MakeList(AddAt(root, "List", {0, 0, 500, 500}), 100, trace);
    scene.Step();
    scene.Press({100, 100});
    for (const float y : {150.0F, 200.0F, 250.0F}) scene.MoveTo({100, y});
    scene.Release();
    scene.RunFor(0.2);
    scene.Press({100, 100});
    // Read after the press, which has to stop the glide. The hand itself moved the list by 150, so
    // a value above 250 proves that it went on after the release.
    const float caughtAt = list.Offset().y;
    EXPECT_GT(caughtAt, 250);
    scene.RunFor(1);
    EXPECT_EQ(list.Offset().y, caughtAt);
}

TEST_F(PointerTest, TheWheelMovesTheNearestViewThatOverflowsAndActsOnce) {
    ScrollView& outer = MakeList(AddAt(root, "Outer", {0, 0, 500, 500}), 10, trace);
    SceneObject& box = outer.Content().AddChild("Box");
    // First among its siblings, the box lies at the top of the layout, on screen from y 100 to
    // 500.
    box.SendToBack();
    box.Add<LayoutSizes>().SetHeight(400);
    ScrollView& inner = MakeList(box, 6, trace);
    scene.Step();
    const auto turn = [&](Vec2 point) {
        scene.MoveTo(point);
        scene.platform.input.Wheel(-1);
        scene.Step();
        return Scene::Get().UnusedWheel();
    };

    // The inner content is 600 high in a box of 400, so the inner view uses up the whole turn and
    // the outer one stays.
    EXPECT_EQ(turn({100, 400}), 0);
    EXPECT_EQ(inner.Offset().y, 50);
    EXPECT_EQ(outer.Offset().y, 0);

    // Shrinking content is pulled back into view.
    for (const int index : {5, 4, 3}) inner.Content().ChildAt(index).Destroy();
    // Three rows are left, 300 in a box of 400. The inner view no longer overflows and passes the
    // turn on to the outer one.
    EXPECT_EQ(turn({100, 400}), 0);
    EXPECT_THAT(inner.Content(), LiesAt(0, 250, 500, 300));
    EXPECT_EQ(outer.Offset().y, 50);

    EXPECT_EQ(turn({900, 900}), -1);
    outer.SetAxes(ScrollAxes::None);
    EXPECT_EQ(turn({100, 400}), -1);
}

TEST_F(PointerTest, TheScrollbarAndAHorizontalViewFollowTheHand) {
    ScrollView& list = MakeList(AddAt(root, "List", {0, 0, 500, 500}), 20, trace).AddScrollbar(12, kBlack, kWhite);
    auto& band = AddAt(root, "Band", {0, 600, 500, 50}).Add<ScrollView>(ScrollAxes::Horizontal);
    band.Content().Rect().SetWidth(800);
    scene.Step();

    // The handle is 500 * 500 / 2000 = 125 high, which leaves 375 of travel. Half of that is half
    // of the list.
    scene.Drag({494, 490}, {494, 490 - 375 / 2.0F});
    EXPECT_NEAR(list.VerticalPosition(), 0.5, 0.001);
    EXPECT_THAT(scene.Find("Handle"), LiesAt(488, 187.5, 12, 125));
    // The hand also moves up and out of the band, but a horizontal view follows just the 100 to
    // the left.
    scene.Drag({400, 620}, {300, 700});
    EXPECT_THAT(band.Content(), LiesAt(-100, 600, 800, 50));
}

TEST_F(PointerTest, TheDriverRefusesWhatAPlayerCannotReach) {
    MakeButton(AddAt(root, "Covered", {0, 0, 100, 100}), trace);
    AddAt(root, "Cover", {0, 0, 200, 200}).Add<Image>(kTransparent);
    MakeButton(AddAt(root, "Outside", {-200, 0, 100, 100}), trace);
    MakeButton(root.AddChild("Hidden", Active::No), trace);
    // The last name is a path that does not exist, as the two objects are siblings.
    for (const char* name : {"Covered", "Outside", "Hidden", "Missing", "Cover/Covered"}) {
        EXPECT_THROW(scene.Tap(name), DriverError) << name;
    }
}

}  // namespace
}  // namespace vintaro::test

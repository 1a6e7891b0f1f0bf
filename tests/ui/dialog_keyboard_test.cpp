/*
 * Drives dialogs through a simulated scene with keys, taps and the wheel, and checks where the
 * focus goes, what scrolls and which actions run. Controls are registered with the scope of their
 * overlay frame as they are created, and the frame must be shown before keys reach them. Every
 * action adds its name to one shared list, so the order of entries tells which control or dialog
 * took a key. Layout and focus follow with the frames of the scene, which is why the tests step it
 * after a change.
 */
#include <gmock/gmock.h>

#include "scene/image.h"
#include "scene/layout.h"
#include "scene/text_input.h"
#include "support/scene_driver.h"
#include "ui/input/tarvo_dialog_input_hub.h"
#include "ui/overlays/confirm_dialog.h"
#include "ui/tarvo_dialog_scaffold.h"
#include "ui/theme/tarvo_ui_theme.h"

namespace vintaro::test {
namespace {

using namespace TarvoDialogScaffold;
using testing::ElementsAre;
using testing::IsEmpty;

class DialogKeyboard : public testing::Test {
protected:
    // The action holds a pointer to the fixture and its own copy of the text, so it can run at any
    // time while the test lasts.
    std::function<void()> Note(std::string what) {
        return [this, what] { happened.push_back(what); };
    }
    // The name serves as object name, label and note alike, so a test can find the button, its
    // focus and its press by the same word.
    Button& AddButton(const std::string& name) {
        return CreateActionButton(area.Content, name, name, Note(name), frame.Metrics(), &frame.Scope());
    }
    void AddButtons(int count) {
        for (int i = 0; i < count; ++i) AddButton("B" + std::to_string(i));
    }
    // Two frames pass before the test goes on, so that it looks at a dialog already laid out and
    // focused.
    void Show() {
        frame.Show();
        scene.Step(2);
    }
    // Gives an empty string when nothing is selected, which tests compare with directly.
    static std::string Focused() {
        const Control* selected = Scene::Get().Selected();
        return selected != nullptr ? selected->Object().Name() : "";
    }
    std::string Tab(Shift shift = Shift::No) {
        scene.PressKey(Key::Tab, shift);
        return Focused();
    }

    // The order matters: the frame is built under the root of the scene, and the scroll area
    // inside the panel of the frame.
    SceneDriver scene;
    std::vector<std::string> happened;
    OverlayFrame& frame = OverlayFrame::Create(scene.Root(), "Dialog", {.onCancel = Note("cancel")});
    ScrollAreaResult area =
        CreateScrollArea(frame.Panel(), frame.Metrics(), "Scroll", ScrollPadding::Panel, &frame.Scope());
};

// Of the five buttons only First and Last can be used, so Tab goes back and forth between them in
// either direction. The focus starts on Last because the scope was told so, against the order of
// creation.
TEST_F(DialogKeyboard, TabWrapsAndSkipsWhatCannotBeUsed) {
    AddButton("First");
    AddButton("Disabled").SetInteractable(false);
    AddButton("Hidden").Object().SetActive(false);
    AddButton("Destroyed").Object().Destroy();
    frame.Scope().SetFirstFocus(AddButton("Last"));
    Show();

    EXPECT_EQ(Focused(), "Last");
    EXPECT_EQ(Tab(), "First");
    EXPECT_EQ(Tab(), "Last");
    EXPECT_EQ(Tab(Shift::Yes), "First");
    EXPECT_EQ(Tab(Shift::Yes), "Last");

    // The ring leaves the control that lost the focus, and stands out by 3 on each side of the one
    // that has it.
    EXPECT_FALSE(scene.IsShown("First/FocusRing"));
    EXPECT_FLOAT_EQ(scene.Find("Last/FocusRing").Rect().Width(), scene.Find("Last").Rect().Width() + 6);
}

// A light row around the control would swallow the yellow ring but for the dark line that frames it.
TEST_F(DialogKeyboard, TheFocusRingStandsOutOnALightRow) {
    // The row is higher than the button and wider than its fixed width, so its light background
    // surrounds the ring.
    SceneObject& row = area.Content.AddChild("Row");
    KeepOwnSizes(row);
    SetLayoutHeight(row, 2 * frame.Metrics().ButtonHeight);
    row.Add<Image>(TarvoUiTheme::ButtonBackground);
    row.Add<HorizontalLayout>(LayoutOptions{.padding = Insets::All(frame.Metrics().Spacing), .align = Align::Center});
    CreateActionButton(row, "Inner", "Inner", Note("Inner"), frame.Metrics(), &frame.Scope())
        .Object()
        .Ensure<LayoutSizes>()
        .SetFixedWidth(frame.Metrics().ButtonHeight * 3);
    Show();
    ASSERT_EQ(Focused(), "Inner");

    // Below the control: the ring, then what lies beyond it.
    const Rect control = scene.Find("Inner").Rect().ScreenBounds();
    const Rect ring = scene.Find("Inner/FocusRing").Rect().ScreenBounds();
    // How far the ring stands out on one side, as the difference in width is shared by left and
    // right.
    const float width = (ring.width - control.width) / 2;
    // y grows upwards, so a point below the control is its bottom less the distance.
    const auto below = [&](float distance) { return scene.PixelAt({control.Center().x, control.Bottom() - distance}); };
    // Red tells the yellow from the green, green the dark line from either.
    EXPECT_GT(static_cast<int>(below(width / 2).r), 240);
    // Half a width is the middle of the ring; one and a half lies half a width beyond its outer
    // edge, in the dark line. With a ring 3 wide these are 1.5 and 4.5 below the control.
    EXPECT_LT(static_cast<int>(below(width * 3 / 2).g), 100);
}

// Shift+Tab from the first button wraps to the last, far down the list, and Tab wraps back. As y
// grows upwards, B29 must have its lower edge above 0, and B0 its upper edge below 1920.
TEST_F(DialogKeyboard, TabScrollsTheFocusIntoView) {
    AddButtons(30);
    Show();
    EXPECT_EQ(Tab(Shift::Yes), "B29");
    EXPECT_GT(scene.Find("B29").Rect().ScreenBounds().Bottom(), 0);
    EXPECT_EQ(Tab(), "B0");
    EXPECT_LT(scene.Find("B0").Rect().ScreenBounds().Top(), 1920);
}

TEST_F(DialogKeyboard, OnlyTheTopDialogGetsKeysAndTheFocusComesBack) {
    ConfirmDialog& confirm = ConfirmDialog::Create(frame.Panel());
    AddButton("Other");
    // A press does two things: the button's own note and the question. The note appears even when
    // the question is then declined.
    AddButton("Delete").clicked.Listen([&] { confirm.Ask("Sure?", Note("yes"), Note("no")); });
    Show();

    scene.Tap("Delete");
    scene.Step();
    // The question starts on No, so a hasty Return would decline, and nothing of the dialog
    // beneath can be reached.
    EXPECT_EQ(Focused(), "No");
    EXPECT_FALSE(scene.CanReach("Other"));
    // Escape answers the question with no and goes no further: the dialog below is not cancelled,
    // and its button has the focus again.
    scene.PressKey(Key::Escape);
    EXPECT_EQ(Focused(), "Delete");

    // The Return that opens the question does not answer it.
    scene.PressKey(Key::Return);
    EXPECT_EQ(Tab(), "Yes");
    scene.PressKey(Key::Return);
    // With the question closed, the same key now reaches the dialog below and cancels it.
    scene.PressKey(Key::Escape);
    EXPECT_THAT(happened, ElementsAre("Delete", "no", "Delete", "yes", "cancel"));
}

TEST_F(DialogKeyboard, AHiddenOrDestroyedDialogGivesUpTheKeyboard) {
    SceneObject& screen = scene.Root().AddChild("Screen");
    // Puts the dialog under a parent of its own, so that it can be hidden and destroyed from above
    // without being told itself.
    frame.Object().SetParent(screen);
    AddButton("Ok");
    Show();
    EXPECT_TRUE(TarvoDialogInputHub::HasActiveScope());

    screen.SetActive(false);
    EXPECT_FALSE(TarvoDialogInputHub::HasActiveScope());
    // Activating a scope that is hidden does not give it the keyboard, and the Escape after it
    // leaves no "cancel" in the list.
    frame.Scope().Activate();
    scene.PressKey(Key::Escape);
    EXPECT_FALSE(TarvoDialogInputHub::HasActiveScope());

    // Once its parent is visible again, the dialog has the keyboard back without another Show, and
    // Return presses Ok.
    screen.SetActive(true);
    scene.PressKey(Key::Return);
    screen.Destroy();
    EXPECT_FALSE(TarvoDialogInputHub::HasActiveScope());
    EXPECT_THAT(happened, ElementsAre("Ok"));
}

TEST_F(DialogKeyboard, ArrowsWithNoControlThatWayAndTheWheelScrollOnceUnlessTheHandlerTakesThem) {
    // The list stays empty and the lines are mere labels, so the arrows find no control to go to
    // and scroll instead.
    const auto shortList = CreateInsetScrollList(area.Content, "TreeList", frame.Metrics(), &frame.Scope());
    for (int i = 0; i < 30; ++i) CreateBodyLabel(area.Content, "Line", "A line to read", frame.Metrics());
    scene.Resize(kLandscape);
    Show();
    const auto offset = [&] { return area.ScrollView.Offset().y; };

    // The list under the pointer has nothing to scroll, so the page does.
    scene.MoveTo(shortList.Root.Rect().ScreenBounds().Center());
    // An arrow scrolls by 50 and so does each notch of the wheel, downwards for negative ones: 50,
    // then 150 after two notches down, then 100 after one up.
    scene.PressKey(Key::Down);
    EXPECT_NEAR(offset(), 50, 0.01);
    scene.WheelAt({960, 100}, -2);
    EXPECT_NEAR(offset(), 150, 0.01);
    scene.WheelAt({10, 100}, 1);
    EXPECT_NEAR(offset(), 100, 0.01) << "beside the column";

    // The handler takes Down, which therefore scrolls nothing. It lets Right and Up through: Right
    // has nowhere to go, and Up scrolls from 100 back to 50.
    frame.Scope().SetDirectionalKeyHandler([](Key key) { return key == Key::Down; });
    scene.PressKey(Key::Down);
    scene.PressKey(Key::Right);
    scene.PressKey(Key::Up);
    EXPECT_NEAR(offset(), 50, 0.01);
}

TEST_F(DialogKeyboard, EveryKindOfControlWorksWithoutAMouse) {
    const DialogLayoutMetrics& metrics = frame.Metrics();
    Dropdown& dropdown = CreateDropdown(area.Content, "Choice", metrics, {}, &frame.Scope());
    SetDropdownOptions(dropdown, {"a", "b", "c"});
    const auto volume = CreatePercentSlider(area.Content, "Volume", metrics, {}, &frame.Scope());
    const auto check = CreateCheckboxRow(area.Content, "Check", "Check", metrics, &frame.Scope());
    const auto number = CreateIntegerField(area.Content, "Number", metrics, {}, &frame.Scope());
    Show();

    // Opens the list, moves to b and picks it; then opens it again, moves on to c and leaves with
    // Escape. That closes the list without picking, so the value stays at 1, the index of b.
    for (const Key key : {Key::Return, Key::Down, Key::Return, Key::Return, Key::Down, Key::Escape})
        scene.PressKey(key);
    EXPECT_EQ(dropdown.Value(), 1);
    EXPECT_FALSE(dropdown.IsOpen());

    // Tab leads on to the slider, which Right raises, then to the check box, which Return turns
    // on, and last to the number field.
    for (const Key key : {Key::Tab, Key::Right, Key::Tab, Key::Return, Key::Tab}) scene.PressKey(key);
    EXPECT_GT(volume.slider.Value(), 0);
    EXPECT_TRUE(check.Toggle.IsOn());

    // The field takes typing as soon as Tab has reached it, and drops the x, which has no place in
    // a whole number. Return ends the editing and, pressed again, resumes it.
    scene.Type("-4x2");
    scene.PressKey(Key::Return);
    EXPECT_EQ(number.input.Text(), "-42");
    EXPECT_FALSE(number.input.IsEditing());
    scene.PressKey(Key::Return);
    EXPECT_TRUE(number.input.IsEditing());
    // The Escape that closed the dropdown did not cancel the dialog as well.
    EXPECT_THAT(happened, IsEmpty());
}

/// A page as the game's dialogs are: a list that scrolls, and a foot of buttons made before it but shown below it.
class DialogKeyboardPage : public DialogKeyboard {
protected:
    // The foot's button is registered before any that a test adds to the list, so the order of
    // registration differs from the order on screen. The flexible height gives the list the room
    // that the foot leaves.
    DialogKeyboardPage() {
        list.ScrollRoot.Ensure<LayoutSizes>().SetFlexibleHeight(1);
        SceneObject& foot = CreateButtonRow(page.Panel(), "Footer", page.Metrics());
        CreateActionButton(foot, "Foot", "Foot", Note("Foot"), page.Metrics(), &page.Scope());
    }
    // This and Show hide the functions of the same name in the base, which work on its own frame.
    // That frame exists here too but is not shown.
    Button& AddButton(SceneObject& parent, const std::string& name) {
        return CreateActionButton(parent, name, name, Note(name), page.Metrics(), &page.Scope());
    }
    void Show() {
        page.Show();
        scene.Step(2);
    }

    OverlayFrame& page = OverlayFrame::Create(scene.Root(), "Page", {.kind = OverlayKind::StackedPage});
    ScrollAreaResult list = CreateScrollArea(page.Panel(), page.Metrics(), "List", ScrollPadding::Bare, &page.Scope());
};

// Top gets the first focus although Foot was registered before it, so the place on screen decides.
TEST_F(DialogKeyboardPage, ArrowsGoToTheNearestControlThatWayAndTheFirstFocusToTheTopOne) {
    AddButton(list.Content, "Top");
    SceneObject& row = CreateButtonRow(list.Content, "Row", page.Metrics());
    for (const char* name : {"Left", "Right"}) AddButton(row, name);
    AddButton(list.Content, "Bottom");
    Show();
    EXPECT_EQ(Focused(), "Top");

    // Each step starts from where the one before it ended. A key with no control in its direction
    // leaves the focus alone, as Left does on Top, Right on Right and Down on Foot.
    const std::pair<Key, const char*> kSteps[] = {
        {Key::Left, "Top"},  {Key::Down, "Left"},   {Key::Right, "Right"}, {Key::Right, "Right"}, {Key::Up, "Top"},
        {Key::Down, "Left"}, {Key::Down, "Bottom"}, {Key::Down, "Foot"},   {Key::Down, "Foot"},   {Key::Up, "Bottom"},
    };
    for (int step = 0; const auto& [key, expected] : kSteps) {
        scene.PressKey(key);
        EXPECT_EQ(Focused(), expected) << "step " << step;
        ++step;
    }
    // Moving the focus must not press anything on its way.
    EXPECT_THAT(happened, IsEmpty());
}

TEST_F(DialogKeyboardPage, AnArrowScrollsTheListToTheNextControlAndLeavesItOnlyAtItsEnd) {
    for (int i = 0; i < 5; ++i) {
        // Text between controls is scrolled through, not jumped over.
        if (i > 0)
            CreateBodyLabel(list.Content, "Gap", "", page.Metrics()).Object().Ensure<LayoutSizes>().SetHeight(900);
        AddButton(list.Content, "B" + std::to_string(i));
    }
    scene.Resize(kLandscape);
    Show();
    const Rect viewport = list.ScrollView.Viewport().Rect().ScreenBounds();
    // Presses one key until the wanted control has the focus and gives the controls passed, the
    // first included. Many presses only scroll through a gap and are not recorded. The bound of
    // 200 ends the walk if the control is never reached, and the comparison then fails.
    const auto walk = [&](Key key, std::string_view until) {
        std::vector<std::string> visited{Focused()};
        for (int press = 0; press < 200 && visited.back() != until; ++press) {
            scene.PressKey(key);
            if (Focused() == visited.back()) continue;
            visited.push_back(Focused());
            // A control must already be visible in the list at the moment it gets the focus. The
            // foot is exempt, as it stands outside the list.
            if (Focused() != "Foot") EXPECT_TRUE(scene.Find(Focused()).Rect().ScreenBounds().Intersection(viewport));
        }
        return visited;
    };

    EXPECT_THAT(walk(Key::Down, "Foot"), ElementsAre("B0", "B1", "B2", "B3", "B4", "Foot"));
    EXPECT_THAT(walk(Key::Up, "B0"), ElementsAre("Foot", "B4", "B3", "B2", "B1", "B0"));
}

TEST_F(DialogKeyboard, SpacePressesTheFocusedControlButNotAField) {
    const auto check = CreateCheckboxRow(area.Content, "Check", "Check", frame.Metrics(), &frame.Scope());
    AddButton("Button");
    TextInput& field = CreateTextFieldRow(area.Content, "Field", frame.Metrics(), &frame.Scope());
    Show();

    // The check box is at the top and has the first focus, so Space turns it on at once.
    scene.PressKey(Key::Space);
    EXPECT_TRUE(check.Toggle.IsOn());
    scene.PressKey(Key::Tab);
    scene.PressKey(Key::Space);
    scene.PressKey(Key::Tab);
    // On a field, Space starts the editing but is not typed into it, so the text stays empty.
    scene.PressKey(Key::Space);
    EXPECT_TRUE(field.IsEditing());
    EXPECT_EQ(field.Text(), "");
    EXPECT_THAT(happened, ElementsAre("Button"));
}

TEST_F(DialogKeyboard, AControlMadeInPlaceOfTheFocusedOneTakesTheFocusOver) {
    // Rebuilds the content as a dialog does when its data change. The old registrations are
    // cleared along with the objects, so that the new controls start the order afresh.
    const auto build = [&](std::initializer_list<const char*> names) {
        area.Content.DestroyChildren();
        frame.Scope().ClearRegistrations();
        for (const char* name : names) AddButton(name);
        scene.Step(2);
    };
    build({"One", "Two", "Three"});
    Show();
    scene.PressKey(Key::Down);
    ASSERT_EQ(Focused(), "Two");

    // Two has moved from second to third place, so it is found again by its name and not by its
    // position.
    build({"Zero", "One", "Two", "Three"});
    EXPECT_EQ(Focused(), "Two");
    EXPECT_TRUE(scene.IsShown("Two/FocusRing"));
    // Without a twin, the control that stands at its place in the order.
    build({"Zero", "One", "Other", "Three"});
    EXPECT_EQ(Focused(), "Other");
    // Two stood third, as Other does now. Return shows that the focus is real and presses the new
    // button.
    scene.PressKey(Key::Return);
    EXPECT_THAT(happened, ElementsAre("Other"));

    // Of rows made alike, as a list's are, the one at the focused one's place.
    const auto buildRows = [&] {
        // All three rows share the object name and differ only in their labels, so the name cannot
        // tell which of them had the focus.
        area.Content.DestroyChildren();
        frame.Scope().ClearRegistrations();
        for (const char* label : {"First", "Second", "Third"}) {
            CreateActionButton(area.Content, "Row", label, Note(label), frame.Metrics(), &frame.Scope());
        }
        scene.Step(2);
    };
    // The focus goes from Other, in third place, to Third, and Up moves it to Second. After the
    // next rebuild the second row has it again, which the note of its label proves.
    buildRows();
    scene.PressKey(Key::Up);
    buildRows();
    scene.PressKey(Key::Return);
    EXPECT_THAT(happened, ElementsAre("Other", "Second"));
}

// As a button is while the request that it made runs.
TEST_F(DialogKeyboard, AControlUnusableForAWhileTakesTheFocusBack) {
    Button& busy = AddButton("Busy");
    AddButton("Other");
    Show();
    ASSERT_EQ(Focused(), "Busy");

    // The focus is given up, not passed on to Other, so that it can return once the button is
    // usable again.
    busy.SetInteractable(false);
    scene.Step();
    EXPECT_EQ(Focused(), "");
    busy.SetInteractable(true);
    scene.Step();
    EXPECT_EQ(Focused(), "Busy");
    EXPECT_TRUE(scene.IsShown("Busy/FocusRing"));

    // Within one frame, and not once the player has moved on.
    busy.SetInteractable(false);
    busy.SetInteractable(true);
    scene.Step();
    EXPECT_EQ(Focused(), "Busy");
    busy.SetInteractable(false);
    scene.Step();
    // Tab moves the focus to Other while Busy is out of use. That is the player's choice, so Busy
    // does not take the focus back.
    scene.PressKey(Key::Tab);
    busy.SetInteractable(true);
    scene.Step();
    EXPECT_EQ(Focused(), "Other");
}

TEST_F(DialogKeyboard, ClearingTheRegistrationsKeepsTheCancelAction) {
    AddButton("Old");
    // Old is still in the scene but no longer in the order, so Tab from New wraps to New itself.
    // The cancel action was given when the frame was created and outlasts the clearing.
    frame.Scope().ClearRegistrations();
    AddButton("New");
    Show();
    EXPECT_EQ(Tab(), "New");
    scene.PressKey(Key::Escape);
    EXPECT_THAT(happened, ElementsAre("cancel"));
}

}  // namespace
}  // namespace vintaro::test

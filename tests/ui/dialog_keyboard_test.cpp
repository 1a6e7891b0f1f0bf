#include <gmock/gmock.h>

#include "support/scene_driver.h"
#include "ui/input/tarvo_dialog_input_hub.h"
#include "ui/overlays/confirm_dialog.h"
#include "ui/tarvo_dialog_scaffold.h"

namespace vintaro::test {
namespace {

using namespace TarvoDialogScaffold;
using testing::ElementsAre;
using testing::IsEmpty;

class DialogKeyboard : public testing::Test {
protected:
    std::function<void()> Note(std::string what) {
        return [this, what] { happened.push_back(what); };
    }
    Button& AddButton(const std::string& name) {
        return CreateActionButton(area.Content, name, name, Note(name), frame.Metrics(), &frame.Scope());
    }
    void AddButtons(int count) {
        for (int i = 0; i < count; ++i) AddButton("B" + std::to_string(i));
    }
    void Show() {
        frame.Show();
        scene.Step(2);
    }
    static std::string Focused() {
        const Control* selected = Scene::Get().Selected();
        return selected != nullptr ? selected->Object().Name() : "";
    }
    std::string Tab(Shift shift = Shift::No) {
        scene.PressKey(Key::Tab, shift);
        return Focused();
    }

    SceneDriver scene;
    std::vector<std::string> happened;
    OverlayFrame& frame = OverlayFrame::Create(scene.Root(), "Dialog", {.onCancel = Note("cancel")});
    ScrollAreaResult area =
        CreateScrollArea(frame.Panel(), frame.Metrics(), "Scroll", ScrollPadding::Panel, &frame.Scope());
};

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

    EXPECT_FALSE(scene.IsShown("First/FocusRing"));
    EXPECT_FLOAT_EQ(scene.Find("Last/FocusRing").Rect().Width(), scene.Find("Last").Rect().Width() + 6);
}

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
    AddButton("Delete").clicked.Listen([&] { confirm.Ask("Sure?", Note("yes"), Note("no")); });
    Show();

    scene.Tap("Delete");
    scene.Step();
    EXPECT_EQ(Focused(), "No");
    EXPECT_FALSE(scene.CanReach("Other"));
    scene.PressKey(Key::Escape);
    EXPECT_EQ(Focused(), "Delete");

    // The Return that opens the question does not answer it.
    scene.PressKey(Key::Return);
    EXPECT_EQ(Tab(), "Yes");
    scene.PressKey(Key::Return);
    scene.PressKey(Key::Escape);
    EXPECT_THAT(happened, ElementsAre("Delete", "no", "Delete", "yes", "cancel"));
}

TEST_F(DialogKeyboard, AHiddenOrDestroyedDialogGivesUpTheKeyboard) {
    SceneObject& screen = scene.Root().AddChild("Screen");
    frame.Object().SetParent(screen);
    AddButton("Ok");
    Show();
    EXPECT_TRUE(TarvoDialogInputHub::HasActiveScope());

    screen.SetActive(false);
    EXPECT_FALSE(TarvoDialogInputHub::HasActiveScope());
    frame.Scope().Activate();
    scene.PressKey(Key::Escape);
    EXPECT_FALSE(TarvoDialogInputHub::HasActiveScope());

    screen.SetActive(true);
    scene.PressKey(Key::Return);
    screen.Destroy();
    EXPECT_FALSE(TarvoDialogInputHub::HasActiveScope());
    EXPECT_THAT(happened, ElementsAre("Ok"));
}

TEST_F(DialogKeyboard, ArrowsAndWheelScrollOnceUnlessTheHandlerTakesThem) {
    const auto shortList = CreateInsetScrollList(area.Content, "TreeList", frame.Metrics(), &frame.Scope());
    AddButtons(30);
    scene.Resize(kLandscape);
    Show();
    const auto offset = [&] { return area.ScrollView.Offset().y; };

    // The list under the pointer has nothing to scroll, so the page does.
    scene.MoveTo(shortList.Root.Rect().ScreenBounds().Center());
    scene.PressKey(Key::Down);
    EXPECT_NEAR(offset(), 50, 0.01);
    scene.WheelAt({960, 100}, -2);
    EXPECT_NEAR(offset(), 150, 0.01);
    scene.WheelAt({10, 100}, 1);
    EXPECT_NEAR(offset(), 100, 0.01) << "beside the column";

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

    for (const Key key : {Key::Return, Key::Down, Key::Return, Key::Return, Key::Down, Key::Escape})
        scene.PressKey(key);
    EXPECT_EQ(dropdown.Value(), 1);
    EXPECT_FALSE(dropdown.IsOpen());

    for (const Key key : {Key::Tab, Key::Right, Key::Tab, Key::Return, Key::Tab}) scene.PressKey(key);
    EXPECT_GT(volume.slider.Value(), 0);
    EXPECT_TRUE(check.Toggle.IsOn());

    scene.Type("-4x2");
    scene.PressKey(Key::Return);
    EXPECT_EQ(number.input.Text(), "-42");
    EXPECT_FALSE(number.input.IsEditing());
    scene.PressKey(Key::Return);
    EXPECT_TRUE(number.input.IsEditing());
    EXPECT_THAT(happened, IsEmpty());
}

TEST_F(DialogKeyboard, ClearingTheRegistrationsKeepsTheCancelAction) {
    AddButton("Old");
    frame.Scope().ClearRegistrations();
    AddButton("New");
    Show();
    EXPECT_EQ(Tab(), "New");
    scene.PressKey(Key::Escape);
    EXPECT_THAT(happened, ElementsAre("cancel"));
}

}  // namespace
}  // namespace vintaro::test

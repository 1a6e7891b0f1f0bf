/*
 * Drives toggles, sliders, dropdowns and text inputs with simulated pointer, key and clipboard
 * input. Controls are built under the fixture's root, and their listeners write what they report
 * into one shared trace. Where a test compares the trace, it does so as a whole, so an extra,
 * missing or misplaced event fails it just as a wrong value does. Queued key strokes take effect
 * when the scene steps.
 */
#include "fixtures.h"
#include "scene/dropdown.h"
#include "scene/label.h"
#include "scene/slider.h"
#include "scene/text_input.h"
#include "scene/toggle.h"

namespace vintaro::test {
namespace {

class ControlsTest : public ::testing::Test {
protected:
    /// Presses a key; false when it was left to the dialog.
    bool Takes(Key key) {
        scene.platform.input.Stroke({.key = key});
        scene.Step();
        return !Scene::Get().UnusedKey();
    }

    // Starts on option 1, so count must be at least 2. The listener is attached before the options
    // are set, so a report made while filling the list would show up in the trace.
    Dropdown& MakeDropdown(SceneObject& object, int count) {
        std::vector<std::string> options;
        for (int i = 0; i < count; ++i) options.push_back("Option " + std::to_string(i));
        auto& dropdown = object.Add<Dropdown>();
        dropdown.changed.Listen([this](int value) { trace.push_back(std::to_string(value)); });
        dropdown.SetOptions(std::move(options), 1);
        return dropdown;
    }

    TextInput& MakeInput(InputKind kind = InputKind::Text) {
        auto& input = AddAt(root, "Input", {100, 1000, 400, 80}).Add<TextInput>(kind);
        input.editEnded.Listen([this](const std::string& text) { trace.push_back("ended " + text); });
        return input;
    }

    // Declared before the scene so that it outlives it: members are destroyed in reverse order,
    // and listeners in the scene write here. The root comes last because it is bound to an object
    // of the scene.
    Trace trace;
    SceneDriver scene;
    SceneObject& root = scene.Root();
};

TEST_F(ControlsTest, AGroupKeepsExactlyOneToggleOn) {
    auto& group = root.Add<ExclusiveGroup>();
    const auto add = [&](const std::string& name, float x, ExclusiveGroup* in) -> Toggle& {
        SceneObject& object = AddAt(root, name, {x, 0, 100, 100});
        object.Add<Image>();
        auto& toggle = object.Add<Toggle>(in);
        toggle.SetMark(object.AddChild("Dot").Add<Image>());
        toggle.changed.Listen([this, name](bool on) { trace.push_back(name + (on ? " on" : " off")); });
        return toggle;
    };
    Toggle& a = add("A", 0, &group);
    add("B", 200, &group);
    add("Alone", 400, nullptr);

    // The second tap on B changes nothing, as a group keeps its current toggle on, while Alone
    // goes off again.
    for (const char* name : {"A", "B", "B", "Alone", "Alone"}) scene.Tap(name);
    a.SetOn(true, Notify::No);
    EXPECT_THAT(trace, ElementsAre("A on", "A off", "B on", "Alone on", "Alone off"));
    EXPECT_EQ(group.Current(), &a);
    EXPECT_TRUE(scene.Get<Image>("A/Dot").IsEnabled());
    EXPECT_FALSE(scene.Get<Image>("B/Dot").IsEnabled());
}

TEST_F(ControlsTest, ASliderFollowsThePointerAndTakesLeftAndRight) {
    auto& slider = AddAt(root, "Slider", {92, 0, 516, 60}).Add<Slider>(0, 100, 1);
    slider.changed.Listen([this](float value) { trace.push_back(std::to_string(static_cast<int>(value))); });
    EXPECT_FALSE(Takes(Key::Left));

    scene.Press({351, 30});
    scene.MoveTo({356, 30});
    // The handle is 20 wide and has 516 - 20 = 496 to travel, so at 51 its left edge is at 92 +
    // 0.51 * 496, about 345.
    EXPECT_THAT(slider.Handle().Object(), LiesAt(345, 0, 20, 60));
    scene.MoveTo({900, 500});
    scene.Release();
    // At 100 the Right key is still taken, though the value cannot rise and nothing is traced;
    // Left then gives 99.
    EXPECT_TRUE(Takes(Key::Right));
    EXPECT_TRUE(Takes(Key::Left));
    EXPECT_FALSE(Takes(Key::Up));

    slider.SetValue(10, Notify::No);
    slider.SetInteractable(false);
    scene.Drag({300, 30}, {400, 30});
    EXPECT_THAT(trace, ElementsAre("50", "51", "100", "99"));
    EXPECT_EQ(slider.Value(), 10);
}

TEST_F(ControlsTest, ADropdownListEscapesItsClipAndSwallowsWhatClosesIt) {
    ScrollView& form = MakeList(AddAt(root, "Form", {0, 1000, 500, 150}), 5, trace);
    Dropdown& dropdown = MakeDropdown(AddAt(scene.Find("Row 0"), "Dropdown", {0, 0, 400, 100}), 4);
    // Traces a tap that leaks through: it fills the area above the form, where the tap at {900,
    // 100} that closes the list lands.
    MakeButton(AddAt(root, "Behind", {0, 0, 1080, 990}), trace);

    scene.Choose(dropdown, 3);
    scene.Choose(dropdown, 3);
    EXPECT_EQ(scene.TextOf(dropdown), "Option 3");
    EXPECT_FALSE(dropdown.IsOpen());

    scene.Tap(dropdown);
    scene.WheelAt({450, 1100}, -1);
    EXPECT_EQ(form.Offset().y, 0);
    scene.TapAt({900, 100});
    EXPECT_FALSE(dropdown.IsOpen());
    scene.Tap(dropdown);
    scene.Tap(dropdown);
    EXPECT_FALSE(dropdown.IsOpen());

    scene.Tap(dropdown);
    form.Object().SetActive(false);
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_THAT(trace, ElementsAre("3"));
}

TEST_F(ControlsTest, ALongListStaysOnTheScreenAndShowsTheCurrentOption) {
    for (const Vec2 corner : {Vec2{0, 0}, Vec2{1000, 1860}, Vec2{0, 900}}) {
        Dropdown& dropdown = MakeDropdown(AddAt(root, "Dropdown", {corner.x, corner.y, 80, 60}), 60);
        dropdown.SetValue(45);
        scene.Tap(dropdown);

        const Rect panel = scene.Find("Panel").Rect().ScreenBounds();
        // A panel equal to its own intersection with the screen lies wholly inside it, even for
        // the control that ends exactly at the corner {1080, 1920}.
        EXPECT_EQ(panel.Intersection({0, 0, 1080, 1920}), panel);
        EXPECT_FALSE(panel.Intersection(dropdown.Object().Rect().ScreenBounds()));
        EXPECT_TRUE(panel.Contains(scene.Find("Item 45/Mark").Rect().ScreenBounds().Center()));
        EXPECT_TRUE(scene.Get<Label>("Item 45").Fits());
        scene.Choose(dropdown, 0);
        EXPECT_EQ(dropdown.Value(), 0);
        dropdown.Object().Destroy();
    }
}

TEST_F(ControlsTest, OnlyAnOpenDropdownTakesArrowsReturnAndEscape) {
    Dropdown& dropdown = MakeDropdown(AddAt(root, "Dropdown", {100, 1000, 400, 80}), 3);
    dropdown.Select();
    for (const Key key : {Key::Down, Key::Return, Key::Escape}) EXPECT_FALSE(Takes(key));

    dropdown.Submit();
    for (const Key key : {Key::Up, Key::Escape}) EXPECT_TRUE(Takes(key));
    EXPECT_FALSE(dropdown.IsOpen());

    dropdown.Submit();
    // Escape gave up the move to 0, so the value is still 1. Down stops at the last option, 2; a
    // list that wrapped would go 2, 0, 1 and report nothing.
    for (const Key key : {Key::Down, Key::Down, Key::Down, Key::Return}) EXPECT_TRUE(Takes(key));
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_THAT(trace, ElementsAre("2"));
}

TEST_F(ControlsTest, AnInputEditsWithCaretSelectionAndClipboard) {
    TextInput& input = MakeInput();
    scene.Enter(input, "Привет мир");
    scene.PressKey(Key::Home);
    scene.PressKey(Key::Delete);
    scene.PressKey(Key::End);
    for (int i = 0; i < 3; ++i) scene.PressKey(Key::Left, Shift::Yes);
    scene.PressKey(Key::Cut);
    scene.PressKey(Key::Backspace);
    EXPECT_EQ(input.Text(), "ривет");

    scene.RunFor(1);
    // Just past the width of "ри" the caret falls behind those two letters, so pasting the cut
    // "мир" gives "ри" + "мир" + "вет".
    scene.TapAt({110 + input.TextLabel().WidthOf("ри") + 2, 1040});
    scene.PressKey(Key::Paste);
    EXPECT_EQ(input.Text(), "римирвет");

    scene.Drag({105, 1040}, {110 + input.TextLabel().WidthOf("рим"), 1040});
    EXPECT_EQ(input.SelectedText(), "рим");
    // Both strokes wait for one step and run in order: Backspace removes the selected "рим", then
    // Control with Delete removes the word to the right, "ирвет".
    scene.platform.input.Stroke({.key = Key::Backspace});
    scene.platform.input.Stroke({.key = Key::Delete, .control = true});
    scene.Step();
    EXPECT_EQ(input.Text(), "");
}

TEST_F(ControlsTest, KindAndLimitFilterWhatIsPasted) {
    struct Case {
        InputKind kind;
        int limit;
        const char* pasted;
        const char* kept;
    };
    TextInput& input = MakeInput();
    input.BeginEditing();
    // A limit of 0 means none. An emoji counts as two: "a" and one emoji make 3, the second would
    // make 5, and the "b" after it is not pulled forward to fill the gap. In the integer case the
    // inner minus and the point drop out, leaving "-12" at the limit of 3.
    for (const Case& c : {Case{InputKind::Text, 0, "a\r\nb\xFF", "ab\uFFFD"}, Case{InputKind::Text, 4, "a😀😀b", "a😀"},
                          Case{InputKind::Integer, 3, "x-1-2.34", "-12"}, Case{InputKind::Email, 0, " a @b ", "a@b"}}) {
        input.SetKind(c.kind).SetMaxLength(c.limit).SetText("");
        scene.platform.clipboard = c.pasted;
        scene.PressKey(Key::Paste);
        EXPECT_EQ(input.Text(), c.kept);
    }
    input.SetKind(InputKind::Integer).SetText("-5");
    scene.PressKey(Key::Home);
    // Neither key may go before the minus, as "1-5" and "--5" are no integers.
    scene.Type("1-");
    EXPECT_EQ(input.Text(), "-5");
}

TEST_F(ControlsTest, APasswordIsNeitherShownNorCopied) {
    TextInput& input = MakeInput(InputKind::Password);
    scene.Enter(input, "gehéim");
    for (const Key key : {Key::SelectAll, Key::Copy, Key::Cut}) scene.PressKey(key);
    EXPECT_EQ(scene.platform.clipboard, "");
    // One dot per character and not per byte: é takes two bytes in UTF-8, yet there are six dots.
    EXPECT_THAT(scene.TextsOf(input), ElementsAre("••••••"));
    EXPECT_THAT(scene.TextsOf(input.SetKind(InputKind::Text)), ElementsAre("gehéim"));
}

TEST_F(ControlsTest, EditingEndsOnceAndBeforeTheClickedControlActs) {
    TextInput& input = MakeInput();
    MakeButton(AddAt(root, "Save", {0, 0, 100, 100}), trace);
    scene.Enter(input, "a");
    scene.Tap("Save");
    // The input reports its final text before the button acts, so a handler that saves sees the
    // finished value.
    EXPECT_THAT(std::exchange(trace, {}), ElementsAre("ended a", "Save"));

    scene.Enter(input, "b");
    EXPECT_FALSE(Takes(Key::Tab));
    EXPECT_TRUE(Takes(Key::Return));
    EXPECT_FALSE(Takes(Key::Return));

    EXPECT_TRUE(input.Submit());
    scene.Type("c");
    EXPECT_EQ(input.Text(), "c");
    EXPECT_FALSE(Takes(Key::Escape));
    input.Object().SetActive(false);
    // The second edit also ends with "b": the typed "c" is given up, and Escape followed by
    // deactivation reports one end, not two.
    EXPECT_THAT(trace, ElementsAre("ended b", "ended b"));
}

TEST_F(ControlsTest, ALongTextScrollsToKeepTheCaretInView) {
    TextInput& input = MakeInput();
    scene.Enter(input, std::string(60, 'w'));
    // The caret is measured after scrolling, so it sits near the right edge however long the text
    // is.
    EXPECT_NEAR(input.CaretX(), input.TextArea().Rect().Width(), 12);
    scene.PressKey(Key::Home);
    EXPECT_NEAR(input.CaretX(), 6, 0.01);
}

}  // namespace
}  // namespace vintaro::test

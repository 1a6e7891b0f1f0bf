/*
 * Builds dialog parts inside an overlay frame and checks how they react to a new language, a new
 * screen size, long texts and input. The parts are made once, from the frame's metrics, and must
 * then follow changes by themselves, so the tests change the language or the screen afterwards and
 * look the parts up again by name. Time moves only through the scene driver, which makes the
 * tooltip's lifetime exact. The last two tests need no dialog and set up their own surroundings.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "support/scene_driver.h"
#include "ui/input/y_scroller.h"
#include "ui/tarvo_dialog_scaffold.h"
#include "ui/theme/tarvo_gear_icon.h"
#include "ui/widgets/status_line.h"
#include "ui/widgets/tooltip.h"

namespace vintaro::test {
namespace {

using namespace TarvoDialogScaffold;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kLongText =
    "A text that is a good deal too long for one line of a dialog, whichever way the screen is turned";

class Widgets : public testing::Test {
protected:
    Widgets() { frame.Show(); }

    float HeightOf(const Target& target) { return scene.Find(target).Rect().Height(); }

    // The order matters: the frame is built in the scene, and the panel and metrics are taken from
    // the frame.
    SceneDriver scene;
    OverlayFrame& frame = OverlayFrame::Create(scene.Root(), "Dialog", {.kind = OverlayKind::StackedPage});
    SceneObject& panel = frame.Panel();
    const DialogLayoutMetrics& metrics = frame.Metrics();
};

TEST_F(Widgets, KeysFollowTheLanguageAndLiteralTextsDoNot) {
    CreateTitle(panel, "Title", TextKey("about.title", {{"name", "X"}}), metrics);
    CreateKeyButton(panel, "panel.close", {}, metrics);
    // A literal caption replaces the key, so the label must no longer follow the language, even
    // though its new text looks like a key.
    SetCaption(CreateDimLabel(panel, "Replaced", TextKey("panel.yes"), metrics), "@panel.yes");
    // A label that is gone must not disturb the language change below.
    CreateDimLabel(panel, "Destroyed", TextKey("panel.yes"), metrics).Object().Destroy();
    // The callback fails the test, so neither the silent SetValue nor the relabelling of the
    // options may report a choice.
    Dropdown& dropdown = CreateDropdown(panel, "Choice", metrics, [](int) { FAIL() << "not the player's choice"; });
    SetDropdownOptions(dropdown, {"7", TextKey("panel.no")});
    dropdown.SetValue(1, Notify::No);
    scene.Step();

    // The texts are read without a step in between, so the relabelling has to happen within this
    // call.
    HexLocalization::Initialize("de");
    EXPECT_EQ(scene.TextOf("Title"), "Über X");
    EXPECT_EQ(scene.TextOf("panel_close"), "Schließen");
    EXPECT_EQ(scene.TextOf("Replaced"), "@panel.yes");
    EXPECT_THAT(dropdown.Options(), ElementsAre("7", "Nein"));
    EXPECT_EQ(dropdown.Value(), 1);
}

TEST_F(Widgets, AScrollAreaShowsItsBarOnlyWhileRowsAreOutOfSight) {
    SceneObject& rows = CreateScrollArea(scene.Root(), metrics, "Area", ScrollPadding::Panel).Content;
    SceneObject& row = rows.AddChild("Row");
    // Only 5000 exceeds the screen's height of 1920. The second 100 checks that the bar also goes
    // away again.
    for (const float height : {100.0F, 5000.0F, 100.0F}) {
        SetLayoutHeight(row, height);
        scene.Step(2);
        EXPECT_EQ(scene.IsShown("Area/Scrollbar"), height > Device::ScreenSize().y) << height;
    }
}

TEST_F(Widgets, ANewScreenSizeResizesEverythingByNameAndKind) {
    CreateTitle(panel, "Title", "Title", metrics);
    CreateBodyLabel(panel, "Message", "Message", metrics);
    CreateInsetScrollList(panel, "TreeList", metrics);
    SceneObject& section = CreateVerticalSection(panel, "Section", metrics);
    CreateIntegerField(section, "Number", metrics, {});
    CreatePercentSlider(section, "Volume", metrics, {});
    CreateDropdown(section, "Choice", metrics, {});
    CreateRadioRow(section, "Radio", "Radio", nullptr, metrics);
    CreateActionButton(CreateHorizontalRow(panel, "ButtonsRow", metrics), "Ok", "Ok", {}, metrics);
    SceneObject& own = CreateActionButton(panel, "Own", "Own", {}, metrics).Object();
    // The builder gives this button the height of any action button; the callback sets its own
    // rule, one spacing, and has to win after the resize.
    FollowMetrics(own, metrics, [&own](const auto& now) { SetLayoutHeight(own, now.Spacing); });

    scene.Resize(kLandscape);
    EXPECT_EQ(panel.Rect().ScreenBounds(), (Rect{420, 0, 1080, 1080}));
    // Whole numbers: 3.5% of 607.5 is 21.26 at the sides, and 4% of 1080 is 43.2 above and below.
    EXPECT_EQ(panel.Get<VerticalLayout>()->Options().padding, Insets::Of(21, 43));
    EXPECT_FLOAT_EQ(section.Get<VerticalLayout>()->Options().spacing, 10.8F);
    // Gaps and the list's viewport are shares of the low column; whatever holds text is as high as upright.
    constexpr float kPercent = 10.8F;
    constexpr float kUprightPercent = 19.2F;
    constexpr float kUprightInput = 3.5F * kUprightPercent;
    // The builders derive some names: "Number" yields NumberLabel and NumberInput, and "Volume"
    // yields VolumeSlider. For example, Ok stays 7 * 19.2 = 134.4 high, while TreeList shrinks to
    // 40 * 10.8 = 432.
    const std::pair<const char*, float> heights[] = {
        {"Title", 5 * kUprightPercent}, {"Message", 5 * kUprightPercent},
        {"TreeList", 40 * kPercent},    {"NumberLabel", 4 * kUprightPercent},
        {"NumberInput", kUprightInput}, {"VolumeSlider", kUprightInput},
        {"Choice", kUprightInput},      {"Radio", 4 * kUprightPercent},
        {"Ok", 7 * kUprightPercent},    {"ButtonsRow", 7 * kUprightPercent},
        {"Own", 1 * kPercent}};
    for (const auto& [name, height] : heights) EXPECT_NEAR(HeightOf(name), height, 0.01) << name;
}

TEST_F(Widgets, ARelayoutKeepsTheColoursOfAButton) {
    // The caption is empty so that the pixel at the centre shows the background and not a letter.
    Button& button = CreateActionButton(panel, "Off", "", {}, metrics);
    TarvoUiStyles::ApplyButtonColors(button, kSwitchedOffButtonColors);
    scene.Resize(kLandscape);
    const Rgba drawn = scene.PixelAt(button.Object().Rect().ScreenBounds().Center());
    EXPECT_NEAR(drawn.g, ColorByte(TarvoUiTheme::AppModeOffBackground.g), 2);
}

TEST_F(Widgets, LongTextsGrowTheirRowsOrShrinkToFit) {
    CreateBodyLabel(panel, "Paragraph", kLongText, metrics);
    CreateCheckboxRow(panel, "Check", kLongText, metrics);
    SceneObject& row = CreateButtonRow(panel, "Buttons", metrics);
    CreateActionButton(row, "Long", kLongText, {}, metrics);
    CreateActionButton(row, "Short", "Ok", {}, metrics);
    StatusLine& status = StatusLine::Create(panel, "Status", metrics);
    scene.Resize(kLandscape);
    // The status keeps its room while it is empty or short, and a long text grows it rather than shrinking.
    const float empty = HeightOf("Status");
    EXPECT_GT(empty, 0);
    status.Show("Saved.");
    scene.Step();
    EXPECT_EQ(HeightOf("Status"), empty);

    // Three copies of the text need several lines. The font size checked below tells growing from
    // shrinking, since a shrunken text would not overflow either.
    status.Show(fmt::format("{0}. {0}. {0}.", kLongText), StatusTone::Error);
    scene.Step();
    EXPECT_THAT(scene.OverflowingLabels(), IsEmpty());
    EXPECT_GT(HeightOf("Status"), empty);
    EXPECT_FLOAT_EQ(status.GetLabel().ShownFontSize(), metrics.BodyFontSize);
    // Buttons in one row share its width equally, however long their captions are.
    EXPECT_FLOAT_EQ(scene.Find("Long").Rect().Width(), scene.Find("Short").Rect().Width());
}

TEST_F(Widgets, ARadioIsChosenThroughItsLabelUnlessDisabled) {
    auto& group = panel.Add<ExclusiveGroup>();
    const auto first = CreateRadioRow(panel, "First", "First", &group, metrics);
    const auto second = CreateRadioRow(panel, "Second", "Second", &group, metrics);
    // The first is chosen beforehand, so the tap on the second's label has to move the choice and
    // not just make one.
    scene.Tap(first.Toggle);
    scene.Tap(second.Label);
    EXPECT_EQ(group.Current(), &second.Toggle);

    ApplyRadioInteractable(first, false);
    scene.Tap(first.Label);
    // The new layout must neither change the choice nor give the disabled label its normal colour
    // back.
    scene.Resize(kLandscape);
    EXPECT_EQ(group.Current(), &second.Toggle);
    EXPECT_EQ(first.Label.GetColor(), TarvoUiTheme::RadioOptionDisabled);
}

TEST_F(Widgets, ATooltipStaysInTheColumnAndClosesByItself) {
    SceneObject& corner = scene.Root().AddChild("Corner");
    corner.Rect().Place(Align::TopRight, {80, 80});
    Tooltip& tooltip = Tooltip::Create(scene.Root(), "Tip");

    tooltip.Toggle(kLongText, corner);
    scene.RunFor(3);
    const Rect bounds = tooltip.Object().Rect().ScreenBounds();
    // The control sits in the corner, so the tooltip is pushed left until it ends at the column's
    // edge. It hangs 4 below the control, which is 80 high: 1920 - 80 - 4 = 1836.
    EXPECT_NEAR(bounds.Right(), 1080, 0.01);
    EXPECT_NEAR(bounds.Top(), 1920 - 80 - 4, 0.01);
    EXPECT_THAT(scene.OverflowingLabels(), IsEmpty());

    // Three seconds have passed for the first control. A lifetime of four seconds that went on
    // counting would end one second from now; started anew, it lasts beyond 3.9 and is over by
    // 4.1.
    tooltip.Toggle("Another control starts the time anew", panel);
    scene.RunFor(3.9);
    EXPECT_TRUE(tooltip.IsShownFor(panel));
    scene.RunFor(0.2);
    EXPECT_FALSE(scene.IsShown("Tip"));

    // The control decides, not the text: a second toggle for the same one closes the tooltip.
    tooltip.Toggle("On", corner);
    tooltip.Toggle("Off", corner);
    EXPECT_FALSE(tooltip.IsShown());

    tooltip.Show("Gone with its control", corner);
    corner.Destroy();
    // A single step is far too short for the lifetime to run out, so it is the loss of the control
    // that closes the tooltip.
    scene.Step();
    EXPECT_FALSE(scene.IsShown("Tip"));
}

TEST(GearIcon, HasAHoleAndEightTeeth) {
    const TestRuntime runtime;
    const Sprite sprite = TarvoGearIcon::GetSprite(96);
    // The size asked for does not lead to a different sprite; the picture is scaled when it is
    // rendered.
    EXPECT_EQ(TarvoGearIcon::GetSprite(48), sprite);

    const Bitmap gear = sprite.Render({96, 96});
    EXPECT_EQ(gear.At(48, 48).a, 0);
    EXPECT_EQ(gear.At(48 + 24, 48).a, 255);
    // Eight teeth stand 45 degrees apart, with a gap pointing straight right. The next point, 35
    // across and 15 up, is also about 38 from the centre but at 23 degrees, close to the middle of
    // a tooth at 22.5.
    EXPECT_EQ(gear.At(48 + 38, 48).a, 0) << "between two teeth";
    EXPECT_EQ(gear.At(48 + 35, 48 - 15).a, 255) << "a tooth";
}

TEST(YScroller, FollowsThePointerAndTheWheelVertically) {
    SceneDriver scene;
    SceneObject& object = scene.Root().AddChild("Moved");
    object.Add<YScroller>();
    // The drag moves the object by 50 vertically, and its 200 sideways are ignored. One wheel step
    // takes 10 back, which leaves 40.
    scene.Drag({100, 100}, {300, 150});
    scene.WheelAt({100, 100}, 1);
    EXPECT_EQ(object.Rect().Position().x, 0);
    EXPECT_NEAR(object.Rect().Position().y, 40, 0.01);
}

}  // namespace
}  // namespace vintaro::test

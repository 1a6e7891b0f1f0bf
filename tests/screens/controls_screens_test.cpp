// One panel with every kind of control and text that the scene can draw.
#include <gtest/gtest.h>

#include "localization/hex_localization.h"
#include "scene/button.h"
#include "scene/dropdown.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/layout.h"
#include "scene/scroll_view.h"
#include "scene/slider.h"
#include "scene/text_input.h"
#include "scene/toggle.h"
#include "support/scene_driver.h"

namespace vintaro::test {
namespace {

constexpr Color kPanel = Color::FromHex(0x1A2840);
constexpr Color kField = Color::FromHex(0x121C2D);
constexpr Color kBorder = Color::FromHex(0x5A6A80);
constexpr Color kAccent = Color::FromHex(0xCEE397);
constexpr Color kText = Color::FromHex(0xEBEBEB);
// Used for all text but the title. A control is twice as high, 68 to 34, which leaves 17 above and
// below a line of that size.
constexpr float kFontSize = 34;
constexpr float kControlHeight = 68;

// The texts of the panel in one language. Both constants fill it by position, so a new or moved
// field must be matched in each. BuildPanel reads options[0] to options[2] and selects index 1, so
// at least three options are needed.
struct Wording {
    std::string language;
    std::string title;
    std::string body;
    std::string save;
    std::string placeholder;
    std::vector<std::string> options;
};

const Wording kEnglish{
    "en",
    "Every control",
    "Text wraps at its final width and can be <b>bold</b>, <i>italic</i>, <u>underlined</u>, <s>struck out</s>, "
    "<color=#FFB34D>coloured</color>, <size=130%>larger</size> or <mark=#3A6EA5>marked</mark>. ▼ × ‹ › − — · …",
    "Save",
    "Your name",
    {"Hexagons", "Squares", "Rings", "Integers", "Positive numbers", "Permutations", "Cyclic groups"}};

// Has the same tags and special characters as the English body, so both pictures exercise the same
// text features, here with Cyrillic letters.
const Wording kRussian{
    "ru",
    "Все элементы",
    "Текст переносится по ширине и бывает <b>жирным</b>, <i>курсивным</i>, <u>подчёркнутым</u>, <s>зачёркнутым</s>, "
    "<color=#FFB34D>цветным</color>, <size=130%>крупным</size> или <mark=#3A6EA5>выделенным</mark>. ▼ × ‹ › − — · …",
    "Сохранить",
    "Твоё имя",
    {"Шестиугольники", "Квадраты", "Кольца", "Целые числа", "Положительные числа", "Перестановки",
     "Циклические группы"}};

// Children take the full row height of 68. By default they also share out the width; a row whose
// children have widths of their own passes ChildSize::Controlled.
SceneObject& AddRow(SceneObject& panel, ChildSize width = ChildSize::Expanded) {
    SceneObject& row = panel.AddChild("Row");
    row.Add<LayoutSizes>().SetFixedHeight(kControlHeight);
    row.Add<HorizontalLayout>(LayoutOptions{.spacing = 20, .width = width, .height = ChildSize::Expanded});
    return row;
}

// Gives inputs, the slider and the dropdown one look, and returns the same image.
Image& StyleField(Image& image) {
    return image.SetColor(kField).SetCornerRadius(10).SetBorder(2, kBorder);
}

// Returns the Button rather than its object, so that the caller can disable it.
Button& AddButton(SceneObject& row, const std::string& text) {
    SceneObject& button = row.AddChild("Button");
    button.Add<Image>(kAccent).SetCornerRadius(14);
    button.AddChild("Text").Add<Label>(text, kFontSize, kField, Align::Center);
    return button.Add<Button>();
}

// Adds two children to the row, the box and its label, so the row must not stretch them evenly.
// With a group it draws a round radio button, without one a square check box.
Toggle& AddToggle(SceneObject& row, const std::string& text, ExclusiveGroup* group) {
    // The box is 68 wide, so a radius of 68 is beyond half its side and makes it round, while 10
    // only softens the corners.
    const float radius = group != nullptr ? kControlHeight : 10;
    SceneObject& box = row.AddChild("Toggle");
    box.Add<LayoutSizes>().SetWidth(kControlHeight);
    box.Add<Image>(kTransparent).SetCornerRadius(radius).SetBorder(4, kText);
    SceneObject& dot = box.AddChild("Dot");
    // 18 off each side of the 68 box leaves a dot of 32. Its radius is half the box's: 34 for a
    // round dot, 5 for a square one.
    dot.Rect().Stretch(Insets::All(18));
    auto& toggle = box.Add<Toggle>(group);
    toggle.SetMark(dot.Add<Image>(kAccent).SetCornerRadius(radius / 2));
    row.AddChild("Label").Add<Label>(text, kFontSize, kText);
    return toggle;
}

// The name is that of the scene object, by which the test finds the "Number" input again.
TextInput& AddInput(SceneObject& row, const std::string& name, InputKind kind) {
    auto& input = row.AddChild(name).Add<TextInput>(kind).SetFontSize(kFontSize).SetCaret(3, kWhite);
    StyleField(input.Background());
    input.TextLabel().SetColor(kText);
    return input;
}

// The seven options need at least 7*34 for text, 6*10 between lines and 2*12 of padding, 322 in
// all. That is more than the list's height of 200, so there is something to scroll.
void AddList(SceneObject& panel, const std::vector<std::string>& lines) {
    SceneObject& list = panel.AddChild("Lines");
    list.Add<LayoutSizes>().SetHeight(200);
    list.Add<Image>(kField);
    SceneObject& content = list.Add<ScrollView>().AddScrollbar(12, kField, kAccent).Content();
    content.Add<VerticalLayout>(LayoutOptions{.spacing = 10, .padding = Insets::All(12)});
    // Lets the content grow with its lines beyond the visible part; the scroll view moves over
    // that difference.
    content.Add<HeightFitter>();
    for (const std::string& line : lines) content.AddChild("Line").Add<Label>(line, kFontSize, kText);
}

void BuildPanel(SceneObject& root, const Wording& wording) {
    SceneObject& panel = root.AddChild("Panel");
    // Only the width is fixed. The height of 0 is replaced by the HeightFitter below, according to
    // the rows.
    panel.Rect().Place(Align::Center, {1000, 0});
    panel.Add<Image>(kPanel).SetCornerRadius(28);
    panel.Add<VerticalLayout>(LayoutOptions{.spacing = 20, .padding = Insets::All(32), .width = ChildSize::Expanded});
    panel.Add<HeightFitter>();
    panel.AddChild("Title").Add<Label>(wording.title, 56, kText, Align::Center).SetBold();
    panel.AddChild("Body").Add<Label>(wording.body, kFontSize, kText).SetRichText(true);

    SceneObject& buttons = AddRow(panel);
    AddButton(buttons, wording.save);
    AddButton(buttons, wording.save).SetInteractable(false);

    // Controlled widths keep each box at 68 beside its label instead of stretching it.
    SceneObject& toggles = AddRow(panel, ChildSize::Controlled);
    auto& group = toggles.Add<ExclusiveGroup>();
    AddToggle(toggles, wording.options[0], &group).SetOn(true);
    AddToggle(toggles, wording.options[1], &group);
    // Outside the group, so it can be on together with the first toggle.
    AddToggle(toggles, wording.options[2], nullptr).SetOn(true);

    SceneObject& inputs = AddRow(panel);
    // Left empty, because a placeholder shows only while there is no text.
    AddInput(inputs, "Name", InputKind::Text).SetPlaceholder(wording.placeholder);
    AddInput(inputs, "Password", InputKind::Password).SetText("secret");
    AddInput(inputs, "Number", InputKind::Integer).SetText("-120");

    SceneObject& choosers = AddRow(panel);
    auto& slider = choosers.AddChild("Slider").Add<Slider>(0, 100, 1);
    slider.SetValue(65);
    StyleField(slider.Background());
    slider.Fill().SetColor(kAccent);
    slider.Handle().SetCornerRadius(10);
    // Seven options with four visible make the opened list scroll, and index 1 selects the second
    // option.
    auto& dropdown = choosers.AddChild("Dropdown")
                         .Add<Dropdown>(DropdownListStyle{.fontSize = kFontSize,
                                                          .maxVisibleItems = 4,
                                                          .background = kField,
                                                          .border = kBorder,
                                                          .text = kText,
                                                          .highlight = kBorder});
    StyleField(dropdown.Background());
    dropdown.SetOptions(wording.options, 1);

    AddList(panel, wording.options);
}

TEST(ControlsScreen, ShowsEveryControlInEnglishAndRussian) {
    // It picks its languages itself, so a run in another language would only write the same pictures again, and
    // alongside this one.
    if (ScreensLanguage() != "en") GTEST_SKIP();
    // The scene lives inside the loop, so the English one is gone before the Russian one is built.
    for (const Wording& wording : {kEnglish, kRussian}) {
        SceneDriver scene;
        HexLocalization::Initialize(wording.language);
        BuildPanel(scene.Root(), wording);
        // Puts one input into editing, so that the picture includes the caret.
        scene.Get<TextInput>("Number").BeginEditing();
        scene.Shoot("controls");

        // Opened only after the full picture, since the open list would cover part of the panel.
        scene.Tap("Dropdown");
        scene.Screenshot("controls-dropdown");
    }
}

}  // namespace
}  // namespace vintaro::test

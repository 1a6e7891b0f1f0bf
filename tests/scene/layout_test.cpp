/*
 * Checks where rectangles end up, first through anchors, pivot and offsets alone, then through
 * layout groups and height fitters. Each test builds a small tree under the root, lets a frame or
 * an explicit rebuild lay it out, and compares screen bounds whose origin is the bottom-left
 * corner. Sizes set after a layout show up in the bounds after the next step.
 */
#include "fixtures.h"
#include "scene/label.h"

namespace vintaro::test {
namespace {

class LayoutTest : public ::testing::Test {
protected:
    SceneDriver scene;
    SceneObject& root = scene.Root();
};

TEST_F(LayoutTest, OffsetsAndSizeAreTwoViewsOfOneRectangle) {
    SceneObject& object = AddAt(root, "Parent", {100, 200, 400, 600}).AddChild("Object");
    // The anchors mark x 100 to 300 and y 500 to 800 on the screen. The insets cut this to x 110
    // to 280 and y 540 to 770. The pivot is the top-left corner, 10 right of and 30 below the
    // anchors' own top-left corner.
    object.Rect().SetPivot({0, 1}).Span({0, 0.5F}, {0.5F, 1}, {.left = 10, .right = 20, .top = 30, .bottom = 40});
    EXPECT_THAT(object, LiesAt(110, 540, 170, 230));
    EXPECT_EQ(object.Rect().Position(), (Vec2{10, -30}));

    // Resizing holds the pivot at (110, 770), so the rectangle loses height from below and width
    // from the right.
    object.Rect().SetSize({100, 100});
    EXPECT_THAT(object, LiesAt(110, 670, 100, 100));
    EXPECT_EQ(object.Rect().OffsetMin(), (Vec2{10, 170}));
    EXPECT_EQ(object.Rect().OffsetMax(), (Vec2{-90, -30}));

    // Position and size are kept while the anchor moves to the parent's bottom-right corner at
    // (500, 200), which puts the pivot at (510, 170).
    object.Rect().SetAnchors({1, 0}, {1, 0});
    EXPECT_THAT(object, LiesAt(510, 70, 100, 100));
    object.Rect().SetScreenBounds({1, 2, 3, 4});
    EXPECT_THAT(object, LiesAt(1, 2, 3, 4));
}

TEST_F(LayoutTest, ChildrenGetTheirMinimumThenGrowToPreferredThenShareByWeight) {
    SceneObject& row = AddAt(root, "Row", {0, 0, 0, 50});
    auto& group = row.Add<HorizontalLayout>(LayoutOptions{.spacing = 10, .padding = Insets::All(5)});
    auto& a = row.AddChild("A").Add<LayoutSizes>().SetMinWidth(50).SetPreferredWidth(150);
    auto& b = row.AddChild("B").Add<LayoutSizes>().SetMinWidth(30).SetPreferredWidth(330);
    // Neither of these two may take room in the row: one is inactive, the other opts out and keeps
    // covering the whole row.
    row.AddChild("Hidden", Active::No).Add<LayoutSizes>().SetWidth(500);
    row.AddChild("Ignored").Add<LayoutSizes>().SetWidth(500).SetIgnored();

    struct Case {
        float width;
        ChildSize rule;
        float weightOfB;
        float leftOfA, widthOfA, widthOfB;
    };
    // Padding and spacing take 20. At width 300, 280 remain: the minimums use 80, and the other
    // 200 are half of the 400 still wanted, so A gets 50 + 50 and B 30 + 150. At 900, 400 are left
    // over: they centre the pair, go to B by its weight, or under Expanded are split 1 to 3, as A
    // then counts with weight 1. Children too wide for the row start at the left padding.
    for (const Case& c :
         {Case{60, ChildSize::Controlled, 0, 5, 50, 30}, Case{300, ChildSize::Controlled, 3, 5, 100, 180},
          Case{900, ChildSize::Controlled, 0, 205, 150, 330}, Case{900, ChildSize::Controlled, 3, 5, 150, 730},
          Case{900, ChildSize::Expanded, 3, 5, 250, 630}, Case{300, ChildSize::Own, 3, 5, 150, 330}}) {
        row.Rect().SetWidth(c.width);
        b.SetFlexibleWidth(c.weightOfB);
        group.SetOptions({.spacing = 10,
                          .padding = Insets::All(5),
                          .align = Align::Center,
                          .width = c.rule,
                          .height = ChildSize::Expanded});
        scene.Step();
        EXPECT_THAT(a.Object(), LiesAt(c.leftOfA, 5, c.widthOfA, 40));
        EXPECT_THAT(b.Object(), LiesAt(c.leftOfA + c.widthOfA + 10, 5, c.widthOfB, 40));
        EXPECT_THAT(row.At("Ignored"), LiesAt(0, 0, c.width, 50));
    }
}

TEST_F(LayoutTest, AnUncontrolledChildKeepsAGivenSizeAndElseTakesItsPreferredOne) {
    SceneObject& column = AddAt(root, "Column", {0, 0, 200, 1000});
    column.Add<VerticalLayout>(LayoutOptions{.align = Align::TopRight, .height = ChildSize::Own});
    auto& given = column.AddChild("Given").Add<LayoutSizes>().SetWidth(50).SetHeight(10);
    auto& asked = column.AddChild("Asked").Add<LayoutSizes>().SetPreferredWidth(500).SetHeight(10);
    // A height set on the rectangle itself outranks the 10 asked for through LayoutSizes.
    given.Object().Rect().SetHeight(70);
    scene.Step();
    // The first step has already given this child a height of 10. That must not pass for a size
    // given by hand, or the change to 30 would be lost.
    asked.SetHeight(30);
    scene.Step();
    EXPECT_THAT(given.Object(), LiesAt(150, 930, 50, 70));
    EXPECT_THAT(asked.Object(), LiesAt(0, 900, 200, 30));
}

TEST_F(LayoutTest, FittersNestAndFollowTextWrappedAtItsFinalWidth) {
    const LayoutOptions options{.padding = Insets::All(10), .width = ChildSize::Expanded, .height = ChildSize::Own};
    SceneObject& panel = root.AddChild("Panel");
    panel.Rect().Span({0.25F, 0.5F}, {0.75F, 0.5F});
    SceneObject& section = panel.AddChild("Section");
    for (SceneObject* object : {&panel, &section}) {
        object->Add<VerticalLayout>(options);
        object->Add<HeightFitter>();
    }
    Label& label = section.AddChild("Text").Add<Label>("one two three four five six seven eight nine", 40);
    // At a width of 5000 the text stays on one line, which yields the height of a line.
    const float line = label.HeightAt(5000);

    scene.Step();
    EXPECT_EQ(label.LineCount(), 2);
    // The panel is half of 1080 wide and the text gets 540 less two paddings of 20. Its height
    // grows evenly around the middle at 960.
    EXPECT_THAT(panel, LiesAt(270, 960 - line - 20, 540, 2 * line + 40));

    scene.Resize(kLandscape);
    EXPECT_THAT(panel, LiesAt(480, 540 - line / 2 - 20, 960, line + 40));

    section.SetActive(false);
    scene.Step();
    // With its only child hidden, the panel shrinks to its own padding of 20.
    EXPECT_THAT(panel, LiesAt(480, 530, 960, 20));
}

TEST_F(LayoutTest, AHiddenTreeCanBeRebuiltWithoutTakingRoom) {
    SceneObject& column = AddAt(root, "Column", {0, 0, 300, 1000});
    column.Add<VerticalLayout>(LayoutOptions{.width = ChildSize::Expanded});
    SceneObject& hidden = column.AddChild("Hidden", Active::No);
    hidden.Add<VerticalLayout>(LayoutOptions{.padding = Insets::All(5), .width = ChildSize::Expanded});
    SceneObject& inner = hidden.AddChild("Inner");
    inner.Add<LayoutSizes>().SetHeight(40);
    SceneObject& below = column.AddChild("Below");
    below.Add<LayoutSizes>().SetHeight(10);
    scene.Step();

    // The rebuild starts at the inner object, but its bounds come out right only if the hidden
    // parent was sized too: 300 wide and 50 high at the top of the column.
    RebuildLayout(inner);
    EXPECT_THAT(inner, LiesAt(5, 955, 290, 40));
    EXPECT_EQ(PreferredSize(hidden).y, 50);
    scene.Step();
    EXPECT_THAT(below, LiesAt(0, 990, 300, 10));

    inner.Get<LayoutSizes>()->SetHeight(90);
    scene.Step();
    hidden.SetActive(true);
    scene.Step();
    // The height changed while hidden counts once the tree is shown: 1000 - (90 + 10) - 10 = 890.
    EXPECT_THAT(below, LiesAt(0, 890, 300, 10));
}

}  // namespace
}  // namespace vintaro::test

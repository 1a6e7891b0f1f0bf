/*
 * Renders small scenes and reads back single pixels to check draw order, clipping, scaling,
 * borders and text. Sample points lie just either side of an expected edge or where objects
 * overlap, so moving an object means working them out again. Hit lists are compared alongside,
 * topmost first.
 */
#include "fixtures.h"
#include "scene/canvas.h"
#include "scene/label.h"
#include "scene/world.h"

namespace vintaro::test {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

/// Twice as wide as high, with a white left half.
constexpr std::string_view kHalfWhiteSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4" viewBox="0 0 8 4">)"
    R"(<rect width="4" height="4" fill="#fff"/></svg>)";

class DrawingTest : public ::testing::Test {
protected:
    /// As 0xRRGGBB, with channels near either end taken as that end.
    int At(float x, float y) {
        const Rgba pixel = scene.PixelAt({x, y});
        const auto snap = [](int channel) { return channel > 250 ? 255 : (channel < 5 ? 0 : channel); };
        return snap(pixel.r) << 16 | snap(pixel.g) << 8 | snap(pixel.b);
    }

    SceneDriver scene;
    SceneObject& root = scene.Root();
};

TEST_F(DrawingTest, CanvasesOrderDrawingAndHitsAndEscapeClips) {
    SceneObject& window = AddAt(root, "Window", {0, 0, 200, 200});
    window.Add<Clip>();
    SceneObject& inner = AddAt(window, "Inner", {100, 0, 300, 300});
    inner.Add<Clip>();
    SceneObject& red = AddAt(inner, "Red", {-100, 0, 400, 400});
    red.Add<Image>(kRed);
    SceneObject& blue = AddAt(root, "Blue", {0, 100, 400, 50});
    blue.Add<Image>(kBlue);

    EXPECT_EQ(At(150, 50), 0xFF0000);
    EXPECT_EQ(At(150, 120), 0x0000FF);
    EXPECT_THAT(Scene::Get().HitsAt({150, 120}), ElementsAre(&blue, &red));
    // Nested clips intersect: Inner starts at 100 and Window ends at 200, so red shows between
    // those only. 50 fails the first clip, 250 the second.
    for (const float x : {50.0F, 250.0F}) {
        EXPECT_EQ(At(x, 50), 0);
        EXPECT_FALSE(Scene::Get().IsOverUi({x, 50}));
    }

    // A canvas of its own lifts red above blue and out of both clips.
    red.Add<Canvas>(1);
    EXPECT_EQ(At(250, 120), 0xFF0000);
    EXPECT_THAT(Scene::Get().HitsAt({250, 120}), ElementsAre(&red, &blue));

    // Opacity reaches red through its canvas, but it hides only the drawing: red is still hit
    // first.
    window.Add<Opacity>(0);
    EXPECT_EQ(At(250, 120), 0x0000FF);
    EXPECT_EQ(Scene::Get().HitsAt({250, 120}).front(), &red);
}

TEST_F(DrawingTest, TheWorldGoesByDrawOrderBeneathTheUi) {
    SceneObject& field = root.AddChild("Field").SetLocalScale({2, 2});
    auto& top = field.AddChild("Top").SetLocalPosition({0, 0.5F}).Add<WorldSprite>(Sprite(), 5000, kRed);
    field.AddChild("Bottom").Add<WorldSprite>(Sprite(), -10, kGreen);
    AddAt(root, "Bar", {0, 1300, 1080, 20}).Add<Image>(kBlue);

    EXPECT_EQ(At(540, 900), 0x00FF00);
    EXPECT_EQ(At(540, 1000), 0xFF0000);
    EXPECT_EQ(At(540, 1310), 0x0000FF);
    EXPECT_EQ(At(540, 1350), 0);
    // Both sprites cover this point; -20 now lies below the -10 of Bottom, so green shows.
    top.SetDrawOrder(-20);
    EXPECT_EQ(At(540, 1000), 0x00FF00);
}

TEST_F(DrawingTest, AnSvgIsTintedStretchedOrFittedAndStaysSharp) {
    Image& image = AddAt(root, "Picture", {0, 0, 800, 800}).Add<Image>(Sprite::Decode(kHalfWhiteSvg), kGreen);
    EXPECT_EQ(At(397, 790), 0x00FF00);
    EXPECT_EQ(At(403, 790), 0);

    // Stretched, the white half ended at x 400. Fitted, the 8 by 4 picture becomes 800 by 400,
    // centred from y 200 to 600.
    image.SetKeepAspect(true);
    EXPECT_EQ(At(397, 597), 0x00FF00);
    EXPECT_EQ(At(397, 603), 0);
    EXPECT_FALSE(Sprite::Decode("not a picture"));
    EXPECT_FALSE(Sprite::Load("No/such_picture"));
}

TEST_F(DrawingTest, BitmapsScaleWithoutDarkFringesAndReplaceEachOther) {
    Bitmap bitmap({2, 1});
    bitmap.At(0, 0) = {255, 0, 0, 255};
    // Half the area is transparent, so alpha halves to 128 while red stays 255; averaging in the
    // empty pixel's colour would darken it.
    EXPECT_EQ(Sprite::FromBitmap(bitmap).Render({1, 1}).At(0, 0), (Rgba{255, 0, 0, 128}));
    EXPECT_EQ(Sprite::FromBitmap(bitmap, Scaling::Crisp).Render({20, 1}).At(9, 0), (Rgba{255, 0, 0, 255}));

    // A new sprite may get the address of one that was freed.
    Image& image = AddAt(root, "Picture", {0, 0, 100, 100}).Add<Image>();
    for (const uint8_t blue : {0x40, 0x80, 0xC0}) {
        image.SetSprite({}).SetSprite(Sprite::FromBitmap(Bitmap({2, 2}, {0, 0, blue, 255})));
        EXPECT_NEAR(At(50, 50), blue, 2);
    }
}

TEST_F(DrawingTest, RoundedCornersAreCutAndBordered) {
    // The radius is held to half the height, 100, which puts the corner's centre at {300, 100}.
    // From there {390, 190} is 127 away and cut off, {363, 163} is 89 away and in the 20 wide
    // border, and {340, 140} is 57 away and inside.
    AddAt(root, "Box", {0, 0, 400, 200}).Add<Image>(kRed).SetCornerRadius(1000).SetBorder(20, kBlue);
    EXPECT_EQ(At(390, 190), 0);
    EXPECT_EQ(At(363, 163), 0x0000FF);
    EXPECT_EQ(At(200, 10), 0x0000FF);
    EXPECT_EQ(At(340, 140), 0xFF0000);
}

TEST_F(DrawingTest, TextHigherThanItsRectangleStillDraws) {
    Label& label = AddAt(root, "Text", {0, 500, 400, 0}).Add<Label>("█", 200, kGreen, Align::Center);
    // With a height of 0 no line fits, yet the ellipsis mode must not drop the first one.
    label.SetOverflow(TextOverflow::Ellipsis);
    EXPECT_EQ(At(200, 550), 0x00FF00);
    label.SetRichText(true).SetText("<color=#00F>█</color>");
    EXPECT_EQ(At(200, 550), 0x0000FF);
}

}  // namespace
}  // namespace vintaro::test

/*
 * Checks the arithmetic that turns a screen size and a ratio into a centred column, and that
 * column into sizes for dialogs, text, objects and sprites. The compute functions get explicit
 * sizes, so each expected value can be worked out by hand. One test goes through a scene instead,
 * where the ratio comes from the applied settings. Dialog metrics are in canvas units, so doubling
 * the screen leaves them alone, while the column's own width in pixels doubles.
 */
#include <gtest/gtest.h>

#include "scene/camera.h"
#include "scene/world.h"
#include "support/scene_driver.h"
#include "ui/metrics/mobile_ui_dpi_scale.h"
#include "ui/tarvo_dialog_scaffold.h"

namespace vintaro::test {
namespace {

TEST(VirtualScreen, IsACentredColumnNoWiderThanTheRatioAllows) {
    struct Case {
        float width, height, ratio, left, right;
    };
    // The column is height * 100 / ratio wide, but never wider than the screen: 1080 * 100 / 200 =
    // 540, centred in 1920, runs from 690 to 1230. A negative ratio gives the full width, and an
    // empty screen still gets a width of 1.
    for (const Case& c :
         {Case{1080, 1920, 100, 0, 1080}, Case{1920, 1080, 100, 420, 1500}, Case{1000, 1000, 100, 0, 1000},
          Case{1920, 1080, 200, 690, 1230}, Case{1920, 1080, -5, 0, 1920}, Case{0, 0, 100, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.ratio);
        const VirtualScreenRect column = VirtualScreen::Compute(c.width, c.height, c.ratio);
        EXPECT_FLOAT_EQ(column.Left, c.left);
        EXPECT_FLOAT_EQ(column.Right, c.right);
        EXPECT_EQ(column.UsesSideMargins(), c.left > 0);
    }
    // A quarter into the column, as a share of the whole screen: 420 + 0.25 * 1080 = 690.
    EXPECT_FLOAT_EQ(VirtualScreen::Compute(1920, 1080, 100).NormalizedX(0.25F), 690.0F / 1920);
}

TEST(VirtualScreen, ObjectsAreFittedToTheColumnOfTheRatioHandedIn) {
    SceneDriver scene;
    scene.Resize(kLandscape);
    TarvoUiStyleProvider::ApplyFromGameSettings(200);

    SceneObject& bar = scene.Root().AddChild("Bar");
    // The bounds reach from half the height to the top; y counts upwards, so the bar starts at 540
    // and is 540 high.
    VirtualScreenUiLayout::ApplyHorizontalBounds(bar, 0.5F, 1);
    EXPECT_EQ(bar.Rect().ScreenBounds(), (Rect{690, 540, 540, 540}));

    auto& sprite = scene.Root().AddChild("Sprite").Add<WorldSprite>();
    VirtualScreenWorldLayout::FitSpriteToVirtualScreen(sprite.Object());
    EXPECT_NEAR(Camera::WorldToScreen(sprite.WorldBounds().Min()).x, 690, 0.01);
    EXPECT_NEAR(Camera::WorldToScreen(sprite.WorldBounds().Max()).y, 1080, 0.01);
}

TEST(DialogLayoutMetrics, AreSharesOfTheColumnInCanvasUnits) {
    const TestRuntime runtime;
    for (const float scale : {1.0F, 2.0F}) {
        const auto upright = DialogLayoutMetrics::Compute(100, 1080 * scale, 1920 * scale);
        EXPECT_FLOAT_EQ(upright.ButtonHeight, 134.4F);
        EXPECT_FLOAT_EQ(upright.PanelPaddingHorizontal, 37.8F);
        EXPECT_FLOAT_EQ(upright.VirtualScreenLayoutWidth, 1080);
        EXPECT_FLOAT_EQ(upright.VirtualScreenWidth, 1080 * scale);
        EXPECT_FLOAT_EQ(upright.TitleFontSize, 37);
        EXPECT_FLOAT_EQ(upright.InputFieldHeight, 67.2F);
        EXPECT_FLOAT_EQ(upright.FieldFontSize(), 35);
    }
    const auto upright = DialogLayoutMetrics::Compute(100, 1080, 1920);
    const auto wide = DialogLayoutMetrics::Compute(100, 1920, 1080);
    // Gaps are shares of the low screen: 1% of 1080 is 10.8 and 40% is 432. The side padding is
    // 3.5% of 607.5, which is 1080 * 1080 / 1920, not of the column's 1080.
    EXPECT_FLOAT_EQ(wide.Spacing, 10.8F);
    EXPECT_FLOAT_EQ(wide.PanelPaddingHorizontal, 21.2625F);
    EXPECT_FLOAT_EQ(wide.TreeViewportHeight, 432);
    // The column is low, but whatever holds text keeps the height, and so the room around its text, of upright.
    for (const float DialogLayoutMetrics::* height :
         {&DialogLayoutMetrics::ButtonHeight, &DialogLayoutMetrics::LabelRowHeight,
          &DialogLayoutMetrics::TitleRowHeight, &DialogLayoutMetrics::InputFieldHeight,
          &DialogLayoutMetrics::MessageHeight, &DialogLayoutMetrics::TreeRowHeight,
          &DialogLayoutMetrics::RadioButtonSize}) {
        EXPECT_FLOAT_EQ(wide.*height, upright.*height);
    }
    EXPECT_FLOAT_EQ(wide.BodyFontSize, upright.BodyFontSize);
    EXPECT_FLOAT_EQ(wide.FieldFontSize(), wide.BodyFontSize);
}

TEST(FontScale, KeepsDensitiesAndSizesWithinTheirBounds) {
    const TestRuntime runtime;
    // 400 / 160 = 2.5 lies within the bounds; 120 and 640 would give 0.75 and 4 and are held at
    // 1.5 and 3. A density of 0 gives 2, not the lower bound.
    for (const auto& [dpi, scale] : {std::pair{0.0F, 2.0F}, {120.0F, 1.5F}, {400.0F, 2.5F}, {640.0F, 3.0F}}) {
        EXPECT_FLOAT_EQ(MobileUiDpiScale::ScaleOfDpi(dpi), scale) << dpi;
    }
    EXPECT_FLOAT_EQ(MobileUiDpiScale::ComputeScaleForVirtualScreen(500, 1000, 100), 1.25F);

    using namespace MobileUiFontScale;
    EXPECT_FLOAT_EQ(ScaledTextFontSize(0), 33);
    EXPECT_FLOAT_EQ(ScaledTextFontSize(40), 56);
    EXPECT_FLOAT_EQ(ScaledTextFontSizeForVirtualScreen(100, 300, 1000), 29.7F);
    // A height of 75 gives 24, which is 0.32 of it. The same share of 40 and 200 would be 12.8 and
    // 64, so these two show the limits.
    for (const auto& [height, size] : {std::pair{40.0F, 16.5F}, {75.0F, 24.0F}, {200.0F, 33.0F}}) {
        EXPECT_FLOAT_EQ(FontSizeFromControlHeight(height), size) << height;
    }
}

}  // namespace
}  // namespace vintaro::test

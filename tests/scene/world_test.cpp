#include "scene/world.h"

#include "fixtures.h"

namespace vintaro::test {
namespace {

/// The largest size at which a text fits one unit of width on one line: one over its width at size 1.
float OneLineFit(SceneObject& root, const char* text) {
    WorldText& measure = root.AddChild("Measure").Add<WorldText>(1.0F);
    measure.SetText(text);
    measure.SetMaxWidth(1);
    return measure.FittingSize();
}

TEST(WorldTextTest, AWordBreaksAtASoftHyphenOnlyWhereThatDrawsItLarger) {
    SceneDriver scene;
    WorldText& text = scene.Root().AddChild("Key").Add<WorldText>(1.0F);
    const float whole = OneLineFit(scene.Root(), "Obiettivo");
    const float firstHalf = OneLineFit(scene.Root(), "Obiet-");
    ASSERT_GT(0.74F * firstHalf, 0.82F * whole);

    struct Case {
        const char* text;
        Vec2 wrapArea;
        float fontSize;
        int lines;
        /// Its fitting size, as a share of that of the whole word on one line.
        float fitting;
    };
    const float twoLines = 0.74F * firstHalf / (0.82F * whole);
    for (const Case& c : {
             Case{"Obiettivo", {0.74F, 0.56F}, 1, 1, 1},
             Case{"Obiet\u00adtivo", {0.74F, 0.56F}, 1, 2, twoLines},
             // Where the word fits on one line at its size, it stays there.
             Case{"Obiet\u00adtivo", {0.74F, 0.56F}, 0.82F * whole, 1, twoLines},
             // Two lines would have to be smaller than one.
             Case{"Obiet\u00adtivo", {0.74F, 0.3F}, 1, 1, 1},
         }) {
        text.SetText(c.text);
        text.SetFontSize(c.fontSize);
        text.SetMaxWidth(0.82F, c.wrapArea);
        EXPECT_EQ(text.LineCount(), c.lines) << c.text << " " << c.wrapArea.y << " " << c.fontSize;
        EXPECT_NEAR(text.FittingSize() / (0.82F * whole), c.fitting, 0.01) << c.text << " " << c.wrapArea.y;
    }
}

}  // namespace
}  // namespace vintaro::test

/*
 * Checks how a label breaks, measures, shrinks, cuts and marks up its text. The tests share one
 * label in a scene made anew for each of them; they change its text or box and then read the
 * results back without stepping a frame. Expected widths and heights come from the label's own
 * measuring calls, so the tests hold for whatever font is loaded.
 */
#include "scene/label.h"

#include "fixtures.h"
#include "scene/text_picture.h"

namespace vintaro::test {
namespace {

class LabelTest : public ::testing::Test {
protected:
    void Resize(float width, float height) { label.Object().Rect().SetSize({width, height}); }

    SceneDriver scene;
    // The box spans x 100 to 900 and y 100 to 500. Tests that read pixels or links count down from
    // the top edge at 500.
    Label& label = AddAt(scene.Root(), "Text", {100, 100, 800, 400}).Add<Label>("", 40);
};

TEST_F(LabelTest, WrapsAtBlanksAndHyphensAndElseInsideWords) {
    struct Case {
        const char* text;
        int lines;
    };
    // The box is exactly one word wide, so a second word or a hyphen more must wrap. Blanks at a
    // break and at the end add no line, and "\r\n" counts as one break, so "a\r\n\nb" has an empty
    // line in the middle.
    Resize(label.WidthOf("Ширина"), 400);
    for (const Case& c : {Case{"", 0}, Case{"Ширина", 1}, Case{"Ширина   Ширина ", 2}, Case{"a\r\n\nb", 3},
                          Case{"ab-abcde-ab", 3}, Case{"ШиринаШиринаШирина", 3}}) {
        EXPECT_EQ(label.SetText(c.text).LineCount(), c.lines) << c.text;
    }
    // Even without any width, each line takes one character, so the breaking comes to an end.
    Resize(0, 400);
    EXPECT_EQ(label.SetText("abc").LineCount(), 3);
    EXPECT_EQ(label.SetWrapping(false).LineCount(), 1);
    EXPECT_FALSE(label.Fits());
}

TEST_F(LabelTest, ASoftHyphenTakesRoomOnlyAsTheHyphenOfALineBrokenThere) {
    const float hyphenated = label.WidthOf("Шири-");
    const float start = label.WidthOf("Шири");
    EXPECT_EQ(label.WidthOf("Шири\u00adна"), label.WidthOf("Ширина"));

    Scene::Get().SetBackground(kWhite);
    label.SetText("Шири\u00adна").SetColor(kBlack).SetAlignment(Align::TopLeft).SetAutoSize(10, 40);
    Resize(hyphenated, 400);
    EXPECT_EQ(label.LineCount(), 2);
    EXPECT_EQ(label.ShownFontSize(), 40);
    bool drawsHyphen = false;
    // With two lines, half the height is one line. The scan runs down the middle of the hyphen's
    // place, between the ends of "Шири" and "Шири-", through the top line.
    const float line = label.HeightAt(hyphenated) / 2;
    for (float y = 500 - line; y < 500; ++y) drawsHyphen |= scene.PixelAt({100 + (start + hyphenated) / 2, y}).r < 128;
    EXPECT_TRUE(drawsHyphen);

    // Without room for its hyphen, a word is broken at an earlier soft hyphen, or else shrinks.
    label.SetText("Ши\u00adри\u00adна");
    // "Шири-" no longer fits, but "Ши-" does. The text after it has its only soft hyphen behind
    // "Шири" and must shrink instead.
    Resize(hyphenated - 2, 400);
    EXPECT_EQ(label.ShownFontSize(), 40);
    EXPECT_TRUE(label.Fits());
    label.SetText("Шири\u00adна");
    EXPECT_LT(label.ShownFontSize(), 40);
}

TEST_F(LabelTest, ThePreferredSizeHoldsTheTextOnOneLine) {
    label.SetText("Grüße aus Köln").SetMargins(Insets::Of(7.3F, 3));
    const float width = label.PreferredWidth();
    Resize(width, label.HeightAt(width));
    EXPECT_EQ(label.LineCount(), 1);
    EXPECT_TRUE(label.Fits());
    // The margins add 3 above and 3 below. One unit less of width forces a second line, which
    // doubles the height without those 6.
    EXPECT_NEAR(label.HeightAt(width - 1) - 6, 2 * (label.HeightAt(width) - 6), 0.01);
    EXPECT_GT(label.SetBold().PreferredWidth(), width);
}

TEST_F(LabelTest, AutoSizeShrinksRatherThanBreaksAWord) {
    label.SetText("Einstellungen");
    const float widthAtForty = label.PreferredWidth();
    label.SetAutoSize(10, 40);
    EXPECT_EQ(label.ShownFontSize(), 40);

    Resize(widthAtForty / 2, 400);
    EXPECT_NEAR(label.ShownFontSize(), 20, 0.3);
    EXPECT_EQ(label.LineCount(), 1);
    // The preferred width is that of the largest size, not of the shrunken text.
    EXPECT_EQ(label.PreferredWidth(), widthAtForty);

    Resize(800, 5);
    EXPECT_EQ(label.ShownFontSize(), 10);
}

TEST_F(LabelTest, AnEllipsisCutsLinesButNeverTheFirst) {
    label.SetText("one two three four five six").SetOverflow(TextOverflow::Ellipsis);
    EXPECT_TRUE(label.Fits());
    Resize(120, 100);
    EXPECT_EQ(label.LineCount(), 2);
    EXPECT_FALSE(label.Fits());
    Resize(120, 1);
    EXPECT_EQ(label.LineCount(), 1);
}

TEST_F(LabelTest, TagsAreTextUnlessRichTextIsOnAndTheyAreSound) {
    EXPECT_EQ(label.SetText("<b>x</b>").PreferredWidth(), label.WidthOf("<b>x</b>"));

    label.SetRichText(true);
    for (const char* literal :
         {"1 < 2 > 0", "<game message>", "</b>", "<color=#12>", "<size=nan>", "<size=9e9>", "<u"}) {
        EXPECT_EQ(label.SetText(literal).PreferredWidth(), label.WidthOf(literal)) << literal;
    }
    const float x = label.WidthOf("x");
    // Tag names ignore case, may close out of order and may stay open.
    EXPECT_NEAR(label.SetText("<MARK=#FF000080><u><color=red>x</mark></u>x").PreferredWidth(), 2 * x, 0.01);
    // At size 40 the three letters count 2, 0.5 and 1 times the normal width.
    EXPECT_NEAR(label.SetText("<size=200%>x<size=20>x</size></size>x").PreferredWidth(), 3.5 * x, 0.01);
}

TEST_F(LabelTest, ALinkIsHitOnlyOnItsOwnCharacters) {
    label.SetRichText(true)
        .SetAlignment(Align::TopLeft)
        .SetText("See\nthe <link=\"https://a.example/?b=c\">terms</link>.");
    const float line = label.HeightAt(800) / 2;
    const float inLink = 100 + label.WidthOf("the te");
    EXPECT_EQ(label.LinkAt({inLink, 500 - 1.5F * line}), "https://a.example/?b=c");
    EXPECT_EQ(label.LinkAt({inLink, 500 - 0.5F * line}), std::nullopt);
    EXPECT_EQ(label.LinkAt({110, 500 - 1.5F * line}), std::nullopt);
}

TEST_F(LabelTest, ATextStripShrinksToStayWithinItsInsets) {
    const Bitmap strip = RenderTextStrip("https://example.org/a/long/link", {400, 60}, 40, 68, 8);
    // The extremes start crossed over, so a strip without dark pixels fails both checks.
    int first = strip.size.width;
    int last = 0;
    for (int y = 0; y < strip.size.height; ++y) {
        for (int x = 0; x < strip.size.width; ++x) {
            if (strip.At(x, y).r > 128) continue;
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    EXPECT_NEAR(first, 42, 3);
    EXPECT_NEAR(last, 358, 3);
}

}  // namespace
}  // namespace vintaro::test

// A tutorial's text, which comes from the server, in a rich-text label: measured, fitted, hit-tested and drawn.
#include <cmath>

#include "fuzz_support.h"
#include "scene/canvas.h"
#include "scene/label.h"
#include "scene/scene.h"
#include "scene/scene_object.h"
#include "scene/ui_rect.h"
#include "tutorial/screen/tutorial_rich_text.h"

namespace vintaro::test {
namespace {

constexpr Vec2 kArea{400, 200};

Label& AddLabel() {
    SceneObject& canvas = Scene::Get().Root().AddChild("Canvas");
    canvas.Add<Canvas>();
    SceneObject& object = canvas.AddChild("Text");
    object.Rect().SetSize(kArea);
    return object.Add<Label>().SetRichText(true);
}

void Use(Label& label) {
    Require(std::isfinite(label.PreferredWidth()) && std::isfinite(label.HeightAt(1)), "a text has a size");
    label.Fits();
    label.LinkAt(label.LinkBounds("a").value_or(Rect()).Center());
    Scene::Get().RunFrame();
}

void Check(std::string_view input) {
    // Shared by all inputs, since loading the fonts would take most of each run.
    static const DeviceRuntime runtime(FreshPlatform());
    static Label& label = AddLabel();
    label.SetText(TutorialRichText::KeepStandardFontInsideMark(input, kWhite));
    Use(label.ClearAutoSize().SetOverflow(TextOverflow::Overflow));
    Use(label.SetAutoSize(10, 40).SetOverflow(TextOverflow::Ellipsis));
}

}  // namespace
}  // namespace vintaro::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vintaro::test::Check(vintaro::test::AsText(data, size));
    return 0;
}

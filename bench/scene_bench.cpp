// The scene alone, at 540 x 960 in software: a board's worth of sprites and texts, and a long list.
#include <benchmark/benchmark.h>

#include "scene/image.h"
#include "scene/label.h"
#include "scene/layout.h"
#include "scene/scroll_view.h"
#include "scene/world.h"
#include "support/scene_driver.h"

namespace vintaro::test {
namespace {

constexpr std::string_view kHexagon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<path d="M0 50 25 0h50l25 50-25 50H25z" fill="#fff"/></svg>)";

void BuildBoard(SceneObject& root) {
    const Sprite hexagon = Sprite::Decode(kHexagon);
    root.AddChild("Background").SetLocalScale({6, 10}).Add<WorldSprite>(Sprite(), -10, Color::FromHex(0xCEE397));
    for (int column = 0; column < 10; ++column) {
        for (int row = 0; row < 13; ++row) {
            const Vec2 place{static_cast<float>(column) - 4.5F, static_cast<float>(2 * row + column % 2) - 12.5F};
            SceneObject& cell = root.AddChild("Cell").SetLocalPosition(place * Vec2{0.54F, 0.31F});
            cell.SetLocalScale({0.72F, 0.62F});
            cell.AddChild("Rim").Add<WorldSprite>(hexagon, 0, Color::FromHex(0x5A6E46));
            cell.AddChild("Face").SetLocalScale({0.9F, 0.9F}).Add<WorldSprite>(hexagon, 1, Color::FromHex(0xF0F8E0));
            cell.AddChild("Text").Add<WorldText>(0.4F, 2).SetText(std::to_string(column * row));
        }
    }
}

ScrollView& BuildList(SceneObject& root) {
    auto& view = root.AddChild("List").Add<ScrollView>();
    view.Content().Add<VerticalLayout>(LayoutOptions{.spacing = 2, .width = ChildSize::Expanded});
    view.Content().Add<HeightFitter>();
    for (int i = 0; i < 1000; ++i) {
        SceneObject& row = view.Content().AddChild("Row");
        row.Add<LayoutSizes>().SetHeight(68);
        row.Add<Image>(Color::FromHex(0x121C2D)).SetCornerRadius(8);
        row.AddChild("Text").Add<Label>("A saved game, number " + std::to_string(i));
    }
    return view;
}

void UpdateBoard(benchmark::State& state) {
    SceneDriver scene;
    BuildBoard(scene.Root());
    for (auto _ : state) {
        Scene::Get().RequestRedraw();
        scene.MoveTo({500, 500});
    }
}
BENCHMARK(UpdateBoard)->Name("Scene/update board")->Unit(benchmark::kMillisecond);

void DrawBoard(benchmark::State& state) {
    SceneDriver scene;
    BuildBoard(scene.Root());
    for (auto _ : state) {
        Scene::Get().RequestRedraw();
        Scene::Get().RunFrame();
    }
}
BENCHMARK(DrawBoard)->Name("Scene/draw board")->Unit(benchmark::kMillisecond);

void ScrollList(benchmark::State& state) {
    SceneDriver scene;
    ScrollView& view = BuildList(scene.Root());
    scene.MoveTo({500, 500});
    int frame = 0;
    for (auto _ : state) {
        view.SetVerticalPosition(static_cast<float>(++frame % 500) / 500);
        Scene::Get().RunFrame();
    }
}
BENCHMARK(ScrollList)->Name("Scene/scroll 1000 rows")->Unit(benchmark::kMillisecond);

void OpenList(benchmark::State& state) {
    SceneDriver scene;
    for (auto _ : state) {
        scene.Root().DestroyChildren();
        BuildList(scene.Root());
        Scene::Get().RunFrame();
    }
}
BENCHMARK(OpenList)->Name("Scene/open 1000 rows")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vintaro::test

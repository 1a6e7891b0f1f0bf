// Small pieces of scene that the tests of this folder share.
#pragma once

#include <ostream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/button.h"
#include "scene/image.h"
#include "scene/layout.h"
#include "scene/scroll_view.h"
#include "support/scene_driver.h"

namespace vintaro::test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// What happened, in order.
using Trace = std::vector<std::string>;

inline constexpr float kRowHeight = 100;

/// `bounds` is relative to the parent's bottom-left corner.
inline SceneObject& AddAt(SceneObject& parent, std::string name, Rect bounds) {
    SceneObject& object = parent.AddChild(std::move(name));
    object.Rect().Place(Align::BottomLeft, bounds.Size(), bounds.Min());
    return object;
}

/// Notes its name in the trace when it is clicked.
inline Button& MakeButton(SceneObject& object, Trace& trace) {
    object.Add<Image>();
    return object.Add<Button>([&trace, name = object.Name()] { trace.push_back(name); });
}

/// A list of buttons "Row 0", "Row 1", ...
inline ScrollView& MakeList(SceneObject& object, int rows, Trace& trace) {
    auto& view = object.Add<ScrollView>();
    view.Content().Add<VerticalLayout>(LayoutOptions{.width = ChildSize::Expanded});
    view.Content().Add<HeightFitter>();
    for (int i = 0; i < rows; ++i) {
        SceneObject& row = view.Content().AddChild("Row " + std::to_string(i));
        row.Add<LayoutSizes>().SetHeight(kRowHeight);
        MakeButton(row, trace);
    }
    return view;
}

MATCHER_P4(LiesAt, x, y, width, height, "") {
    const Rect bounds = arg.Rect().ScreenBounds();
    *result_listener << "lies at " << bounds.x << ", " << bounds.y << ", " << bounds.width << " x " << bounds.height;
    return (bounds.Min() - Vec2{static_cast<float>(x), static_cast<float>(y)}).Length() < 0.01F &&
           (bounds.Size() - Vec2{static_cast<float>(width), static_cast<float>(height)}).Length() < 0.01F;
}

}  // namespace vintaro::test

namespace vintaro {

inline void PrintTo(const SceneObject& object, std::ostream* out) {
    *out << object.Path();
}

}  // namespace vintaro

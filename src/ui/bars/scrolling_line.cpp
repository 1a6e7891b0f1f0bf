/*
 * Fits one line of text into a bar in up to three steps: the auto-size range first, then the
 * smallest size, then horizontal scrolling between two edge zones. SetText and OnLaidOut both lead
 * to Fit, which chooses the step; IsScrolling reads the choice back from the scroll view's axes,
 * so no separate flag has to be kept in step.
 */
#include "ui/bars/scrolling_line.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "base/text.h"
#include "scene/button.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/scene_object.h"
#include "scene/scroll_view.h"
#include "ui/bars/game_message_bar_text_fit.h"
#include "ui/theme/tarvo_ui_theme.h"

namespace vintaro {
namespace {

constexpr Color kEdgeZoneTint = kBlack.WithAlpha(0.12F);
constexpr float kEdgeZoneShare = 0.1F;
/// Between an edge zone and the text.
constexpr float kEdgeZoneGap = 6;
// A share of the viewport's width: when that is 400, one click on a zone moves the text by 100.
constexpr float kPageShare = 0.25F;

SceneObject& AddEdgeZone(SceneObject& parent, std::string name, std::string glyph, float fromX,
                         std::function<void()> onClick) {
    SceneObject& zone = parent.AddChild(std::move(name), Active::No);
    zone.Rect().Span({fromX, 0}, {fromX + kEdgeZoneShare, 1});
    zone.Add<Image>(kEdgeZoneTint).SetCornerRadius(TarvoUiTheme::ButtonCornerRadius);
    zone.Add<Button>(std::move(onClick));

    auto& label = zone.AddChild("Glyph").Add<Label>(std::move(glyph));
    GameMessageBarTextFit::ApplyAutoSizeRange(label);
    label.SetAlignment(Align::Center).SetBold();
    return zone;
}

// Works on decoded characters, so that each control character becomes one space and multi-byte
// characters stay whole.
std::string OnOneLine(std::string_view text) {
    std::u32string line = DecodeUtf8(text);
    std::replace_if(line.begin(), line.end(), IsControl, U' ');
    return EncodeUtf8(line);
}

}  // namespace

// The members are initialised in the order of their declaration, and label_ is made inside the
// content of scroll_, so scroll_ must stay declared before it.
ScrollingLine::ScrollingLine(SceneObject& object)
    : Component(object),
      leftZone_(AddEdgeZone(object, "ScrollLeftZone", "‹", 0, [this] { Page(-1); })),
      scroll_(object.AddChild("ReadOnlyScroll").Add<ScrollView>(ScrollAxes::Horizontal).SetInertia(false)),
      label_(scroll_.Content().AddChild("ReadOnlyLabel").Add<Label>()),
      rightZone_(AddEdgeZone(object, "ScrollRightZone", "›", 1 - kEdgeZoneShare, [this] { Page(1); })) {
    Fit();
}

void ScrollingLine::SetText(std::string_view text) {
    std::string line = OnOneLine(text);
    // Compares the cleaned line, the form in which the label holds it. Going on to Fit would put
    // the offset back to the start.
    if (line == label_.Text()) return;
    label_.SetText(std::move(line));
    Fit();
}

float ScrollingLine::TextWidth() const {
    return label_.WidthOf(label_.Text());
}

bool ScrollingLine::IsScrolling() const {
    return scroll_.Axes() == ScrollAxes::Horizontal;
}

void ScrollingLine::OnLaidOut() {
    if (Object().Rect().Width() != fittedWidth_) Fit();
}

void ScrollingLine::Fit() {
    using namespace GameMessageBarTextFit;
    fittedWidth_ = Object().Rect().Width();

    // An earlier fit may have locked the label to the smallest size, so the range is restored
    // before measuring.
    ApplyAutoSizeRange(label_);
    if (NeedsHorizontalScroll(label_.PreferredWidth(), fittedWidth_)) LockToMinFontSize(label_);
    // Measured again, because the lock changes the preferred width: a text too long at first may
    // fit now.
    const bool scrolls = NeedsHorizontalScroll(label_.PreferredWidth(), fittedWidth_);

    leftZone_.SetActive(scrolls);
    rightZone_.SetActive(scrolls);
    if (scrolls) {
        // In a bar 500 wide each zone takes 50, and the gaps leave 388 for the text.
        scroll_.Object().Rect().Span({kEdgeZoneShare, 0}, {1 - kEdgeZoneShare, 1}, Insets::Of(kEdgeZoneGap, 0));
    } else {
        scroll_.Object().Rect().Stretch();
    }
    scroll_.SetAxes(scrolls ? ScrollAxes::Horizontal : ScrollAxes::None);
    scroll_.Content().Rect().SetWidth(scrolls ? label_.PreferredWidth() : fittedWidth_);
    scroll_.SetOffset({});
}

void ScrollingLine::Page(float direction) {
    scroll_.StopMovement();
    scroll_.SetOffset(scroll_.Offset() + Vec2{direction * kPageShare * scroll_.Viewport().Rect().Width(), 0});
}

}  // namespace vintaro

/*
 * Shows the current option in a caption and builds a fresh list object each time it opens. The
 * list covers the screen, places its panel once in its constructor from the dropdown's bounds, and
 * reports a chosen row back through Choose. An open list depends on the selection: Open selects
 * the dropdown first, keys reach the list through OnKey, and losing the selection closes it. Row
 * indices are option indices, so the list has to go when the options change.
 */
#include "scene/dropdown.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "platform/device.h"
#include "platform/input.h"
#include "scene/canvas.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/layout.h"
#include "scene/scene_object.h"
#include "scene/scroll_view.h"

namespace vintaro {

namespace {

constexpr int kListSortOrder = 30000;
constexpr float kListBorder = 2;
constexpr float kScreenMargin = 8;
constexpr float kScrollbarWidth = 8;
constexpr float kMarkWidth = 4;
// The right inset of 44 holds the arrow (24) and its own inset (12), which leaves 8 between
// caption and arrow.
constexpr Insets kCaptionInsets{.left = 16, .right = 44};
constexpr float kArrowSide = 24;
constexpr float kArrowInset = 12;

}  // namespace

/// Covers the screen, so that a press anywhere else only closes it, and holds the panel of options.
class Dropdown::List final : public PointerHandler {
public:
    List(SceneObject& object, Dropdown& owner)
        : PointerHandler(object),
          owner_(owner),
          style_(owner.listStyle_),
          panel_(object.AddChild("Panel")),
          view_(panel_.Add<ScrollView>()) {
        // A canvas of its own gives the list a new sort order and also drops the clip of its
        // ancestors, so a scroll view around the dropdown does not cut it off.
        object.Add<Canvas>(kListSortOrder);
        // Keeps a layout group on the dropdown's object from arranging the list as a member.
        object.Add<LayoutSizes>().SetIgnored();
        // Invisible, but hit tests ask TakesHits and not the colour, so this image catches presses
        // all over the screen.
        object.Add<Image>(kTransparent);
        object.Rect().SetAnchors({}, {}).SetScreenBounds(Rect::FromCorners({}, Device::ScreenSize()));

        panel_.Add<Image>(style_.background).SetCornerRadius(style_.cornerRadius).SetBorder(kListBorder, style_.border);
        view_.SetInertia(false).Viewport().Rect().Stretch(Insets::All(kListBorder));
        view_.Content().Add<VerticalLayout>(LayoutOptions{.width = ChildSize::Expanded});
        view_.Content().Add<HeightFitter>();

        float widest = 0;
        for (const std::string& option : owner.options_) widest = std::max(widest, AddRow(option).PreferredWidth());
        PlacePanel(widest);
        MoveHighlight(owner.value_);
    }

    int Highlighted() const { return highlighted_; }

    void MoveHighlight(int index) {
        // Stops at the ends instead of wrapping round: Down on the last row stays there. The upper
        // limit needs at least one row, which Open ensures by refusing empty options.
        Highlight(Clamp(index, 0, RowCount() - 1));
        view_.ScrollIntoView(view_.Content().ChildAt(highlighted_));
    }

    // Nothing may go on to the dropdown, or to the scroll view that it stands in.
    bool OnPress(const PointerEvent& event) override {
        if (!panel_.Rect().Contains(event.position)) owner_.Close();
        return true;
    }
    bool OnClick(const PointerEvent& /*event*/) override { return true; }
    bool OnBeginDrag(const PointerEvent& /*event*/) override { return true; }
    bool OnWheel(const PointerEvent& /*event*/) override { return true; }

private:
    int RowCount() const { return view_.Content().ChildCount(); }

    Label& AddRow(const std::string& option) {
        // Read before the row is added, so the first row gets 0 and the index matches `options_`.
        const int index = RowCount();
        SceneObject& row = view_.Content().AddChild("Item " + std::to_string(index));
        row.Add<LayoutSizes>().SetFixedHeight(style_.itemHeight);
        row.Add<Image>(kTransparent).SetCornerRadius(style_.cornerRadius - kListBorder);

        PointerEvents& events = row.Add<PointerEvents>();
        events.clicked.Listen([this, index](const PointerEvent&) { owner_.Choose(index); });
        events.entered.Listen([this, index](const PointerEvent& event) {
            // Rows that scroll under a resting mouse must not take the highlight from the arrow keys.
            if (event.delta != Vec2{}) Highlight(index);
        });

        const bool isCurrent = index == owner_.value_;
        if (isCurrent) {
            SceneObject& mark = row.AddChild("Mark");
            // Both anchors lie on the left edge, so the width comes from the negative right inset
            // alone. The height is the middle 60% of the row.
            mark.Rect().Span({0, 0.2F}, {0, 0.8F}, {.right = -kMarkWidth});
            mark.Add<Image>(style_.text).SetCornerRadius(kMarkWidth / 2);
        }
        return row.AddChild("Item Label")
            .Add<Label>(option, style_.fontSize, style_.text, style_.textAlign)
            .SetBold(isCurrent)
            .SetWrapping(false)
            .SetOverflow(TextOverflow::Ellipsis)
            .SetMargins(Insets::Of(style_.textInset, 0));
    }

    /// Below the dropdown, unless it fits only above or has more room there.
    void PlacePanel(float widestRow) {
        const Rect screen = Insets::All(kScreenMargin).Shrink(Rect::FromCorners({}, Device::ScreenSize()));
        const Rect anchor = owner_.Object().Rect().ScreenBounds();
        const float roomBelow = anchor.Bottom() - screen.Bottom();
        const float roomAbove = screen.Top() - anchor.Top();
        // Whole rows that fit between the two borders: a room of 200 with rows of 64 gives (200 -
        // 4) / 64, rounded down to 3.
        const auto rowsIn = [this](float room) { return FloorToInt((room - 2 * kListBorder) / style_.itemHeight); };

        const int wanted = style_.maxVisibleItems > 0 ? std::min(RowCount(), style_.maxVisibleItems) : RowCount();
        // With 5 rows of 64 wanted, 200 below and 400 above, below holds 3 and has less room, so
        // the list goes above. There 6 would fit, and the clamp in the next line cuts that to 5.
        const bool below = rowsIn(roomBelow) >= wanted || roomBelow >= roomAbove;
        // At least one row, even when neither side has room for it; the corner is then clamped to
        // keep the panel on the screen.
        const int rows = Clamp(rowsIn(below ? roomBelow : roomAbove), 1, wanted);
        const bool scrolls = rows < RowCount();
        if (scrolls) view_.AddScrollbar(kScrollbarWidth, kTransparent, style_.border);

        // Rounded up so that the longest option does not lose a fraction of a pixel, then widened
        // by what the borders and the scrollbar take away.
        const float textWidth = std::ceil(widestRow) + 2 * kListBorder + (scrolls ? kScrollbarWidth : 0);
        const float ownWidth = std::max(style_.minWidth, anchor.width + style_.extraWidth);
        const Vec2 size{std::min(screen.width, std::max(ownWidth, textWidth)),
                        std::min(screen.height, static_cast<float>(rows) * style_.itemHeight + 2 * kListBorder)};
        // Lines up the right edges, then shifts the panel back inside the screen margin. With a
        // right edge at 300, a width of 400 and a left limit of 8, x would be -100 and becomes 8.
        const Vec2 corner{
            Clamp(anchor.Right() - size.x, screen.Left(), screen.Right() - size.x),
            Clamp(below ? anchor.Bottom() - size.y : anchor.Top(), screen.Bottom(), screen.Top() - size.y)};
        panel_.Rect().Place(Align::BottomLeft, size, corner);
    }

    void Highlight(int index) {
        // Clearing the old row before colouring the new one also works when both are the same, as
        // on the first call for option 0. Every row needs its Image for this.
        view_.Content().ChildAt(highlighted_).Get<Image>()->SetColor(kTransparent);
        highlighted_ = index;
        view_.Content().ChildAt(highlighted_).Get<Image>()->SetColor(style_.highlight);
    }

    Dropdown& owner_;
    DropdownListStyle style_;
    SceneObject& panel_;
    ScrollView& view_;
    int highlighted_ = 0;
};

Dropdown::Dropdown(SceneObject& object, const DropdownListStyle& listStyle)
    : Control(object),
      background_(object.Ensure<Image>(listStyle.background)),
      caption_(object.AddChild("Label").Add<Label>("", listStyle.fontSize, listStyle.text)),
      arrow_(object.AddChild("Arrow").Add<Label>("▼", kArrowSide, listStyle.text, Align::Center)),
      listStyle_(listStyle) {
    caption_.SetWrapping(false).SetOverflow(TextOverflow::Ellipsis).Object().Rect().Stretch(kCaptionInsets);
    arrow_.SetWrapping(false).Object().Rect().Place(Align::Right, {kArrowSide, kArrowSide}, {-kArrowInset, 0});
}

void Dropdown::SetOptions(std::vector<std::string> options, int value) {
    // Compared before the move below. The rows of an open list carry texts and indices of the old
    // options, so it must not outlive them.
    if (options != options_) Close();
    options_ = std::move(options);
    SetValue(value, Notify::No);
}

void Dropdown::SetValue(int value, Notify notify) {
    // With three options 7 becomes 2; with none the result is 0, and the caption is left empty.
    value = Clamp(value, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    // Set even when the index stays the same, because SetOptions may have put another text there.
    caption_.SetText(options_.empty() ? "" : options_[static_cast<size_t>(value)]);
    // Compares the clamped value: asking for 7 while the last of three options is current fires
    // nothing. The value is stored before the event, so listeners read the new one.
    if (std::exchange(value_, value) != value && notify == Notify::Yes) changed.Fire(value);
}

void Dropdown::Open() {
    if (options_.empty()) return;
    Select();
    // Tested after Select, since selecting can run listeners that open the list or move the
    // selection on. A list without the selection would get no keys and no OnDeselect to close it.
    if (IsOpen() || !IsSelected()) return;
    // The list reads the dropdown's screen bounds while it is constructed, so pending layout has
    // to be settled first.
    RebuildLayout(Object());
    list_ = Object().AddChild("List").Add<List>(*this);
}

void Dropdown::Close() {
    if (list_) list_->Object().Destroy();
}

bool Dropdown::Submit() {
    Open();
    return IsOpen();
}

void Dropdown::OnDeselect() {
    Close();
}

void Dropdown::OnScreenResized() {
    // The cover and the panel were sized for the old screen and are not placed again.
    Close();
}

bool Dropdown::OnKey(const KeyStroke& stroke) {
    // While closed it leaves all keys alone, so Return can still reach whatever handles it next.
    if (!IsOpen()) return false;
    switch (stroke.key) {
        case Key::Up:
        case Key::Down:
            list_->MoveHighlight(list_->Highlighted() + (stroke.key == Key::Up ? -1 : 1));
            return true;
        case Key::Return:
            // A repeat is swallowed without choosing; otherwise holding the Return that opened the
            // list would pick an option at once.
            if (!stroke.repeat) Choose(list_->Highlighted());
            return true;
        case Key::Escape:
            Close();
            return true;
        default:
            return false;
    }
}

void Dropdown::Choose(int value) {
    // Closing comes first, so that a listener of `changed` does not have a list it opens closed
    // again afterwards.
    Close();
    SetValue(value);
}

}  // namespace vintaro

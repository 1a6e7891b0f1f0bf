/*
 * Puts a message and one or two buttons into an OverlayFrame that is built once and reused. Ask
 * and Tell set or clear the two callbacks and then go through Open, which sets the text, picks the
 * buttons and shows the frame. A button press or Esc ends in Answer, which hides the box first and
 * runs the chosen callback last.
 */
#include "ui/overlays/confirm_dialog.h"

#include <algorithm>

#include "ui/tarvo_dialog_scaffold.h"

namespace vintaro {

using namespace TarvoDialogScaffold;

namespace {

/// A question that quotes a very long name is cut, so that the buttons stay on the screen.
void SizeMessage(Label& message, const DialogLayoutMetrics& metrics) {
    message.SetMargins({.bottom = metrics.LabelRowHeight / 2});
    const float restOfBox = PanelPadding(metrics).Vertical() + metrics.Spacing + metrics.ButtonHeight;
    // The whole box may take 70 % of the column's height. What its padding, spacing and button row
    // need comes off that, and the text may fill the rest.
    const float room = metrics.HeightLayoutUnits(TarvoUiTheme::DialogContextMenuMaxHeightPercent) - restOfBox;
    // Taken off twice: for the margins that OverlayFrame::Relayout leaves beside the box, and for
    // the padding inside it. With 35 on each side of a column 1000 wide, the box is 930 and the
    // text 860 wide.
    const float width = metrics.VirtualScreenLayoutWidth - 2 * PanelPadding(metrics).Horizontal();
    // Text that fits gets nullopt, which also lifts the limit left by an earlier, longer message.
    message.Object().Ensure<LayoutSizes>().SetPreferredHeight(message.HeightAt(width) > room ? std::optional(room)
                                                                                             : std::nullopt);
}

}  // namespace

ConfirmDialog& ConfirmDialog::Create(SceneObject& parent, std::string name, std::optional<int> sortOrder) {
    OverlayFrame& frame = OverlayFrame::Create(
        parent, std::move(name), {.kind = OverlayKind::Box, .sortOrder = sortOrder, .panelName = "ConfirmBox"});
    return frame.Object().Add<ConfirmDialog>(frame);
}

ConfirmDialog::ConfirmDialog(SceneObject& object, OverlayFrame& frame)
    : Component(object),
      frame_(frame),
      message_(CreateDimLabel(frame.Panel(), "ConfirmText", {}, frame.Metrics())),
      buttons_(CreateButtonRow(frame.Panel(), "Buttons", frame.Metrics())),
      no_(CreateActionButton(
          buttons_, "No", TextKey("panel.no"), [this] { Answer(onNo_); }, frame.Metrics(), &frame.Scope())),
      yes_(CreateActionButton(
          buttons_, "Yes", TextKey("panel.yes"), [this] { Answer(onYes_); }, frame.Metrics(), &frame.Scope())),
      ok_(CreateActionButton(
          buttons_, "Ok", TextKey("panel.ok"), [this] { Answer(nullptr); }, frame.Metrics(), &frame.Scope())) {
    message_.SetOverflow(TextOverflow::Ellipsis);
    FollowMetrics(message_.Object(), frame.Metrics(),
                  [this](const DialogLayoutMetrics& now) { SizeMessage(message_, now); });
    // After Tell onNo_ is empty, so Esc then just closes the box.
    frame.Scope().SetCancelAction([this] { Answer(onNo_); });
}

void ConfirmDialog::Ask(Caption message, std::function<void()> onYes, std::function<void()> onNo) {
    onYes_ = std::move(onYes);
    onNo_ = std::move(onNo);
    Open(std::move(message), {&no_, &yes_});
}

void ConfirmDialog::Tell(Caption message) {
    onYes_ = nullptr;
    onNo_ = nullptr;
    Open(std::move(message), {&ok_});
}

void ConfirmDialog::Open(Caption message, std::initializer_list<const Button*> shown) {
    // The text must be in place before Show, whose layout pass has SizeMessage measure it.
    SetCaption(message_, std::move(message));
    for (Button* button : {&no_, &yes_, &ok_}) {
        button->Object().SetActive(std::ranges::find(shown, button) != shown.end());
    }
    frame_.Show();
}

void ConfirmDialog::Hide() {
    onYes_ = nullptr;
    onNo_ = nullptr;
    frame_.Hide();
}

// Takes the callback by value, since Hide empties onYes_ and onNo_. Because it runs last, it may
// call Ask or Tell on this same dialog without the new message being hidden again.
void ConfirmDialog::Answer(std::function<void()> answer) {
    // Hiding drops the stored answers.
    const std::function<void()> chosen = std::move(answer);
    Hide();
    if (chosen) chosen();
}

}  // namespace vintaro

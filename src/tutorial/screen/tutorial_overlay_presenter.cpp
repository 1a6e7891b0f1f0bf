/*
 * Builds a hidden panel with a backdrop and leads through its texts with a single button, which
 * closes both on the last step. EnsureBuilt creates everything once and ends with UpdateStep; from
 * then on stepIndex_ alone decides the body text and the button's caption. Skip, cancel and the
 * last step all go through Hide.
 */
#include "tutorial/screen/tutorial_overlay_presenter.h"

#include <array>

#include "ui/tarvo_dialog_scaffold.h"
#include "ui/theme/tarvo_ui_theme.h"

namespace vintaro {
namespace {

using namespace TarvoDialogScaffold;

constexpr std::array TutorialStepKeys{"tutorial.step1", "tutorial.step2", "tutorial.step3", "tutorial.step4"};
constexpr float kSpacing = 16;

}  // namespace

void TutorialOverlayPresenter::EnsureBuilt() {
    // panel_ marks the whole overlay as built: the backdrop is set just before it, so Hide needs
    // to test no other pointer.
    if (panel_ != nullptr) return;
    backdrop_ = &parent_.AddChild("TutorialBackdrop", Active::No);
    backdrop_->Add<Image>(TarvoUiTheme::ModalOverlay);

    panel_ = &parent_.AddChild("TutorialPanel", Active::No);
    panel_->Rect().Span({0.08F, 0.12F}, {0.92F, 0.88F});
    panel_->Add<Image>(TarvoUiTheme::PanelBackground);
    panel_->Add<VerticalLayout>(LayoutOptions{.spacing = kSpacing,
                                              .padding = Insets::All(24),
                                              .align = Align::Top,
                                              .width = ChildSize::Expanded,
                                              .height = ChildSize::Own});

    Label& title = panel_->AddChild("Title").Add<Label>();
    TarvoUiStyles::ApplyTitleLabel(title);
    title.SetFontSize(MobileUiFontScale::ScaledTextFontSize(36)).SetBold().SetAlignment(Align::Center);
    SetCaption(title, TextKey("tutorial.title"));

    SceneObject& body = panel_->AddChild("Body");
    body.Add<LayoutSizes>().SetMinHeight(240).SetFlexibleHeight(1);
    bodyLabel_ = &body.Add<Label>();
    TarvoUiStyles::ApplyBodyLabel(*bodyLabel_);
    bodyLabel_->SetFontSize(MobileUiFontScale::ScaledTextFontSize(22)).SetAlignment(Align::TopLeft);

    BuildButtons();
    // Last, because it writes to both bodyLabel_ and nextButton_.
    UpdateStep();
}

void TutorialOverlayPresenter::Hide() {
    if (panel_ == nullptr) return;
    panel_->SetActive(false);
    backdrop_->SetActive(false);
}

void TutorialOverlayPresenter::BuildButtons() {
    const DialogLayoutMetrics metrics = DialogLayoutMetrics::Compute();
    TarvoDialogInputScope& scope = TarvoDialogInputScope::Attach(*panel_);
    SceneObject& row = CreateButtonRow(*panel_, "Buttons", metrics);
    CreateKeyButton(row, "tutorial.skip", [this] { Hide(); }, metrics, &scope);
    nextButton_ = &CreateKeyButton(row, "tutorial.next", [this] { Next(); }, metrics, &scope);
    scope.SetCancelAction([this] { Hide(); });
    scope.SetFirstFocus(*nextButton_);
}

void TutorialOverlayPresenter::Next() {
    if (stepIndex_ + 1 == TutorialStepKeys.size()) {
        Hide();
        return;
    }
    ++stepIndex_;
    UpdateStep();
}

void TutorialOverlayPresenter::UpdateStep() {
    SetCaption(*bodyLabel_, TextKey(TutorialStepKeys.at(stepIndex_)));
    // With four steps, index 2 still offers the next one, as 3 is below 4; index 3 is the last,
    // and the press after it closes the panel.
    SetButtonLabel(*nextButton_, TextKey(stepIndex_ + 1 < TutorialStepKeys.size() ? "tutorial.next" : "tutorial.done"));
}

}  // namespace vintaro

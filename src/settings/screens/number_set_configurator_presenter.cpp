/*
 * Builds the dialog anew on each `Show` and drives it from a `NumberSetDraft`. A dropdown changes
 * the draft, and `RefreshParameters` then writes the draft back into the rows and the preview, so
 * the draft is the only holder of the choice. Apply hands the resulting code to the caller, whose
 * answer either closes the dialog or appears in it as a refusal. The draft outlives the frame,
 * which is held weakly and destroyed by `Hide`.
 */
#include "settings/screens/number_set_configurator_presenter.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/numeric.h"
#include "board/numbers/allowed_numbers.h"
#include "board/rules/game_app.h"
#include "ui/tarvo_dialog_scaffold.h"
#include "ui/widgets/status_line.h"

namespace vintaro {
namespace {

using namespace TarvoDialogScaffold;

constexpr const char* kRootName = "NumberSetConfigurator_v3";
constexpr Color kBackdrop = kBlack.WithAlpha(0.45F);
constexpr float kMaxListHeightPercent = 45;

/// In the order of `NumberSetDraft::Kind`.
constexpr std::array kKindKeys{"game.number_set.kind.integers", "game.number_set.kind.cyclic",
                               "game.number_set.kind.permutation", "game.number_set.kind.direct_sum2",
                               "game.number_set.kind.direct_sum3"};

std::string ParameterDropdownName(int parameter) {
    // Counts from 1 in the name: parameter 0 is `Param1Dropdown`. `RefreshParameters` finds the
    // rows by the same names.
    return fmt::format("Param{}Dropdown", parameter + 1);
}

Dropdown& AddDropdown(OverlayFrame& frame, std::string name, std::function<void(int)> onChanged) {
    Dropdown& dropdown =
        CreateDropdown(frame.Panel(), std::move(name), frame.Metrics(), std::move(onChanged), &frame.Scope());
    FollowMetrics(dropdown.Object(), frame.Metrics(), [&dropdown](const DialogLayoutMetrics& metrics) {
        // If 45 percent of the height is 360 units and an item takes 50, the quotient 7.2 gives 7
        // visible rows. A very low screen still gets one.
        const float fitting = metrics.HeightLayoutUnits(kMaxListHeightPercent) / dropdown.ListStyle().itemHeight;
        ApplyDropdownLayout(dropdown, std::max(1, FloorToInt(fitting)), metrics);
    });
    return dropdown;
}

}  // namespace

void NumberSetConfiguratorPresenter::Show(std::string_view currentCode, Applied applied, SceneObject& parent,
                                          std::optional<bool> hidePermutationKinds) {
    // Removes a dialog that is still open, so that there is at most one frame.
    Hide();
    // Must come before `AddDropdowns`, which reads the offered kinds and the current one from the
    // draft.
    draft_.Seed(currentCode, hidePermutationKinds.value_or(GameApp::DiagonalProduct()));

    // Hides before firing, so that listeners find the dialog closed. The Close button hides
    // without firing, which leaves the screen beneath open.
    const auto escape = [this] {
        Hide();
        escaped.Fire();
    };
    frame_ =
        OverlayFrame::Create(parent, kRootName, {.kind = OverlayKind::Box, .backdrop = kBackdrop, .onCancel = escape});
    CreateTitle(frame_->Panel(), "Title", TextKey("game.number_set.title"), frame_->Metrics());
    AddDropdowns();
    CreateDimLabel(frame_->Panel(), "Preview", {}, frame_->Metrics()).SetColor(kWhite);
    StatusLine::Create(frame_->Panel(), "Refusal", frame_->Metrics());
    AddButtons(std::move(applied));
    // Looks up the dropdowns, the preview and the refusal line by name, so all of them must exist
    // by now.
    RefreshParameters();
    frame_->Show();
}

void NumberSetConfiguratorPresenter::Hide() {
    if (frame_) frame_->Object().Destroy();
}

bool NumberSetConfiguratorPresenter::IsOpen() const {
    return frame_ && frame_->IsShown();
}

void NumberSetConfiguratorPresenter::AddDropdowns() {
    const std::vector<NumberSetDraft::Kind> kinds = draft_.OfferedKinds();
    // An option is a position among the offered kinds, not an enumeration value. With permutations
    // hidden, option 2 is `DirectSum2`, whose own value is 3; hence the captured list.
    Dropdown& kindDropdown = AddDropdown(*frame_, "KindDropdown", [this, kinds](int option) {
        draft_.ChooseKind(kinds.at(option));
        RefreshParameters();
    });
    std::vector<Caption> names;
    names.reserve(kinds.size());
    for (const NumberSetDraft::Kind kind : kinds) names.emplace_back(TextKey(kKindKeys.at(static_cast<size_t>(kind))));
    const auto current = std::ranges::find(kinds, draft_.CurrentKind()) - kinds.begin();
    SetDropdownOptions(kindDropdown, std::move(names), static_cast<int>(current));

    // Creates the rows for the largest kind at once; `RefreshParameters` shows as many as the
    // current kind needs.
    for (int parameter = 0; parameter < NumberSetDraft::kMaxParameters; ++parameter) {
        AddDropdown(*frame_, ParameterDropdownName(parameter), [this, parameter](int option) {
            draft_.ChooseOption(parameter, option);
            RefreshParameters();
        });
    }
}

void NumberSetConfiguratorPresenter::AddButtons(Applied applied) {
    const auto apply = [this, applied = std::move(applied)] {
        // A refused set leaves the dialog as the player set it, with the reason beside the buttons.
        if (const std::optional<Caption> refusal = applied(draft_.Code())) {
            // The callback is the caller's code and may itself have closed the dialog, so the
            // frame is checked again.
            if (frame_) frame_->Panel().At("Refusal").Get<StatusLine>()->Show(*refusal, StatusTone::Error);
            return;
        }
        Hide();
    };
    const auto close = [this] { Hide(); };
    SceneObject& row = CreateButtonRow(frame_->Panel(), "ButtonsRow", frame_->Metrics());
    CreateActionButton(row, "Apply", TextKey("game.number_set.apply"), apply, frame_->Metrics(), &frame_->Scope());
    CreateActionButton(row, "Close", TextKey("panel.close"), close, frame_->Metrics(), &frame_->Scope());
}

void NumberSetConfiguratorPresenter::RefreshParameters() {
    for (int parameter = 0; parameter < NumberSetDraft::kMaxParameters; ++parameter) {
        SceneObject& row = frame_->Panel().At(ParameterDropdownName(parameter));
        row.SetActive(parameter < draft_.ParameterCount());
        // Hidden rows keep their old options and are filled when a kind that uses them is chosen.
        if (row.IsActive())
            row.Get<Dropdown>()->SetOptions(draft_.ParameterOptions(), draft_.SelectedOption(parameter));
    }
    // A refusal concerns the code that was applied, so it goes as soon as the choice changes.
    frame_->Panel().At("Refusal").Get<StatusLine>()->Clear();
    const std::string code = draft_.Code();
    SetCaption(*frame_->Panel().At("Preview").Get<Label>(), code + " — " + AllowedNumbers::FormatDisplayName(code));
}

}  // namespace vintaro

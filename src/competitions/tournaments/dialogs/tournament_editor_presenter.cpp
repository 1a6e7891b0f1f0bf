/*
 * Edits a TournamentForm through controls that write straight into its draft, and sends the draft
 * to the server when the player saves. Choices that decide which other controls make sense, such
 * as the mode or the number set, change the form and then rebuild the whole body from it. The
 * prize picker and the number set configurator work the same way through callbacks. Saving ends
 * with a refresh of the competitions and then shows the tournament in the detail dialog, unless
 * the editor has been opened again in the meantime.
 */
#include "competitions/tournaments/dialogs/tournament_editor_presenter.h"

#include <algorithm>
#include <array>

#include "board/numbers/allowed_numbers.h"
#include "competitions/tournaments/dialogs/dialog_body_builder.h"
#include "competitions/tournaments/dialogs/prize_image_library_presenter.h"
#include "competitions/tournaments/dialogs/tournament_detail_presenter.h"
#include "competitions/tournaments/tournament_api.h"
#include "competitions/tournaments/tournament_format.h"
#include "competitions/tournaments/tournament_ui.h"
#include "settings/game_settings.h"

namespace vintaro {

namespace {

using TournamentApi::Draft;
using TournamentApi::PrizeImage;

// Pairs a label with the draft member it edits, so that one loop can build all the limit fields.
struct LimitField {
    std::string_view labelKey;
    std::optional<int> Draft::* limit;
};

constexpr std::array kLimitFields{
    LimitField{"tournament.editor.min_source", &Draft::gen_min_source},
    LimitField{"tournament.editor.max_source", &Draft::gen_max_source},
    LimitField{"tournament.editor.min_target", &Draft::gen_min_target},
    LimitField{"tournament.editor.max_target", &Draft::gen_max_target},
};

// The dropdown reports a position, which is looked up in this same array. Labels and codes
// therefore stay in step if the order changes.
constexpr std::array kGameKinds{GameLogicKindInfo::CodeHex, GameLogicKindInfo::CodeTet, GameLogicKindInfo::CodeRing};
// Each mode equals its position here, and BuildTasks relies on that: it passes the stored mode as
// the selected position and stores the chosen position as the mode.
constexpr std::array kTargetingModes{0, 1, 2};

std::string GameKindLabel(std::string_view code) {
    return HexLocalization::Get("settings.game_logic." + std::string(code));
}

// Keeps the order of the choices, because the handlers turn a chosen position back into a choice.
template <typename Choices, typename LabelOf>
std::vector<std::string> LabelsOf(const Choices& choices, LabelOf labelOf) {
    std::vector<std::string> labels;
    labels.reserve(choices.size());
    for (const auto& choice : choices) labels.push_back(labelOf(choice));
    return labels;
}

/// 0 for a code that is not among them.
template <typename Codes>
int PositionOf(const Codes& codes, std::string_view code) {
    const auto found = std::ranges::find(codes, code);
    return found == codes.end() ? 0 : static_cast<int>(found - codes.begin());
}

// The controls of these two write straight into a field of the form, which outlives them.

void AddTextField(DialogBodyBuilder& body, std::string_view labelKey, std::optional<std::string>& field, int limit) {
    // An unset field shows as empty text. Once edited it holds a string, even an empty one, and is
    // no longer unset.
    body.AddTextField(labelKey, field.value_or(""), limit, [&field](const std::string& text) { field = text; });
}

/// Offers 1 to `last`. An unset field shows `fallback`, and stays unset until something is chosen.
void AddCountDropdown(DialogBodyBuilder& body, std::string_view labelKey, std::optional<int>& field, int fallback,
                      int last) {
    std::vector<std::string> labels;
    for (int number = 1; number <= last; ++number) labels.push_back(std::to_string(number));
    // Positions start at 0 and counts at 1. With a fallback of 3 and a last of 10, an unset field
    // shows 3 at position 2, and choosing position 4 stores 5. A stored 12 is shown as 10, but
    // stays 12 until the player chooses. The clamp needs `last` to be at least 1.
    const int shown = std::clamp(field.value_or(fallback), 1, last);
    body.AddDropdown(labelKey, std::move(labels), shown - 1, [&field](int index) { field = index + 1; });
}

}  // namespace

TournamentEditorPresenter::TournamentEditorPresenter(TournamentUi& ui)
    : TournamentDialogBase(ui, "TournamentEditorRoot", TournamentUi::EditorSortingOrder) {}

void TournamentEditorPresenter::Open() {
    OpenWith(TournamentForm());
}

void TournamentEditorPresenter::Open(const TournamentApi::Tournament& tournament) {
    OpenWith(TournamentForm(tournament));
}

void TournamentEditorPresenter::OpenWith(TournamentForm form) {
    // The configurator's callback writes into the form, so it must not stay open from an earlier
    // opening and change the form of another tournament.
    numberSetConfigurator_.Hide();
    // Replaced before the dialog opens, since title and body are read from it. Assigning in place
    // keeps the address of the draft, to which the handlers of the controls refer.
    form_ = std::move(form);
    OpenDialog();
}

std::vector<std::string_view> TournamentEditorPresenter::Problems() const {
    return form_.Problems();
}

std::string TournamentEditorPresenter::Title() const {
    return HexLocalization::Get(form_.EditedId() ? "tournament.editor.title_edit" : "tournament.editor.title_new");
}

void TournamentEditorPresenter::BuildFooter() {
    // A second press while a save is still running is dropped, so it does not send the tournament
    // twice.
    AddFooterButton("tournament.save", [this] { RunUnlessBusy(SaveRoutine()); });
    AddCloseButton("tournament.cancel");
}

void TournamentEditorPresenter::BuildBody(DialogBodyBuilder& body) {
    AddTextField(body, "tournament.editor.name", form_.draft.name, TournamentForm::kMaxNameLength);
    AddTextField(body, "tournament.editor.description", form_.draft.description, TournamentForm::kMaxDescriptionLength);
    BuildVisibility(body);
    BuildPrize(body);
    BuildMode(body);
    // A manual tournament gets a hint instead of the settings for period, numbers, tasks and
    // limits.
    if (form_.IsManual()) {
        body.AddHint("tournament.editor.manual_hint");
        return;
    }
    BuildPeriodAndKind(body);
    BuildNumbers(body);
    BuildTasks(body);
    BuildLimits(body);
}

void TournamentEditorPresenter::BuildVisibility(DialogBodyBuilder& body) {
    body.AddRadioGroup("tournament.editor.visibility", {"tournament.visibility.open", "tournament.visibility.private"},
                       form_.IsPrivate() ? 1 : 0, [this](int index) {
                           // Position 1 is the private entry in the list of keys above, so the
                           // order of the two must not change alone. The rebuild then swaps the
                           // hint to match.
                           form_.SetPrivate(index == 1);
                           RebuildBody();
                       });
    body.AddHint(form_.IsPrivate() ? "tournament.editor.private_hint" : "tournament.editor.open_hint");
}

void TournamentEditorPresenter::BuildPrize(DialogBodyBuilder& body) {
    AddTextField(body, "tournament.editor.prize_name", form_.draft.prize_name, TournamentForm::kMaxPrizeNameLength);
    body.AddHint("tournament.editor.prize_name_hint");

    const PrizeImage& prize = form_.Prize();
    body.AddKeyText("tournament.editor.prize");
    body.AddPrizeRow({prize.image_url, prize.code},
                     prize.name.empty() ? HexLocalization::Get("tournament.editor.prize_default") : prize.name,
                     RowAction{"tournament.editor.prize_choose", [this] { PickPrize(); }});
}

void TournamentEditorPresenter::BuildMode(DialogBodyBuilder& body) {
    body.AddRadioGroup("tournament.editor.mode", {"tournament.mode.auto", "tournament.mode.manual"},
                       form_.IsManual() ? 1 : 0, [this](int index) {
                           form_.SetManual(index == 1);
                           RebuildBody();
                       });
}

void TournamentEditorPresenter::BuildPeriodAndKind(DialogBodyBuilder& body) {
    using TournamentFormat::AutoPeriods;
    // The handlers capture the draft in the form, not this local name, so they stay valid after
    // the method has returned.
    Draft& draft = form_.draft;
    body.AddDropdown("tournament.editor.period", LabelsOf(AutoPeriods, TournamentFormat::PeriodLabel),
                     PositionOf(AutoPeriods, draft.period_kind.value_or(std::string(TournamentForm::kDefaultPeriod))),
                     [&draft](int index) { draft.period_kind = AutoPeriods.at(static_cast<size_t>(index)); });
    body.AddDropdown("tournament.editor.game_logic", LabelsOf(kGameKinds, GameKindLabel),
                     PositionOf(kGameKinds, draft.gen_logic.value_or("")),
                     [&draft](int index) { draft.gen_logic = kGameKinds.at(static_cast<size_t>(index)); });
}

void TournamentEditorPresenter::BuildNumbers(DialogBodyBuilder& body) {
    body.AddKeyText("tournament.editor.number_set");
    body.AddButton(body.AddRow("NumberSetRow"), form_.NumberSetCode(), [this] { PickNumberSet(); });

    // Which representations are on offer depends on the number set, so a change of the set has to
    // rebuild the body.
    const std::vector<std::string> codes = TournamentFormat::RepresentationCodesFor(form_.NumberSetCode());
    body.AddDropdown("tournament.editor.representation", LabelsOf(codes, TournamentFormat::RepresentationLabel),
                     form_.SettleRepresentation(), [this, codes](int index) {
                         form_.draft.gen_representation = codes.at(static_cast<size_t>(index));
                     });
}

void TournamentEditorPresenter::BuildTasks(DialogBodyBuilder& body) {
    Draft& draft = form_.draft;
    body.AddDropdown("tournament.editor.targeting", LabelsOf(kTargetingModes, TournamentFormat::TargetingModeLabel),
                     draft.gen_targeting_mode.value_or(0), [&draft](int index) { draft.gen_targeting_mode = index; });
    AddCountDropdown(body, "tournament.editor.level", draft.gen_level, TournamentForm::kDefaultLevel,
                     GameSettings::MaxGameLevel);
    AddCountDropdown(body, "tournament.editor.task_count", draft.gen_task_count, TournamentApi::kDefaultTaskCount,
                     TournamentForm::kMaxTaskCount);
}

void TournamentEditorPresenter::BuildLimits(DialogBodyBuilder& body) {
    // For a finite group the four limits are replaced by a hint, and no limit can be entered.
    if (AllowedNumbers::IsFiniteGroupCode(form_.NumberSetCode())) {
        body.AddHint("tournament.editor.limits_finite");
        return;
    }
    for (const LimitField& field : kLimitFields) {
        // Refers to the member of the draft itself. The handler takes an optional, so a limit can
        // also become unset again.
        std::optional<int>& limit = form_.draft.*field.limit;
        body.AddIntegerField(field.labelKey, limit, [&limit](std::optional<int> value) { limit = value; });
    }
}

void TournamentEditorPresenter::PickPrize() {
    const auto onPicked = [this](const PrizeImage& image) {
        form_.ChoosePrize(image);
        RebuildBody();
    };
    const auto onRenamed = [this](const PrizeImage& image) {
        // A rename in the library matters here only if the form says that it changed something;
        // otherwise the body is left as it is.
        if (form_.NotePrizeRenamed(image)) RebuildBody();
    };
    Ui().Library().OpenPicker(onPicked, onRenamed);
}

void TournamentEditorPresenter::PickNumberSet() {
    const auto onApplied = [this](const std::string& code) -> std::optional<Caption> {
        form_.draft.gen_number_set = code;
        // Renews the code on the button, the representations and the limits, which all follow from
        // the number set.
        RebuildBody();
        return std::nullopt;
    };
    numberSetConfigurator_.Show(form_.NumberSetCode(), onApplied, Root());
}

Routine<> TournamentEditorPresenter::SaveRoutine() {
    // Nothing is sent while the form has a problem; the first one is shown instead.
    if (ShowProblem()) co_return;
    const Ticket opening = Opening();
    // Taken before the first wait, because another opening may replace the form while the request
    // is under way.
    const std::optional<int> editedId = form_.EditedId();
    SetStatus(TextKey("tournament.saving"));
    auto request = editedId ? TournamentApi::Update(*editedId, form_.draft) : TournamentApi::Create(form_.draft);
    const auto answer = co_await request;
    if (!answer.record) {
        // The error belongs to the opening that sent the request and is not shown in a later one.
        if (opening.IsCurrent()) SetError(answer.result);
        co_return;
    }

    if (opening.IsCurrent()) Close();
    // Runs even if the editor has been opened again, since the tournament has been saved in any
    // case.
    co_await Ui().RefreshCompetitionsRoutine();
    // The ticket is still current after Close. It is stale only if the editor was opened again
    // during the request or the refresh, and then the detail dialog must not come up over it.
    if (!opening.IsCurrent()) co_return;
    if (editedId) {
        // Refreshes the detail dialog if it is open, and does nothing otherwise.
        Ui().Detail().Reload();
    } else {
        Ui().OpenDetail(answer.record->id);
    }
}

}  // namespace vintaro

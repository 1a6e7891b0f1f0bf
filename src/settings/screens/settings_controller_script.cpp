/*
 * Builds the settings screen as one scrolling list and keeps it in step with a draft of the
 * settings. A row brings a handler that writes to the draft and usually a refresher that shows the
 * draft in its control. After a change all refreshers run, because rows depend on one another. The
 * draft begins in `OnEnable` and is discarded in `OnDisable`; in between, language and volumes
 * already take effect as a preview, and only `SaveChanges` stores them.
 */
#include "settings/screens/settings_controller_script.h"

#include <fmt/core.h>

#include "base/numeric.h"
#include "board/numbers/allowed_numbers.h"
#include "localization/hex_localization.h"
#include "settings/screens/settings_rows.h"
#include "ui/tarvo_dialog_scaffold.h"

namespace vintaro {
namespace {

using namespace TarvoDialogScaffold;

constexpr int kSortOrder = 100;

OverlayFrame& CreateFrame(SceneObject& parent, std::function<void()> onCancel) {
    return OverlayFrame::Create(
        parent, "SettingsScreen",
        {.sortOrder = kSortOrder, .panelName = "VirtualScreenSettingsContent", .onCancel = std::move(onCancel)});
}

SceneObject& CreateRowList(OverlayFrame& frame) {
    return CreateScrollArea(frame.Panel(), frame.Metrics(), "SettingsScroll", ScrollPadding::Panel, &frame.Scope())
        .Content;
}

/// At the bottom of its row, a caption stands closer to its own control than to the one above.
Label& CaptionRow(Label& label, std::string_view key) {
    SetCaption(label, TextKey(key));
    return label.SetAlignment(Align::BottomLeft);
}

const char* ButtonNameOf(GameLogicKind kind) {
    switch (kind) {
        case GameLogicKind::Tet:
            return "GameLogicTetButton";
        case GameLogicKind::Ring:
            return "GameLogicRingButton";
        // Covers the hexagonal kind as well as any value without a case of its own.
        default:
            return "GameLogicHexButton";
    }
}

}  // namespace

// The frame must be initialized before `rows_`, which is created inside it. The rows are then
// added from top to bottom.
SettingsControllerScript::SettingsControllerScript(SceneObject& object, SettingsHost& host)
    : Component(object),
      host_(host),
      draft_(UserConf::Instance()),
      frame_(CreateFrame(object, [this] { CancelChanges(); })),
      rows_(CreateRowList(frame_)) {
    CreateTitle(rows_, "Title", TextKey("settings.title"), frame_.Metrics());
    AddChoiceRow(SettingsRows::Language());
    for (const auto& row : SettingsRows::kVolumes) AddVolumeRow(row);
    AddChoiceRow(SettingsRows::Level());
    AddNumberSetRow();
    AddGameKindRows();
    for (const auto& row : SettingsRows::RulesAndSharing()) AddChoiceRow(row);
    for (const auto& row : SettingsRows::kRanges) AddRangeRow(row);
    AddActionButtons();
    frame_.Show();

    // Esc in the number-set dialog leaves this screen too, while the dialog's Close button returns
    // to it.
    numberSetDialog_.escaped.Listen([this] { CancelChanges(); });
    UserConf::Instance().SettingsReplaced.Listen(*this, [this] {
        // Without an open draft there is nothing to show; `OnEnable` refreshes the controls at the
        // next opening.
        if (draft_.IsOpen()) RefreshControls();
    });
    TarvoUiStyleProvider::ThemeChanged().Listen(*this, [this] { RefreshTheme(); });
}

void SettingsControllerScript::SaveChanges() {
    if (!HasUnsavedChanges()) return;
    // The result tells whether the stored changes call for a new puzzle or the player can go on
    // with the current one.
    const bool needsNewGame = draft_.Save(host_.GameMode());
    ApplyLanguageAndVolumes();
    ApplyStyle();
    if (needsNewGame) {
        host_.StartNewGeneratedGame();
    } else {
        host_.ReturnToGameFromSettings();
    }
}

// Leaves the draft alone, because `OnDisable` discards it whichever way the screen is left.
void SettingsControllerScript::CancelChanges() {
    host_.ReturnToGameFromSettings();
}

// `OnSettingsChanged` covers language, volumes and controls but not the style, so that is applied
// separately.
void SettingsControllerScript::ResetToDefaults() {
    draft_.ResetToDefaults();
    ApplyStyle();
    OnSettingsChanged();
}

void SettingsControllerScript::OnEnable() {
    host_.StopSfx();
    // The refreshers read the draft, so it has to begin before they run.
    draft_.Begin();
    RefreshControls();
    // The first focus goes to the first row, which must then be in view.
    rows_.GetInParents<ScrollView>()->SetOffset({});
}

void SettingsControllerScript::OnDisable() {
    // The dialog's Apply writes to the draft, so it must not stay open once the draft is
    // discarded.
    numberSetDialog_.Hide();
    // Has to be asked before `Discard`, which drops the very changes in question.
    const bool hadChanges = HasUnsavedChanges();
    draft_.Discard();
    // Takes back the preview: with a stored music volume of 80 and the slider left at 30, the
    // player hears 80 again.
    if (hadChanges) ApplyLanguageAndVolumes();
}

// The lambdas keep `row` by reference, so the row description must outlive the screen.
void SettingsControllerScript::AddChoiceRow(const SettingsRows::Choice& row) {
    const auto choose = [this, &row](int option) {
        row.choose(Settings(), option);
        OnSettingsChanged();
    };
    const std::string name(row.name);
    Label& label = CaptionRow(CreateLabel(rows_, name + "Label", frame_.Metrics()), row.labelKey);
    Dropdown& dropdown = CreateDropdown(rows_, name + "Dropdown", frame_.Metrics(), choose, &frame_.Scope());
    // The options are built again at each refresh, since they are computed from the current
    // settings.
    refreshers_.emplace_back(
        [this, &row, &dropdown] { SetDropdownOptions(dropdown, row.options(Settings()), row.selected(Settings())); });
    if (row.needsIntegers) DisableForFiniteSets(label, dropdown);
}

void SettingsControllerScript::AddVolumeRow(const SettingsRows::Volume& row) {
    const auto change = [this, &row](float percent) {
        // `row.percent` is a pointer to a member, so one function serves each volume. A slider
        // value of 39.6 is stored as 40.
        Settings().*row.percent = RoundToInt(percent);
        OnSettingsChanged();
    };
    const PercentSliderResult parts =
        CreatePercentSlider(rows_, std::string(row.name), frame_.Metrics(), change, &frame_.Scope());
    CaptionRow(parts.label, row.labelKey);
    refreshers_.emplace_back([this, &row, parts] {
        const int percent = Settings().*row.percent;
        // Without `Notify::No`, showing the value would count as a change by the player and start
        // another refresh.
        parts.slider.SetValue(static_cast<float>(percent), Notify::No);
        parts.valueLabel.SetText(HexLocalization::Format("settings.volume_percent", {{"value", percent}}));
    });
}

void SettingsControllerScript::AddNumberSetRow() {
    CaptionRow(CreateLabel(rows_, "NumberSignModeLabel", frame_.Metrics()), "settings.number_sign_mode");
    const auto open = [this] { OpenNumberSetDialog(); };
    Button& button = CreateActionButton(rows_, "NumberSetButton", {}, open, frame_.Metrics(), &frame_.Scope());
    refreshers_.emplace_back([this, &button] { SetButtonLabel(button, Settings().ResolvedNumberSetCode()); });
}

void SettingsControllerScript::AddGameKindRows() {
    CaptionRow(CreateLabel(rows_, "GameLogicLabel", frame_.Metrics()), "settings.game_logic");
    for (const GameLogicKind kind : GameLogicKindInfo::AllKinds) {
        // Reads the mask at each call, so the click handler and the refresher both see the current
        // state.
        const auto isEnabled = [this, kind] { return GameLogicKindInfo::Contains(Settings().GameLogicMask, kind); };
        const auto toggle = [this, kind, isEnabled] {
            // The settings may refuse the switch; then nothing has changed and no refresh is
            // needed.
            if (Settings().TrySetGameLogicEnabled(kind, !isEnabled())) OnSettingsChanged();
        };
        const TextKey caption("settings.game_logic." + GameLogicKindInfo::CodeOf(kind));
        Button& button =
            CreateActionButton(rows_, ButtonNameOf(kind), caption, toggle, frame_.Metrics(), &frame_.Scope());
        refreshers_.emplace_back([&button, isEnabled] {
            if (isEnabled()) {
                TarvoUiStyles::ApplyActionButton(button);
            } else {
                TarvoUiStyles::ApplyButtonColors(button, kSwitchedOffButtonColors);
            }
        });
    }
}

void SettingsControllerScript::AddRangeRow(const SettingsRows::Range& row) {
    // The text can be ignored here, because `changed` has already passed each edit to the draft.
    // The refresh then shows what the draft makes of it once typing is over.
    const auto endTyping = [this](const std::string& /*text*/) {
        draft_.EndTyping();
        RefreshControls();
    };
    const auto [label, input] =
        CreateIntegerField(rows_, std::string(row.name), frame_.Metrics(), endTyping, &frame_.Scope());
    CaptionRow(label, row.labelKey);
    input.changed.Listen([this, &row](const std::string& text) {
        draft_.TypeRange(row.field, text);
        RefreshControls();
    });
    refreshers_.emplace_back([this, &row, &input] {
        // Setting the same text again would move the caret.
        const std::string text = draft_.RangeText(row.field);
        // `Notify::No` keeps this from reaching `TypeRange` as if the player had typed it.
        if (input.Text() != text) input.SetText(text, Notify::No);
    });
    DisableForFiniteSets(label, input);
}

void SettingsControllerScript::AddActionButtons() {
    const auto add = [this](const char* name, const char* key, std::function<void()> action) -> Button& {
        return CreateActionButton(rows_, name, TextKey(key), std::move(action), frame_.Metrics(), &frame_.Scope());
    };
    add("ResetButton", "settings.reset_defaults", [this] { ResetToDefaults(); });
    Button& save = add("SaveButton", "settings.save_changes", [this] { SaveChanges(); });
    add("CancelButton", "settings.cancel", [this] { CancelChanges(); });
    // `SaveChanges` also returns early without changes; this makes it visible on the button.
    refreshers_.emplace_back([this, &save] { save.SetInteractable(HasUnsavedChanges()); });
}

// Finite groups leave these settings without use, so the caption is dimmed and the control locked.
// Choosing an infinite set undoes both at the next refresh.
void SettingsControllerScript::DisableForFiniteSets(Label& label, Control& control) {
    refreshers_.emplace_back([this, &label, &control] {
        const bool finite = AllowedNumbers::IsFiniteGroupCode(Settings().ResolvedNumberSetCode());
        const TarvoUiPalette palette = TarvoUiStyleProvider::Current();
        label.SetColor(finite ? palette.BodyTextDim : palette.BodyText);
        control.SetInteractable(!finite);
    });
}

void SettingsControllerScript::OpenNumberSetDialog() {
    const auto apply = [this](const std::string& code) -> std::optional<Caption> {
        if (Settings().SetNumberSetCode(code)) OnSettingsChanged();
        // This caller never refuses a code, so Apply closes the dialog even when the set stayed
        // the same.
        return std::nullopt;
    };
    // Passes the permutation rule explicitly, because the dialog's own default follows the game
    // being played, while here the kinds switched on in the draft must decide.
    numberSetDialog_.Show(Settings().ResolvedNumberSetCode(), apply, frame_.Object(),
                          Settings().RingIsOnlyEnabledLogic());
}

void SettingsControllerScript::OnSettingsChanged() {
    ApplyLanguageAndVolumes();
    RefreshControls();
}

void SettingsControllerScript::RefreshControls() {
    for (const auto& refresh : refreshers_) refresh();
}

void SettingsControllerScript::ApplyLanguageAndVolumes() {
    const std::string language = Settings().LanguageCode;
    // This method runs for each step of a dragged slider, so the language is shown again only if
    // it really differs.
    if (language != HexLocalization::CurrentLanguageCode()) host_.ShowLanguage(language);
    host_.ApplyVolumes(Settings().BackgroundMusicVolumePercent, Settings().SoundEffectsVolumePercent);
}

void SettingsControllerScript::ApplyStyle() {
    TarvoUiStyleProvider::ApplyFromGameSettings(Settings().MinimalYXRatioPercent);
    TarvoUiStyleProvider::ApplyAndRefresh();
}

void SettingsControllerScript::RefreshTheme() {
    TarvoUiStyles::ApplyPanelBackground(*frame_.Panel().Get<Image>());
    // Tests each row for every kind of control, since a child may be a caption, a button, a
    // dropdown or an input.
    for (SceneObject* row : rows_.Children()) {
        if (auto* label = row->Get<Label>()) TarvoUiStyles::ApplyBodyLabel(*label);
        if (auto* button = row->Get<Button>()) TarvoUiStyles::ApplyActionButton(*button);
        if (auto* dropdown = row->Get<Dropdown>()) TarvoUiStyles::ApplyDropdown(*dropdown);
        if (auto* input = row->Get<TextInput>()) TarvoUiStyles::ApplyInputField(*input);
    }
    // The title is a label as well and was just given the body style, so its own style must follow
    // the loop.
    TarvoUiStyles::ApplyTitleLabel(*rows_.At("Title").Get<Label>());
    // The loop has painted all buttons as switched on and all captions as normal. The refreshers
    // bring back the switched-off game kinds and the dimmed captions, so they must run last.
    RefreshControls();
}

}  // namespace vintaro

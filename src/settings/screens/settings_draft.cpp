/*
 * Choices go straight into the live GameSettings, while typed range limits wait as text in typed_
 * until EndTyping parses them in. Begin opens the edit whose baseline HasUnsavedChanges and Save
 * compare with, so it comes first. Save or Discard ends the visit.
 */
#include "settings/screens/settings_draft.h"

#include <utility>

#include "base/text.h"

namespace vintaro {
namespace {

/// In the order of `RangeField`.
constexpr std::array kRangeMembers{&GameSettings::MinSourceValue, &GameSettings::MaxSourceValue,
                                   &GameSettings::MinTargetValue, &GameSettings::MaxTargetValue};

}  // namespace

void SettingsDraft::Begin() {
    typed_ = {};
    Settings().CoerceNumberRepresentationForSignMode();
    conf_.BeginSettingsEdit();
}

std::string SettingsDraft::RangeText(RangeField field) const {
    const auto index = static_cast<size_t>(field);
    return typed_[index].value_or(std::to_string(Settings().*kRangeMembers[index]));
}

void SettingsDraft::TypeRange(RangeField field, std::string text) {
    // Without an open draft the text is dropped, since RangeText would otherwise show it in place
    // of the live value.
    if (IsOpen()) typed_[static_cast<size_t>(field)] = std::move(text);
}

void SettingsDraft::EndTyping() {
    ApplyTypedRanges(Settings());
    typed_ = {};
}

void SettingsDraft::ResetToDefaults() {
    typed_ = {};
    Settings().ApplyPersistedSettingsDefaults();
}

bool SettingsDraft::HasUnsavedChanges() const {
    if (!IsOpen()) return false;
    // Typed limits go into a copy: with a live minimum of 1 and "5" typed, pending holds 5 and the
    // live value stays 1.
    GameSettings pending = Settings();
    ApplyTypedRanges(pending);
    return !conf_.EditBaseline()->Matches(GameSettingsPrefs::FromGameSettings(pending));
}

bool SettingsDraft::Save(GameModeType mode) {
    // Throws when no draft is open. EndTyping must run before the commit, or the typed limits
    // would miss it.
    const GameSettingsPrefs before = conf_.EditBaseline().value();
    EndTyping();
    conf_.CommitSettingsEdit();
    return ShouldStartNewGameOnSave(before, GameSettingsPrefs::FromGameSettings(Settings()), mode);
}

void SettingsDraft::Discard() {
    typed_ = {};
    conf_.DiscardSettingsEdit();
}

void SettingsDraft::ApplyTypedRanges(GameSettings& settings) const {
    for (size_t i = 0; i < typed_.size(); ++i) {
        if (const auto value = ParseInt(typed_[i].value_or(""))) settings.*kRangeMembers[i] = *value;
    }
}

bool ShouldStartNewGameOnSave(const GameSettingsPrefs& before, const GameSettingsPrefs& after, GameModeType mode) {
    return mode != GameModeType::Dorivovada && before.AffectsGeneratedGame(after);
}

}  // namespace vintaro

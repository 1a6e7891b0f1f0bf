// One visit to the settings screen, without its window. Choices go into the live settings at once, so that they can be
// seen and heard; the draft knows whether they differ from what is stored, and stores or takes them back.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "board/rules/game_mode.h"
#include "settings/user_conf.h"

namespace vintaro {

/// The limits that are typed rather than chosen.
enum class RangeField { MinSource, MaxSource, MinTarget, MaxTarget };

class SettingsDraft {
public:
    explicit SettingsDraft(UserConf& conf) : conf_(conf) {}

    void Begin();
    bool IsOpen() const { return conf_.EditBaseline().has_value(); }
    GameSettings& Settings() const { return conf_.MyGameSettings; }

    /// What is being typed into the field, or else its live value.
    std::string RangeText(RangeField field) const;
    /// Counts as a change at once, but reaches the live settings only with `EndTyping`.
    void TypeRange(RangeField field, std::string text);
    /// A text that is no integer leaves the value as it was.
    void EndTyping();

    void ResetToDefaults();

    bool HasUnsavedChanges() const;
    /// Stores the settings and closes the draft. Returns whether the running game must give way to a new one.
    bool Save(GameModeType mode);
    /// Puts the stored settings back and closes the draft.
    void Discard();

private:
    void ApplyTypedRanges(GameSettings& settings) const;

    UserConf& conf_;
    std::array<std::optional<std::string>, 4> typed_;
};

/// The editor's puzzle is never thrown away.
bool ShouldStartNewGameOnSave(const GameSettingsPrefs& before, const GameSettingsPrefs& after, GameModeType mode);

}  // namespace vintaro

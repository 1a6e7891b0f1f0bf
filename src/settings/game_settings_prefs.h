// The stored form of the settings that the player chooses. Its member names are also the setting keys of sync, so
// they and their meanings must never change.
#pragma once

#include <string>

namespace vintaro {

class GameSettings;
class Json;

struct GameSettingsPrefs {
    static GameSettingsPrefs FromGameSettings(const GameSettings& source);
    /// Accepts every record: a value out of range is limited, an unusable code falls back.
    void ApplyTo(GameSettings& target) const;

    /// Whether both records give the same settings.
    bool Matches(const GameSettingsPrefs& other) const;
    /// Whether the generator makes other puzzles under the two records.
    bool AffectsGeneratedGame(const GameSettingsPrefs& other) const;

    Json ToJson() const;
    /// Overwrites the members that the object holds with a value of the right type.
    void ReadFrom(const Json& object);
    /// An object of the members that differ from `before`.
    Json ChangesSince(const GameSettingsPrefs& before) const;

    bool operator==(const GameSettingsPrefs&) const = default;

    int MinSourceValue = 0;
    int MaxSourceValue = 0;
    /// Counts only when `NumberSetCode` is unusable.
    int NumberSignMode = 0;
    std::string NumberSetCode;
    int GameLogicMask = 0;
    int NumberRepresentation = 0;
    /// Inverted: 1 is off, anything else is on.
    int HighlightDisabledCells = 0;
    int BaselessCellTreatment = 0;
    int ContradictingCellTreatment = 0;
    /// Written, but without effect when read.
    int TargetNumberDisplay = 0;
    /// The targeting mode.
    int RequireTargetNumber = 0;
    int MinTargetValue = 0;
    int MaxTargetValue = 0;
    int CurrentGameLevel = 0;
    std::string LanguageCode;
    std::string UiStyleCode;
    int ShareFormat = 0;
    int BackgroundMusicVolumePercent = 100;
    int SoundEffectsVolumePercent = 100;
    /// The sign rule of older versions; never written as true.
    bool NonNegativeNumbersOnly = false;
};

}  // namespace vintaro

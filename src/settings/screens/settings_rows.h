// What the rows of the settings screen show and change, as tables without a window.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "settings/screens/settings_draft.h"
#include "ui/widgets/caption.h"

namespace vintaro::SettingsRows {

/// A label and a dropdown, named after `name`.
struct Choice {
    std::string_view name;
    std::string_view labelKey;
    std::vector<Caption> (*options)(const GameSettings& settings);
    int (*selected)(const GameSettings& settings);
    void (*choose)(GameSettings& settings, int option);
    /// It means nothing over a finite number set.
    bool needsIntegers = false;
};

struct Volume {
    std::string_view name;
    std::string_view labelKey;
    int GameSettings::* percent;
};

struct Range {
    std::string_view name;
    std::string_view labelKey;
    RangeField field;
};

const Choice& Language();
const Choice& Level();
/// The dropdowns below the game kinds.
std::span<const Choice> RulesAndSharing();

inline constexpr std::array kVolumes{
    Volume{"BackgroundMusicVolume", "settings.background_music_volume", &GameSettings::BackgroundMusicVolumePercent},
    Volume{"SoundEffectsVolume", "settings.sound_effects_volume", &GameSettings::SoundEffectsVolumePercent},
};

inline constexpr std::array kRanges{
    Range{"MinSourceValue", "settings.min_source_value", RangeField::MinSource},
    Range{"MaxSourceValue", "settings.max_source_value", RangeField::MaxSource},
    Range{"MinTargetValue", "settings.min_target_value", RangeField::MinTarget},
    Range{"MaxTargetValue", "settings.max_target_value", RangeField::MaxTarget},
};

}  // namespace vintaro::SettingsRows

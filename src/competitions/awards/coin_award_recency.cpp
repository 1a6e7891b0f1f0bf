/*
 * Compares the score with the last one stored in the preferences, stamps the time when it has
 * risen, and returns the stored stamp as Unix time.
 */
#include "competitions/awards/coin_award_recency.h"

#include <string>

#include "base/runtime.h"
#include "base/text.h"
#include "platform/device.h"
#include "platform/preferences.h"

namespace vintaro::CoinAwardRecency {
namespace {

// The time is stored in ticks of 100 nanoseconds since 0001-01-01 00:00 UTC.
constexpr int64_t kTicksPerMs = 10'000;
// Added to a Unix time before scaling, so that Unix time 0 is stored as 621,355,968,000,000,000
// ticks.
constexpr int64_t kMsBeforeUnixEpoch = 62'135'596'800'000;

std::optional<int64_t> ReadLong(std::string_view key) {
    return ParseInt64(Device::Prefs().GetString(key));
}

void WriteLong(std::string_view key, int64_t value) {
    Device::Prefs().SetString(key, std::to_string(value));
}

}  // namespace

std::optional<UnixMs> Observe(int64_t totalScore) {
    const std::optional<int64_t> storedScore = ReadLong(LastScoreKey);
    if (totalScore > 0 && totalScore != storedScore) {
        // The first score seen is no rise, and neither is a drop: going from 50 to 40 stores 40
        // but keeps the earlier time.
        const bool hasRisen = storedScore && *storedScore < totalScore;
        if (hasRisen) WriteLong(ChangedAtKey, (Now::Utc() + kMsBeforeUnixEpoch) * kTicksPerMs);
        WriteLong(LastScoreKey, totalScore);
        Device::Prefs().Save();
    }

    const std::optional<int64_t> ticks = ReadLong(ChangedAtKey);
    return ticks ? std::optional(*ticks / kTicksPerMs - kMsBeforeUnixEpoch) : std::nullopt;
}

}  // namespace vintaro::CoinAwardRecency

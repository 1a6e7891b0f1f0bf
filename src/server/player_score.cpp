/*
 * Refuses the points of an anonymous player who is offline; otherwise adds them to the saved
 * total, pushes them for an anonymous player and refreshes the level.
 */
#include "server/player_score.h"

#include "base/log.h"
#include "base/numeric.h"
#include "localization/hex_localization.h"
#include "server/anonymous_player.h"
#include "server/anonymous_user_service.h"
#include "server/auth_runtime.h"
#include "server/halden_connectivity_service.h"
#include "settings/user_conf.h"

namespace vintaro::PlayerScore {

bool AwardPoints(int points) {
    const bool anonymous = AnonymousUserService::IsAnonymousActive();
    if (anonymous && !HaldenConnectivityService::IsOnline()) {
        Log::Info("{}", HexLocalization::Get("anonymous_score.offline_notice"));
        return false;
    }
    UserConf& conf = UserConf::Instance();
    // Saturates, so that a total near the 64-bit limit stops there and does not wrap round to a
    // negative score.
    conf.MyGameSettings.TotalScore = SaturatingAdd64(conf.MyGameSettings.TotalScore, points);
    conf.SaveTotalScore();
    if (anonymous) AnonymousPlayer::PushEarnedPoints(points);
    AuthRuntime::Host().RefreshLevelInfo();
    return true;
}

}  // namespace vintaro::PlayerScore

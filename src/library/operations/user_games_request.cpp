/*
 * Pairs the configured share format with the share page's address anew at each call.
 */
#include "library/operations/user_games_request.h"

#include "base/app_constants.h"
#include "settings/game_settings.h"

namespace vintaro {

ShareOptions CurrentShareOptions() {
    return {GameSettings::Standard().ShareFormat, ApplicationSettings::GameWebGlShareBaseUrl()};
}

}  // namespace vintaro

// The game server's list of the player's collectibles: the prizes that competitions have granted.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/routine.h"
#include "server/api_result.h"

namespace vintaro::CollectibleApi {

/// What one tournament has granted of a collectible.
struct CollectibleSource {
    int tournament_id = 0;
    std::string tournament_name = {};
    std::string prize_name = {};
    int quantity = 0;
    std::optional<UnixMs> last_granted_at = {};
};

struct CollectibleEntry {
    int id = 0;
    std::string code = {};
    std::string name = {};
    int rating = 0;
    std::string image_url = {};
    int quantity = 0;
    std::optional<UnixMs> last_granted_at = {};
    std::vector<CollectibleSource> sources = {};
};

using CollectibleList = std::vector<CollectibleEntry>;

/// By rating, lowest first.
Routine<ApiAnswer<CollectibleList>> GetCollectibles();
/// Nothing for null, which stands for a failure or a body that is not JSON.
std::optional<CollectibleList> ParseList(const Json& answer);

}  // namespace vintaro::CollectibleApi

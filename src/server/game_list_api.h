// Fetches a game list that the server hosts. A blank id fails without a request.
#pragma once

#include <string>

#include "base/routine.h"
#include "exchange/game_list.h"
#include "server/api_result.h"

namespace vintaro::GameListApi {

struct FetchResult {
    std::string id;
    /// The answer's message, or else the list's own.
    std::string msg;
    GameList list;
};

Routine<ApiAnswer<FetchResult>> Get(const std::string& id);

}  // namespace vintaro::GameListApi

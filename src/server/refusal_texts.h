// The player's words for the refusals of our own server. Another server's details are shown as they come.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "server/api_result.h"

namespace vintaro::RefusalTexts {

/// A detail that the bundled server sends, with the key of the text that the game shows for it.
struct KnownDetail {
    std::string_view detail;
    std::string_view key;
};

/// Every detail of the bundled server that a request of the game can draw.
std::span<const KnownDetail> All();

/// The detail of a failed request as the player reads it: in the game's language when it is known, as it came
/// otherwise, and empty when there is none. A web page in place of a detail, as a proxy sends, is told by its status.
std::string ShownDetail(const ApiResult& result);

}  // namespace vintaro::RefusalTexts

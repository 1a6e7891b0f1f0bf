// The two forms in which a game or a game list is written.
#pragma once

#include <string>

namespace vintaro {

/// The numbers are stored in the settings.
enum class GameShareFormat {
    Classic = 0,    ///< JSON text.
    Base64Url = 1,  ///< A link to the share page that carries the JSON.
};

/// The default writes JSON text.
struct ShareOptions {
    GameShareFormat format = GameShareFormat::Classic;
    /// The address in front of a link's query.
    std::string sharePage;
};

}  // namespace vintaro

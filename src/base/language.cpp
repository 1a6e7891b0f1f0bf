/*
 * Matches codes exactly: "DE" falls back to the first listed code, so list order matters.
 */
#include "base/language.h"

#include <algorithm>

namespace vintaro {

std::string NormalizeLanguageCode(std::string_view code) {
    const bool known = std::ranges::find(kLanguageCodes, code) != kLanguageCodes.end();
    return std::string(known ? code : kLanguageCodes.front());
}

}  // namespace vintaro

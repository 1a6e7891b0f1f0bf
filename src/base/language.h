// The six interface languages.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vintaro {

inline constexpr std::array<std::string_view, 6> kLanguageCodes{"en", "de", "it", "ru", "fr", "es"};

/// The code itself when it is exactly one of the six, otherwise "en".
std::string NormalizeLanguageCode(std::string_view code);

}  // namespace vintaro

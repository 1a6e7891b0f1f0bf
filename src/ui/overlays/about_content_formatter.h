// Builds the texts of the About overlay in the current language.
#pragma once

#include <string>

namespace vintaro::AboutContentFormatter {

std::string BuildTitleText();
/// Rich text; the id of each link is its address.
std::string BuildBodyText();

}  // namespace vintaro::AboutContentFormatter

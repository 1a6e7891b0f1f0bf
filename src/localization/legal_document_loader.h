// Builds the rich text of the first-run legal notice.
#pragma once

#include <string>
#include <string_view>

namespace vintaro::LegalDocumentLoader {

/// Built once per language; building it switches the localization to that language.
std::string BuildFirstRunLegalBody(std::string_view languageCode);

/// One rich-text link whose id is its address.
std::string BuildTextLink(std::string_view address, std::string_view label);

}  // namespace vintaro::LegalDocumentLoader

/*
 * Composes the legal notice from localized texts and two links, and keeps each finished body in a
 * Runtime service under its normalized language code.
 */
#include "localization/legal_document_loader.h"

#include <map>

#include <fmt/core.h>

#include "base/app_constants.h"
#include "base/language.h"
#include "base/runtime.h"
#include "localization/hex_localization.h"

namespace vintaro::LegalDocumentLoader {
namespace {

constexpr std::string_view kLinkColor = "#88CCFF";

struct BodyCache {
    std::map<std::string, std::string> byLanguage;
};

std::string BuildBody(const std::string& code) {
    using HexLocalization::Get;
    // Must come before the Get calls, which read the current language. The switch outlasts this
    // function and fires LanguageChanged if the language differs.
    HexLocalization::Initialize(code);
    return fmt::format("{}\n\n{}\n{}\n\n{}", Get("device_agreement.urls_intro"),
                       BuildTextLink(ApplicationSettings::GetEulaUrl(code), Get("about.button.eula")),
                       BuildTextLink(ApplicationSettings::GetPrivacyPolicyUrl(code), Get("about.button.privacy")),
                       Get("device_agreement.footer"));
}

}  // namespace

std::string BuildFirstRunLegalBody(std::string_view languageCode) {
    auto& bodies = Runtime::Service<BodyCache>().byLanguage;
    const std::string code = NormalizeLanguageCode(languageCode);
    // Tested first because emplace's arguments are evaluated even for a key that exists, which
    // would build again. A body found here leaves the current language as it is.
    if (!bodies.contains(code)) bodies.emplace(code, BuildBody(code));
    return bodies.at(code);
}

std::string BuildTextLink(std::string_view address, std::string_view label) {
    return fmt::format("<link=\"{}\"><color={}>{}</color></link>", address, kLinkColor, label);
}

}  // namespace vintaro::LegalDocumentLoader

/*
 * Builds the game's web addresses from one website address held as a Runtime service, so that a
 * single SetWebsiteAddress moves them all. Each call reads it afresh; until one is set, the
 * loopback default applies, and a string fetched earlier keeps the old address.
 */
#include "base/app_constants.h"

#include "base/language.h"
#include "base/runtime.h"
#include "base/text.h"

namespace vintaro {
namespace {

struct Website {
    std::string address = "http://127.0.0.1";
};

}  // namespace

namespace ApplicationSettings {

void SetWebsiteAddress(std::string_view address) {
    // The paths added later begin with a slash, so one left at the end here would be doubled.
    Runtime::Service<Website>().address = TrimEnd(address, "/");
}

std::string GameWebsiteUrl() {
    return Runtime::Service<Website>().address + "/vintaro";
}

std::string LegalDocumentsBaseUrl() {
    return GameWebsiteUrl() + "/legal/";
}

std::string HelpGuideUrl() {
    return GameWebsiteUrl() + "#help";
}

std::string GameWebGlShareBaseUrl() {
    return GameWebsiteUrl() + "/play/current";
}

std::string GetEulaUrl(std::string_view languageCode) {
    return LegalDocumentsBaseUrl() + "eula_" + NormalizeLanguageCode(languageCode) + ".html";
}

std::string GetPrivacyPolicyUrl(std::string_view languageCode) {
    return LegalDocumentsBaseUrl() + "privacy_" + NormalizeLanguageCode(languageCode) + ".html";
}

}  // namespace ApplicationSettings

std::string AppConstants::CompanyWebsiteUrl() {
    return ApplicationSettings::GameWebsiteUrl();
}

}  // namespace vintaro

/*
 * Checks switching the language, looking up and filling in texts, and the links of the legal text.
 * The current language is shared state, and the tests that switch it create a TestRuntime first.
 */
#include "localization/hex_localization.h"

#include <gtest/gtest.h>

#include "base/app_constants.h"
#include "base/text.h"
#include "localization/legal_document_loader.h"
#include "support/test_platform.h"

namespace vintaro::test {
namespace {

using namespace HexLocalization;

TEST(HexLocalization, SwitchesLanguageAndTakesUnknownCodesForEnglish) {
    TestRuntime runtime;
    int changes = 0;
    LanguageChanged().Listen([&] { ++changes; });
    const std::string english = Get("panel.cancel");

    Initialize("de");
    Initialize("de");
    EXPECT_EQ(Get("panel.cancel"), "Abbrechen");
    // Codes are case-sensitive: "DE" is unknown and means English. That is the second change, as
    // the repeated "de" raised none.
    Initialize("DE");
    EXPECT_EQ(CurrentLanguageCode(), "en");
    EXPECT_EQ(Get("panel.cancel"), english);
    EXPECT_EQ(changes, 2);
}

TEST(HexLocalization, ResolvesTokensAliasesAndPlaceholders) {
    EXPECT_EQ(ResolveDisplayText("@choice.seed"), Get("choice.source"));
    EXPECT_EQ(ResolveDisplayText("7"), "7");
    EXPECT_EQ(ResolveDisplayText("@"), "[]");
    EXPECT_EQ(ResolvePurpose("@choice.seed"), "choice.source");
    // A missing key shows as itself, which makes it a text of our choosing.
    EXPECT_EQ(Format("{a} {A} {a}", {{"a", "{b}"}, {"b", 7}}), "[7 {A} 7]");
}

TEST(LegalDocumentLoader, LinksBothDocumentsInTheChosenLanguage) {
    TestRuntime runtime;
    ApplicationSettings::SetWebsiteAddress("https://example.org/");
    const std::string body = LegalDocumentLoader::BuildFirstRunLegalBody("fr");
    EXPECT_EQ(CurrentLanguageCode(), "fr");
    EXPECT_TRUE(Contains(body, R"(<link="https://example.org/vintaro/legal/eula_fr.html"><color=#88CCFF>)"));
    EXPECT_TRUE(Contains(body, "privacy_fr.html"));
    // Building the body has switched the current language, so Get reads the French footer here.
    EXPECT_TRUE(body.ends_with(Get("device_agreement.footer")));
}

}  // namespace
}  // namespace vintaro::test

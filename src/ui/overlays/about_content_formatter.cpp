/*
 * Puts the About texts together from localized strings and rich text tags. Small helpers each wrap
 * one piece, the section builders chain them, and BuildBodyText joins the sections. Nothing is
 * kept between calls, so a new call after a change of language gives the new texts.
 */
#include "ui/overlays/about_content_formatter.h"

#include <fmt/core.h>

#include "base/app_constants.h"
#include "base/build_info.h"
#include "base/text.h"
#include "localization/hex_localization.h"

namespace vintaro::AboutContentFormatter {

namespace {

using HexLocalization::Format;
using HexLocalization::Get;

std::string Section(std::string_view key) {
    return fmt::format("<color=#88CCFF><b>{}</b></color>", Get(key));
}

std::string Paragraph(std::string_view key) {
    // Paragraph and Link bring their own leading line break, so they can be chained after a
    // Section heading without separators.
    return "\n" + Get(key);
}

std::string Link(std::string_view labelKey, std::string_view url) {
    // The address goes into the tag as it is, so it must not contain a double quote, which would
    // end the id early.
    return fmt::format("\n<link=\"{}\"><color=#88CCFF><u>{}</u></color></link>", url, Get(labelKey));
}

std::string Dim(std::string_view text) {
    return fmt::format("<color=#C8C8CC>{}</color>", text);
}

std::string Banner() {
    return fmt::format("<size=115%><b>{}</b></size>", ApplicationSettings::GameDisplayName);
}

std::string VersionLines() {
    return Dim(Format("about.version_line", {{"version", BuildInfoData::Get().StampedBranch}})) + "\n" +
           Dim(Format("about.build_line", {{"build", BuildInfo::BuildLabel()}}));
}

std::string LegalSection() {
    // Both legal addresses depend on the language, so the body has to be rebuilt when it changes,
    // even if labels were equal.
    const std::string language = HexLocalization::CurrentLanguageCode();
    return Section("about.section.license") + Link("about.button.eula", ApplicationSettings::GetEulaUrl(language)) +
           Link("about.button.privacy", ApplicationSettings::GetPrivacyPolicyUrl(language));
}

std::string GuideSection() {
    return Section("about.section.game_guide") + Paragraph("about.website_hint") +
           Link("about.button.website", ApplicationSettings::GameWebsiteUrl()) + Paragraph("about.guide_hint") +
           Link("about.button.guide", ApplicationSettings::HelpGuideUrl());
}

std::string CreditsSection() {
    return Section("about.section.credits") + Paragraph("about.credits.idea") + Paragraph("about.credits.development") +
           Paragraph("about.credits.engine") + Paragraph("about.credits.thanks");
}

}  // namespace

std::string BuildTitleText() {
    return Format("about.title", {{"name", ApplicationSettings::GameDisplayName}});
}

std::string BuildBodyText() {
    // The blank line comes only from here; a section that ended in a line break would widen the
    // gap.
    return Join({Banner(), VersionLines(), LegalSection(), GuideSection(), CreditsSection()}, "\n\n");
}

}  // namespace vintaro::AboutContentFormatter

#include "localserver/content/pages.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/files.h"
#include "base/json.h"
#include "base/language.h"
#include "base/resources.h"
#include "base/text.h"

namespace vintaro::localserver {
namespace {

constexpr int kFullWeight = 1000;

std::string LoadFragment(std::string_view name) {
    return ReadFile(JoinPath(Resources::Folder(), fmt::format("Server/pages/{}.html", name)));
}

/// Also escapes braces, so that a value never becomes a placeholder.
std::string EscapeHtml(std::string_view text) {
    constexpr std::string_view kSpecial = "&<>\"'{";
    std::string escaped;
    for (const char character : SanitizeUtf8(text)) {
        if (kSpecial.find(character) == std::string_view::npos) {
            escaped += character;
        } else {
            escaped += fmt::format("&#{};", static_cast<int>(character));
        }
    }
    return escaped;
}

/// A q-value in thousandths: "1", "0.8" or "0.125"; 0 for anything else, which takes the entry out.
int Weight(std::string_view value) {
    if (value == "1" || value.starts_with("1."))
        return value.find_first_not_of("0", 2) == std::string_view::npos ? kFullWeight : 0;
    if (value != "0" && !value.starts_with("0.")) return 0;
    const std::string_view digits = value.substr(std::min<size_t>(2, value.size()));
    if (digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string_view::npos) return 0;
    int weight = 0;
    for (size_t i = 0; i < 3; ++i) weight = weight * 10 + (i < digits.size() ? digits[i] - '0' : 0);
    return weight;
}

}  // namespace

Response RenderPage(std::string_view name, PageValues values, std::string_view language) {
    std::string content = LoadFragment(name);
    for (const auto& [placeholder, value] : values) {
        content = ReplaceAll(content, "{{" + std::string(placeholder) + "}}", EscapeHtml(value));
    }
    const std::string layout = ReplaceAll(LoadFragment("layout"), "{{lang}}", language);
    return {Status::Ok, "text/html; charset=utf-8", ReplaceAll(layout, "{{content}}", content)};
}

std::string PageLanguage(std::string_view acceptLanguage) {
    std::string best = "en";
    int bestWeight = 0;
    for (const std::string& entry : Split(acceptLanguage, ",", EmptyPieces::Drop)) {
        const std::vector<std::string> parts = Split(entry, ";");
        const std::string tag = ToLower(Trim(parts.front()));
        const std::string primary = tag.substr(0, tag.find('-'));
        int weight = kFullWeight;
        for (size_t i = 1; i < parts.size(); ++i) {
            const std::string parameter = Trim(parts[i]);
            if (parameter.starts_with("q=")) weight = Weight(parameter.substr(2));
        }
        const bool ours = std::ranges::find(kLanguageCodes, primary) != kLanguageCodes.end();
        if (ours && weight > bestWeight) {
            best = primary;
            bestWeight = weight;
        }
    }
    return best;
}

Response RenderPageFor(const Request& request, std::string_view name, PageValues values) {
    const std::string language = PageLanguage(request.acceptLanguage);
    return RenderPage(fmt::format("{}_{}", name, language), values, language);
}

std::string PageText(const Request& request, std::string_view name) {
    const std::string path = fmt::format("Server/pages/texts_{}.json", PageLanguage(request.acceptLanguage));
    return Json::Parse(ReadFile(JoinPath(Resources::Folder(), path)))[name].Text();
}

}  // namespace vintaro::localserver

#include "localserver/content/pages.h"

#include <algorithm>
#include <map>
#include <mutex>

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

/// A q-value in thousandths, from "0" to "1.000"; 0 for anything else, which takes the entry out.
int Weight(std::string_view value) {
    const size_t point = value.find('.');
    const std::string_view whole = value.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : value.substr(point + 1);
    if ((whole != "0" && whole != "1") || fraction.size() > 3) return 0;
    if (fraction.find_first_not_of("0123456789") != std::string_view::npos) return 0;

    std::string thousandths(fraction);
    thousandths.resize(3, '0');
    const int weight = (whole == "1" ? kFullWeight : 0) + std::stoi(thousandths);
    return weight > kFullWeight ? 0 : weight;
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
            // Parameter names are case-blind: "Q=0.5" weighs as "q=0.5".
            const std::string parameter = ToLower(Trim(parts[i]));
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
    Response page = RenderPage(fmt::format("{}_{}", name, language), values, language);
    page.vary = "Accept-Language";
    return page;
}

namespace {

/// Read once for each file, since lists name many pictures inside the database's turn and the files do not change
/// while the server runs.
const Json& LoadTexts(std::string_view language) {
    static std::mutex mutex;
    static std::map<std::string, Json> files;
    const std::string path = JoinPath(Resources::Folder(), fmt::format("Server/pages/texts_{}.json", language));
    const std::lock_guard lock(mutex);
    auto file = files.find(path);
    if (file == files.end()) file = files.emplace(path, Json::Parse(ReadFile(path))).first;
    return file->second;
}

}  // namespace

std::string PageText(const Request& request, std::string_view name) {
    return LoadTexts(PageLanguage(request.acceptLanguage))[name].Text();
}

std::string SeededText(const Request& request, std::string_view name, const std::string& stored) {
    const std::string language = PageLanguage(request.acceptLanguage);
    if (language == "en") return stored;
    const Json& english = LoadTexts("en");
    if (!english[name].IsString() || english[name].Text() != stored) return stored;
    return PageText(request, name);
}

}  // namespace vintaro::localserver

#include "support/scene_words.h"

#include <map>
#include <set>

#include <fmt/format.h>

#include "base/files.h"
#include "base/json.h"
#include "base/resources.h"
#include "base/text.h"
#include "localization/hex_localization.h"
#include "scene/label.h"
#include "scene/scene_object.h"
#include "scene/text_input.h"

namespace vintaro::test {
namespace {

constexpr std::string_view kNoBreakSpace = "\u00a0";
constexpr std::string_view kNarrowNoBreakSpace = "\u202f";

/// The game's texts and those of its server in one language, by key.
std::map<std::string, std::string> TextsOf(std::string_view language) {
    std::map<std::string, std::string> texts;
    const auto add = [&](const std::string& path, std::string_view prefix) {
        const Json dictionary = Json::Parse(ReadFile(JoinPath(Resources::Folder(), path)));
        for (const auto& [key, value] : dictionary.Members()) {
            if (value.IsString()) texts[std::string(prefix) + key] = value.Text();
        }
    };
    add(fmt::format("Localization/Tarvo/lang_{}.json", language), "");
    add(fmt::format("Server/pages/texts_{}.json", language), "server/");
    return texts;
}

/// The English texts that the language words otherwise, and that none of its own texts equals.
std::set<std::string> EnglishOnlyTexts(std::string_view language) {
    const std::map<std::string, std::string> english = TextsOf("en");
    const std::map<std::string, std::string> own = TextsOf(language);
    std::set<std::string> ownValues;
    for (const auto& [key, text] : own) ownValues.insert(text);
    std::set<std::string> texts;
    for (const auto& [key, text] : english) {
        const auto translated = own.find(key);
        if (translated != own.end() && translated->second != text && !ownValues.contains(text)) texts.insert(text);
    }
    return texts;
}

bool IsDigit(char character) {
    return character >= '0' && character <= '9';
}

/// Inside the markup of a rich text, such as <size=128%>.
bool IsInTag(std::string_view text, size_t at) {
    const size_t open = text.rfind('<', at);
    return open != std::string_view::npos && text.find('>', open) > at;
}

/// A sign that French sets off with a no-break space, or German and French a percentage with one.
bool LacksSpaceBefore(std::string_view text, size_t sign, std::string_view language) {
    const std::string_view before = text.substr(0, sign);
    if (IsInTag(text, sign)) return false;
    if (before.empty() || before.ends_with(kNoBreakSpace) || before.ends_with(kNarrowNoBreakSpace)) return false;
    if (text[sign] == '%') return IsDigit(before.back()) || before.back() == ' ';
    if (language != "fr") return false;
    // A colon inside a time or an address is no punctuation.
    return sign + 1 == text.size() || text[sign + 1] == ' ' || text[sign + 1] == '\n';
}

/// What a player typed or wrote into a game is shown as written.
bool IsPlayersOwn(const Label& label) {
    if (label.Object().GetInParents<TextInput>() != nullptr) return true;
    for (const SceneObject* above = &label.Object(); above != nullptr; above = above->Parent()) {
        if (above->Name() == "MessageBand") return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> MiswordedLabels(const SceneObject& root) {
    const std::string language = HexLocalization::CurrentLanguageCode();
    if (language == "en") return {};
    static std::map<std::string, std::set<std::string>> englishByLanguage;
    if (!englishByLanguage.contains(language)) englishByLanguage[language] = EnglishOnlyTexts(language);
    const std::set<std::string>& english = englishByLanguage[language];
    const std::string_view signs = language == "fr" ? "%:;?!" : language == "de" ? "%" : "";

    std::vector<std::string> faults;
    for (const Label* label : root.GetAllInChildren<Label>()) {
        const std::string& text = label->Text();
        if (!label->IsLive() || text.empty() || IsPlayersOwn(*label)) continue;
        if (english.contains(text))
            faults.push_back(fmt::format("{} shows English \"{}\"", label->Object().Path(), text));
        for (size_t at = text.find_first_of(signs); at != std::string::npos; at = text.find_first_of(signs, at + 1)) {
            if (LacksSpaceBefore(text, at, language)) {
                faults.push_back(fmt::format("{} has no no-break space before '{}' in \"{}\"", label->Object().Path(),
                                             text[at], text));
                break;
            }
        }
    }
    return faults;
}

}  // namespace vintaro::test

/*
 * Looks text keys up in two layers: the dictionary of the current language, held in a Runtime
 * service, and behind it the English one, loaded once into a function-local static. Initialize
 * replaces the first layer and then fires the change event. Get searches both in order, and Format
 * and ResolveDisplayText go through it.
 */
#include "localization/hex_localization.h"

#include <unordered_map>

#include "base/json.h"
#include "base/language.h"
#include "base/log.h"
#include "base/resources.h"
#include "base/runtime.h"
#include "base/text.h"

namespace vintaro::HexLocalization {
namespace {

using Dictionary = std::unordered_map<std::string, std::string>;

Dictionary ParseDictionary(const std::string& path, std::string_view text) {
    Dictionary dictionary;
    try {
        const Json root = Json::Parse(text);
        if (!root.IsObject()) Log::Warning("HexLocalization: invalid dictionary JSON at assets/{}", path);
        for (const auto& [key, value] : root.Members()) {
            // An empty text is left out, so that Get falls back to English for it instead of
            // showing a blank.
            if (!value.Text().empty()) dictionary.emplace(key, value.Text());
        }
    } catch (const JsonError& error) {
        Log::Warning("HexLocalization: failed to parse assets/{}: {}", path, error.what());
    }
    return dictionary;
}

Dictionary LoadDictionary(std::string_view languageCode) {
    const auto candidates = DictionaryResourceCandidates(languageCode);
    // The first resource that loads decides: if its JSON fails to parse, the second candidate is
    // not tried.
    for (const std::string& path : candidates) {
        if (const auto text = Resources::Load(path)) return ParseDictionary(path, *text);
    }
    Log::Warning("HexLocalization: missing dictionary at assets/{} or assets/{}", candidates[0], candidates[1]);
    return {};
}

/// Never changes, so it also serves the threads that have no Runtime.
const Dictionary& Fallback() {
    static const Dictionary kEnglish = LoadDictionary(FallbackLanguageCode);
    return kEnglish;
}

struct Language {
    std::string code{FallbackLanguageCode};
    /// Empty for English.
    Dictionary primary;
    Event<> changed;
};

std::string WithAlias(std::string_view key) {
    return std::string(key == "choice.seed" ? "choice.source" : key);
}

}  // namespace

void Initialize(std::string_view languageCode) {
    auto& language = Runtime::Service<Language>();
    const std::string code = NormalizeLanguageCode(languageCode);
    // The service starts as English with an empty primary, so a first call with English also
    // returns here, without loading or firing.
    if (code == language.code) return;
    language.code = code;
    language.primary = code == FallbackLanguageCode ? Dictionary() : LoadDictionary(code);
    // Fired last, so that listeners calling Get already find the new code and texts.
    language.changed.Fire();
}

std::string CurrentLanguageCode() {
    const auto* language = Runtime::FindService<Language>();
    return language != nullptr ? language->code : std::string(FallbackLanguageCode);
}

Event<>& LanguageChanged() {
    return Runtime::Service<Language>().changed;
}

std::string Get(std::string_view key) {
    // Done before both lookups, so a missing "choice.seed" shows as "[choice.source]".
    const std::string name = WithAlias(key);
    if (const auto* language = Runtime::FindService<Language>()) {
        if (const auto found = language->primary.find(name); found != language->primary.end()) return found->second;
    }
    const auto found = Fallback().find(name);
    return found != Fallback().end() ? found->second : "[" + name + "]";
}

std::string Format(std::string_view key, std::initializer_list<Placeholder> placeholders) {
    std::string text = Get(key);
    // Each pass also scans the values filled in before it: with {"a", "{b}"} followed by {"b",
    // "1"}, the text "{a}" ends as "1".
    for (const Placeholder& placeholder : placeholders) {
        text = ReplaceAll(text, "{" + placeholder.name + "}", placeholder.value);
    }
    return text;
}

std::string ResolveDisplayText(std::string_view raw) {
    return raw.starts_with(KeyPrefix) ? Get(raw.substr(KeyPrefix.size())) : std::string(raw);
}

// The prefix is optional here, and the result is the key, not its text: "@choice.seed" and
// "choice.seed" both give "choice.source".
std::string ResolvePurpose(std::string_view rawToken) {
    if (rawToken.starts_with(KeyPrefix)) rawToken.remove_prefix(KeyPrefix.size());
    return WithAlias(rawToken);
}

std::array<std::string, 2> DictionaryResourceCandidates(std::string_view languageCode) {
    const std::string prefix(ResourcePathPrefix);
    const std::string code = NormalizeLanguageCode(languageCode);
    return {prefix + code, prefix + "lang_" + code};
}

}  // namespace vintaro::HexLocalization

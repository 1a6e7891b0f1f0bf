// Turns text keys into the texts of the interface language. Screens keep keys and look them up again after a change.
#pragma once

#include <array>
#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "base/event.h"

namespace vintaro::HexLocalization {

inline constexpr std::string_view ResourcePathPrefix = "Localization/Tarvo/";
inline constexpr std::string_view FallbackLanguageCode = "en";
/// Marks a label token that stands for a text key.
inline constexpr std::string_view KeyPrefix = "@";

/// The value for one "{name}" in a text.
struct Placeholder {
    Placeholder(std::string_view name, std::string_view value) : name(name), value(value) {}
    template <std::integral Number>
    Placeholder(std::string_view name, Number value) : name(name), value(std::to_string(value)) {}

    std::string name;
    std::string value;
};

/// Loads the dictionaries of a language; an unknown code means English. Without a Runtime all texts are English.
void Initialize(std::string_view languageCode);
std::string CurrentLanguageCode();
/// Fires after Initialize has switched to another language.
Event<>& LanguageChanged();

/// The text in the current language, else in English, else the key in square brackets.
std::string Get(std::string_view key);
/// Format("gamelist.too_many", {{"max", 30}}). The placeholders are filled one after the other.
std::string Format(std::string_view key, std::initializer_list<Placeholder> placeholders);

/// The text that a label token shows.
std::string ResolveDisplayText(std::string_view raw);
/// The key that a label token stands for.
std::string ResolvePurpose(std::string_view rawToken);

/// In the order they are tried.
std::array<std::string, 2> DictionaryResourceCandidates(std::string_view languageCode);

}  // namespace vintaro::HexLocalization

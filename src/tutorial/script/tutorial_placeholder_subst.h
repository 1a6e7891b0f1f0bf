// Fills the placeholders of a program's JSON tree. Each function returns a new tree and leaves member names alone.
// A placeholder that is a whole string becomes a value of any kind; inside a longer string it becomes text.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/json.h"
#include "tutorial/script/expansion_budget.h"
#include "tutorial/script/tutorial_program.h"

namespace vintaro::TutorialPlaceholderSubst {

/// {{N}} is argument N, counted from 1; the array element {{N...}} is that argument and all later ones.
/// Without any argument the placeholders stay as they are.
Json ApplyMacroParams(const Json& node, std::span<const Json> args, ExpansionBudget& budget);
/// {{name}}.
Json ApplyNamedBinder(const Json& node, std::string_view binderName, const Json& value, ExpansionBudget& budget);
/// ${key}; one that the dictionary lacks stays.
Json ApplyDictionary(const Json& node, const TutorialDictionary& dictionary, ExpansionBudget& budget);
Json Clone(const Json& node, ExpansionBudget& budget);

/// N, when the whole text is {{N}} or {{N...}}.
std::optional<size_t> ParameterNumber(std::string_view text);
std::optional<size_t> RestParameterNumber(std::string_view text);

/// A string as it is, null as nothing, any other value as JSON.
std::string TextForm(const Json& value);

}  // namespace vintaro::TutorialPlaceholderSubst

// Reads a tutorial program from its JSON text. Any fault stops the whole parse.
#pragma once

#include "base/json.h"
#include "tutorial/script/expansion_budget.h"
#include "tutorial/script/tutorial_program.h"

namespace vintaro::TutorialProgramParser {

inline constexpr JsonLimits kJsonLimits{.maxDepth = ExpansionBudget::kMaxNesting,
                                        .maxValues = ExpansionBudget::kMaxNodes,
                                        .maxBytes = ExpansionBudget::kMaxTextBytes};

/// Throws TutorialParseError, or JsonError for text that is not JSON.
TutorialProgram Parse(std::string_view json, const TutorialDictionary& dictionary);
/// Logs a fault and hands its text back in `error`.
std::optional<TutorialProgram> TryParse(std::string_view json, const TutorialDictionary& dictionary,
                                        std::string& error);

/// For log lines: line breaks and tabs as \n, \r and \t.
std::string OnOneLine(std::string_view text);

}  // namespace vintaro::TutorialProgramParser

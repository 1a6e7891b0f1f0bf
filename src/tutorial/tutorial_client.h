// Fetches a tutorial program from the game server, in English when the player's language fails.
#pragma once

#include "base/routine.h"
#include "tutorial/script/tutorial_program.h"

namespace vintaro {

struct TutorialLoadResult {
    /// Absent when no tutorial can be shown.
    std::optional<TutorialProgram> Program;
    /// Why the last attempt failed.
    std::string ErrorDetail;
};

namespace TutorialClient {

inline constexpr std::string_view DefaultName = "START";
inline constexpr std::string_view FallbackLang = "en";
inline constexpr int ApiVersion = 3;

Routine<TutorialLoadResult> Load(std::string name, std::string languageCode);

std::string BuildPath(std::string_view name, std::string_view lang, int apiVersion);
/// The body is a record with "content" and "dictionary", or the program itself.
TutorialLoadResult TryParseApiResponse(std::string_view body, const std::string& fallbackName,
                                       const std::string& fallbackLang);

}  // namespace TutorialClient

}  // namespace vintaro

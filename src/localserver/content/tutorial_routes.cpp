// Tutorial programs: one command array in assets/Tutorials/NAME, and a dictionary of its texts for each language.
#include <algorithm>
#include <array>

#include <fmt/core.h>

#include "base/files.h"
#include "base/language.h"
#include "base/resources.h"
#include "localserver/router.h"
#include "localserver/routes.h"

namespace vintaro::localserver {
namespace {

constexpr std::array<std::string_view, 1> kTutorialNames{"START"};

Refusal NoSuchTutorial() {
    return {Status::NotFound, "Tutorial not found"};
}

/// The table's own entry, so that nothing from the request becomes part of a path.
std::string_view LookUp(const auto& table, std::string_view wanted) {
    const auto found = std::find(table.begin(), table.end(), wanted);
    if (found == table.end()) throw NoSuchTutorial();
    return *found;
}

Json LoadTutorialFile(std::string_view tutorial, std::string_view file) {
    const auto text = TryReadFile(JoinPath(Resources::Folder(), fmt::format("Tutorials/{}/{}.json", tutorial, file)));
    if (!text) throw NoSuchTutorial();
    return Json::Parse(*text);
}

Response GetTutorial(const Outside& call) {
    const std::string_view name = LookUp(kTutorialNames, call.arguments[0]);
    const std::string wantedLanguage = call.request.Query("lang");
    const std::string_view language = LookUp(kLanguageCodes, wantedLanguage.empty() ? "en" : wantedLanguage);
    return Response::Of(Json::Object({
        {"name", name},
        {"lang", language},
        {"content", LoadTutorialFile(name, "program")},
        {"dictionary", LoadTutorialFile(name, language)},
    }));
}

}  // namespace

void AddTutorialRoutes(Router& router) {
    router.AddApi("GET", "/tutorials/*", GetTutorial, Lane::Ordinary);
}

}  // namespace vintaro::localserver

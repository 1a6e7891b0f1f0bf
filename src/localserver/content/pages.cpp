#include "localserver/content/pages.h"

#include <fmt/core.h>

#include "base/files.h"
#include "base/resources.h"
#include "base/text.h"

namespace vintaro::localserver {
namespace {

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

}  // namespace

Response RenderPage(std::string_view name, PageValues values, std::string_view language) {
    std::string content = LoadFragment(name);
    for (const auto& [placeholder, value] : values) {
        content = ReplaceAll(content, "{{" + std::string(placeholder) + "}}", EscapeHtml(value));
    }
    const std::string layout = ReplaceAll(LoadFragment("layout"), "{{lang}}", language);
    return {Status::Ok, "text/html; charset=utf-8", ReplaceAll(layout, "{{content}}", content)};
}

}  // namespace vintaro::localserver

/*
 * Rebuilds a text piece by piece: each finished stretch goes to the result and is cut from the
 * front of the view, so every search for an opening tag can start at 0. What is left without a
 * complete mark is appended unchanged.
 */
#include "tutorial/screen/tutorial_rich_text.h"

#include <fmt/core.h>

#include "base/text.h"

namespace vintaro::TutorialRichText {
namespace {

constexpr std::string_view kOpen = "<mark=";
constexpr std::string_view kClose = "</mark>";
constexpr size_t kNowhere = std::string_view::npos;

size_t FindTag(std::string_view text, std::string_view tag, size_t from) {
    // Near the end of the text, substr returns fewer characters than the tag has, which cannot
    // match.
    size_t at = text.find('<', from);
    while (at != kNowhere && !EqualsIgnoreCase(text.substr(at, tag.size()), tag)) at = text.find('<', at + 1);
    return at;
}

}  // namespace

std::string KeepStandardFontInsideMark(std::string_view text, Color fontColor) {
    std::string result;
    for (size_t open = FindTag(text, kOpen, 0); open != kNowhere; open = FindTag(text, kOpen, 0)) {
        const size_t value = open + kOpen.size();
        const size_t valueEnd = text.find('>', value);
        // A mark without a value is copied as it stands, up to its '>', and the search goes on
        // from there.
        if (valueEnd == value) {
            result += text.substr(0, valueEnd);
            text.remove_prefix(valueEnd);
            continue;
        }
        const size_t close = FindTag(text, kClose, valueEnd);
        // Also ends the loop for an opening tag that lacks its '>': valueEnd is then npos, and
        // nothing is found from there.
        if (close == kNowhere) break;
        result += fmt::format("{}<mark={}><color={}>{}</color></mark>", text.substr(0, open),
                              text.substr(value, valueEnd - value), ColorToTagHex(fontColor),
                              text.substr(valueEnd + 1, close - valueEnd - 1));
        text.remove_prefix(close + kClose.size());
    }
    return result.append(text);
}

std::string ColorToTagHex(Color color) {
    return fmt::format("#{:02X}{:02X}{:02X}", ColorByte(color.r), ColorByte(color.g), ColorByte(color.b));
}

}  // namespace vintaro::TutorialRichText

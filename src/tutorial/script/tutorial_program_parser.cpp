/*
 * Turns the JSON text of a tutorial into a TutorialProgram in one pass over a flat array. Leading
 * strings are skipped, an object right after them defines macros, and each array from there on is
 * expanded and read into commands. One MacroExpander serves the whole pass, so macros have to be
 * defined before the first command. Parse throws on a fault, while TryParse turns the exception
 * into text for the log and the caller.
 */
#include "tutorial/script/tutorial_program_parser.h"

#include <algorithm>

#include "base/log.h"
#include "base/text.h"
#include "tutorial/script/command_reader.h"
#include "tutorial/script/macro_expander.h"

namespace vintaro::TutorialProgramParser {
namespace {

void CheckLine(const Json& line, size_t index) {
    if (!line.IsArray()) {
        throw TutorialParseError(fmt::format("Program element at index {} must be a command array.", index));
    }
    if (!line.Items().empty() && line.Items().front().IsArray()) {
        throw TutorialParseError(fmt::format(
            "Program element at index {} looks like a nested chapter; use a flat command list with BLKSEP.", index));
    }
}

std::string FormatParseError(const JsonError& error, std::string_view json) {
    if (!error.position) return error.what();
    constexpr size_t kReach = 40;
    const size_t position = *error.position;
    // Position 100 starts the excerpt at 60 and position 10 at 0: the inner min keeps the unsigned
    // subtraction from wrapping. The outer min keeps substr from throwing when the position lies
    // past the end.
    const size_t start = std::min(position - std::min(position, kReach), json.size());

    std::string character = "?";
    uint32_t code = UINT32_MAX;
    // A fault at the very end of the text has no character to show, so the placeholders stay.
    if (size_t offset = position; offset < json.size()) {
        code = NextCodePoint(json, offset);
        character = EncodeUtf8(std::u32string(1, code));
    }
    return fmt::format("{} at index {} (char '{}' U+{:04X}). Near: …{}…", error.what(), position, character, code,
                       OnOneLine(SanitizeUtf8(json.substr(start, 2 * kReach))));
}

}  // namespace

TutorialProgram Parse(std::string_view json, const TutorialDictionary& dictionary) {
    if (IsBlank(json)) throw TutorialParseError("Tutorial JSON is empty.");
    const Json root = Json::Parse(json, kJsonLimits);
    if (!root.IsArray()) throw TutorialParseError("Tutorial JSON must be a flat array of commands.");
    const Json::ItemList& lines = root.Items();

    MacroExpander expander(dictionary);
    size_t index = 0;
    while (index < lines.size() && lines[index].IsString()) ++index;
    // The object is consumed here. One that comes later reaches CheckLine and is rejected, since
    // it is not an array.
    if (index < lines.size() && lines[index].IsObject()) expander.DefineMacros(lines[index++]);

    TutorialProgram program;
    for (; index < lines.size(); ++index) {
        if (lines[index].IsString()) continue;
        CheckLine(lines[index], index);
        // All commands expanded from one line get that line's index in the source array, with
        // skipped strings and the macro object counted.
        for (const Json& node : expander.ExpandLine(lines[index], index)) {
            program.Commands.push_back(ReadTutorialCommand(node, index));
        }
    }
    return program;
}

std::optional<TutorialProgram> TryParse(std::string_view json, const TutorialDictionary& dictionary,
                                        std::string& error) {
    try {
        return Parse(json, dictionary);
    } catch (const JsonError& fault) {
        error = FormatParseError(fault, json);
    } catch (const TutorialParseError& fault) {
        error = fault.what();
    }
    Log::Error("TutorialProgramParser: {}", error);
    return std::nullopt;
}

std::string OnOneLine(std::string_view text) {
    return ReplaceAll(ReplaceAll(ReplaceAll(text, "\n", "\\n"), "\r", "\\r"), "\t", "\\t");
}

}  // namespace vintaro::TutorialProgramParser

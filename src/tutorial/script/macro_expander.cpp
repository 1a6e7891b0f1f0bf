/*
 * Rewrites script lines into plain commands: macro calls become the bodies of their macros,
 * FOREACH is unrolled, and lists inside loops and branches are expanded too. ExpandLine is the
 * entry for a top-level line; below it ExpandList, ExpandMacro and ExpandForeach call each other
 * and append their results in order. Macros have to be defined before a line that calls them is
 * expanded. stack_ holds the names of the macros being expanded, and budget_ bounds the nesting,
 * nodes and text.
 */
#include "tutorial/script/macro_expander.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/scope_guard.h"
#include "base/text.h"
#include "tutorial/script/tutorial_placeholder_subst.h"

namespace vintaro {
namespace {

using namespace TutorialPlaceholderSubst;

/// Where the commands that hold lists of commands have them: in the elements from `first` to `last`.
struct NestedLists {
    std::string_view code;
    size_t first;
    size_t last;
};

// Positions count the opcode as 0: in CHKVAR the name, operator and value are 1 to 3, the two
// branches 4 and 5.
constexpr NestedLists kNestedLists[] = {{"STRLOO", 1, 1}, {"IFELSE", 1, 2}, {"CHKVAR", 4, 5}};

std::string_view CodeOf(const Json& line) {
    return line.Items().empty() ? std::string_view() : line.Items().front().Text();
}

bool IsMacroCall(const Json& line) {
    // An EXEMCR without a name is not taken as a call; it passes through as an ordinary command,
    // and the command reader refuses it.
    return CodeOf(line) == "EXEMCR" && line.Items().size() >= 2;
}

bool IsForeach(const Json& line) {
    return CodeOf(line) == "FOREACH";
}

void CheckForeach(const Json::ItemList& line) {
    if (line.size() < 4)
        throw TutorialParseError(R"(FOREACH requires ["FOREACH", collection, binderName, [body...]].)");
    if (line[2].Text().empty()) throw TutorialParseError("FOREACH binder name must be a non-empty string.");
    if (IsAsciiDigit(line[2].Text().front())) {
        throw TutorialParseError("FOREACH binder name must not start with a digit (reserved for {{N}}).");
    }
    if (!line[3].IsArray()) throw TutorialParseError("FOREACH body must be an array of commands.");
}

}  // namespace

void MacroExpander::DefineMacros(const Json& macroObject) {
    for (const auto& [name, body] : macroObject.Members()) {
        if (name.empty()) throw TutorialParseError("Macro name must be a non-empty string.");
        if (TutorialCommandCodes::IsKnown(name)) {
            throw TutorialParseError("Macro name '" + name + "' collides with a command opcode.");
        }
        if (!body.IsArray()) throw TutorialParseError("Macro '" + name + "' body must be an array of commands.");

        // This registers the name even when the body is empty, so a call to it expands to nothing
        // and is not an unknown macro.
        Json::ItemList& commands = macros_[name];
        for (size_t i = 0; i < body.Items().size(); ++i) {
            const Json& entry = body.Items()[i];
            // Strings among the commands are dropped, but still count in the position that an
            // error reports.
            if (entry.IsString()) continue;
            if (!entry.IsArray()) {
                throw TutorialParseError(fmt::format("Macro '{}' entry {} must be a command array.", name, i));
            }
            commands.push_back(entry);
        }
    }
}

Json::ItemList MacroExpander::ExpandLine(const Json& line, size_t index) {
    Json::ItemList commands;
    if (IsMacroCall(line)) {
        // The call goes on as written; dictionary placeholders in its arguments are filled in once
        // they stand in the macro's body.
        ExpandMacro(line, index, commands);
    } else if (IsForeach(line)) {
        ExpandForeach(line, {}, commands);
        for (Json& command : commands) command = ApplyDictionary(command, dictionary_, budget_);
    } else {
        commands.push_back(WithNestedListsExpanded(ApplyDictionary(line, dictionary_, budget_), {}));
    }
    return commands;
}

void MacroExpander::ExpandList(const Json::ItemList& items, Arguments args, Json::ItemList& out) {
    const ExpansionBudget::Level level(budget_);
    budget_.SpendNode();
    for (size_t i = 0; i < items.size(); ++i) {
        const Json& written = items[i];
        if (written.IsString()) continue;
        if (!written.IsArray()) {
            throw TutorialParseError(fmt::format("Macro command at index {} must be a command array.", i));
        }
        // Taken before parameters are filled in, because ResolveCollection has to see a collection
        // such as {{2...}} as written.
        if (IsForeach(written)) {
            ExpandForeach(written, args, out);
            continue;
        }

        const Json line = ApplyDictionary(ApplyMacroParams(written, args, budget_), dictionary_, budget_);
        // Tested only after the substitution, since a placeholder may have supplied the opcode.
        if (IsMacroCall(line)) {
            ExpandMacro(line, i, out);
        } else if (IsForeach(line)) {
            ExpandForeach(line, args, out);
        } else {
            out.push_back(WithNestedListsExpanded(line, args));
        }
    }
}

void MacroExpander::ExpandMacro(const Json& line, size_t index, Json::ItemList& out) {
    if (!line.Items()[1].IsString()) {
        throw TutorialParseError(fmt::format("EXEMCR at index {} requires a macro name string.", index));
    }
    const std::string& name = line.Items()[1].Text();
    const auto macro = macros_.find(name);
    if (macro == macros_.end()) throw TutorialParseError("Unknown tutorial macro '" + name + "'.");
    if (std::ranges::count(stack_, name) > 0) {
        throw TutorialParseError("Macro expansion cycle detected: " + Join(stack_, " -> ") + " -> " + name + ".");
    }
    if (stack_.size() >= MaxMacroDepth) {
        throw TutorialParseError(fmt::format("Macro expansion exceeded max depth ({}).", MaxMacroDepth));
    }

    stack_.push_back(name);
    // The guard also pops when ExpandList throws, so stack_ is right again for a later line.
    const ScopeExit pop([this] { stack_.pop_back(); });
    // Dropping the opcode and the name makes args[0] the value of {{1}}.
    ExpandList(macro->second, Arguments(line.Items()).subspan(2), out);
}

void MacroExpander::ExpandForeach(const Json& line, Arguments args, Json::ItemList& out) {
    CheckForeach(line.Items());
    budget_.SpendNode();
    const std::string& binder = line.Items()[2].Text();
    const Json collection = ResolveCollection(line.Items()[1], args);
    // A collection of two items and a body of three plain commands give six commands, item by
    // item; an empty collection gives none.
    for (const Json& item : collection.Items()) {
        Json::ItemList bound;
        for (const Json& element : line.Items()[3].Items()) {
            // Spent before strings are skipped, so a body without commands still costs something
            // for each item.
            budget_.SpendNode();
            if (element.IsString()) continue;
            bound.push_back(ApplyNamedBinder(ApplyMacroParams(element, args, budget_), binder, item, budget_));
        }
        ExpandList(bound, args, out);
    }
}

// With arguments a, b and c, {{2...}} gives the items b and c, while {{2}} gives b alone, as one
// item.
Json MacroExpander::ResolveCollection(const Json& collection, Arguments args) {
    if (collection.IsArray()) return ApplyMacroParams(collection, args, budget_);
    if (!collection.IsString()) {
        throw TutorialParseError("FOREACH collection must be a JSON array or a macro placeholder {{N}} / {{N...}}.");
    }

    budget_.SpendText(collection.Text().size());
    Json items = Json::Array();
    if (const std::optional<size_t> first = RestParameterNumber(collection.Text())) {
        // Placeholders count from 1, and 0 is treated as 1 here. A start beyond the last argument
        // gives an empty collection, whereas a single {{N}} out of range is an error.
        for (size_t i = std::max<size_t>(*first, 1) - 1; i < args.size(); ++i) items.Push(Clone(args[i], budget_));
        return items;
    }
    const std::optional<size_t> number = ParameterNumber(collection.Text());
    if (!number) throw TutorialParseError("FOREACH collection string must be {{N}}, {{N...}}, or use a JSON array.");
    if (*number == 0 || *number > args.size()) {
        throw TutorialParseError(
            fmt::format("FOREACH collection macro parameter {{{{{}}}}} is out of range.", *number));
    }
    items.Push(Clone(args[*number - 1], budget_));
    return items;
}

Json MacroExpander::WithNestedListsExpanded(const Json& command, Arguments args) {
    Json::ItemList elements = command.Items();
    for (const NestedLists& lists : kNestedLists) {
        // A command too short for its lists, such as CHKVAR with five elements, is left as it is;
        // the command reader then reports what it requires.
        if (CodeOf(command) != lists.code || elements.size() <= lists.last) continue;
        for (size_t i = lists.first; i <= lists.last; ++i) {
            if (!elements[i].IsArray()) continue;
            Json::ItemList expanded;
            ExpandList(elements[i].Items(), args, expanded);
            elements[i] = Json::Array(std::move(expanded));
        }
    }
    return Json::Array(std::move(elements));
}

}  // namespace vintaro
